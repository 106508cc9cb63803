#pragma once

#include <QString>

#include <initializer_list>

// Telephone and fax numbers shown or printed together.
namespace PhoneText {

// The numbers, trimmed, those not empty joined by the separator: a missing one leaves no dash hanging.
QString join(std::initializer_list<QString> numbers, const QString &separator = QStringLiteral(" - "));

} // namespace PhoneText
