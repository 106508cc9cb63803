#pragma once

#include <QString>

namespace AppInfo {

// The maker's web address that follows the program's titles. The program is its own maker, so its
// own name stands here.
inline const QString MakerWebAddress = QStringLiteral("KalvorSandInvoice");

inline QString ApplicationTitle()
{
    return QStringLiteral("نرم افزار فاکتور شن و ماسه") + QStringLiteral(" - ") + MakerWebAddress;
}

} // namespace AppInfo
