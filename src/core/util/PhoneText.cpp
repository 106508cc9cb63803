#include "util/PhoneText.h"

#include <QStringList>

namespace PhoneText {

QString join(std::initializer_list<QString> numbers, const QString &separator)
{
    QStringList present;
    for (const QString &number : numbers) {
        if (!number.trimmed().isEmpty())
            present << number.trimmed();
    }
    return present.join(separator);
}

} // namespace PhoneText
