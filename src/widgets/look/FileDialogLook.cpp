#include "widgets/look/FileDialogLook.h"

#include "util/HijriDate.h"
#include "util/NumberText.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QTreeView>

namespace {

// The file system model's columns: name, size, kind, date modified.
enum Column { Name, Size, Kind, Modified };

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 بایت").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 کیلوبایت").arg(NumberText::money(double((bytes + 1023) / 1024)));
    return QStringLiteral("%1 مگابایت").arg(NumberText::money(double((bytes + 1024 * 1024 - 1) / (1024 * 1024))));
}

// Shows the kinds, sizes and dates of Qt's file list in Persian, the dates in the Solar Hijri
// calendar; everything else (sorting, icons, the file names) is the list's own.
class PersianFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case Size:
            return info.isDir() ? QString() : sizeText(info.size());
        case Kind:
            if (info.isDir())
                return QStringLiteral("پوشه");
            return info.suffix().isEmpty() ? QStringLiteral("فایل")
                                           : QStringLiteral("فایل \u2066%1\u2069").arg(info.suffix());
        case Modified: {
            const QDateTime when = info.lastModified();
            return THijriDate::DateText(when.date()) + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm"));
        }
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// The folder box paints its path through the style with the painter's direction, which follows the
// application's (right to left) whatever the box's own: "/work/data" would read "work/data/".
class LeftToRightText : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole role) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags | Qt::TextForceLeftToRight, palette, enabled, text, role);
    }
};

// The date and size columns as wide as their longest text, so neither is cut in the middle.
void fitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    const QFontMetrics metrics(view->font());
    const int padding = 3 * metrics.averageCharWidth();
    const QDateTime sample(QDate(2026, 12, 13), QTime(23, 59));
    const QString date = THijriDate::DateText(sample.date()) + QLatin1Char(' ') + sample.toString(QStringLiteral("HH:mm"));
    view->header()->resizeSection(Modified, metrics.horizontalAdvance(date) + padding);
    view->header()->resizeSection(Size, metrics.horizontalAdvance(sizeText(999 * 1024)) + padding);
    view->header()->resizeSection(Kind, metrics.horizontalAdvance(QStringLiteral("فایل xlsx")) + padding);
}

} // namespace

namespace FileDialogLook {

void prepare(QFileDialog &dialog, const QString &instruction)
{
    // Qt's own chooser: a system one would follow the system's language, not the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setProxyModel(new PersianFileColumns(&dialog));
    // Paths read left to right, with the root "/" at their start.
    for (const char *name : {"lookInCombo", "fileNameEdit"}) {
        if (QWidget *box = dialog.findChild<QWidget *>(QLatin1String(name)))
            box->setLayoutDirection(Qt::LeftToRight);
    }
    if (auto *folders = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo"))) {
        auto *style = new LeftToRightText;
        style->setParent(&dialog);
        folders->setStyle(style);
    }
    fitColumns(dialog);
    if (!instruction.isEmpty()) {
        dialog.setLabelText(QFileDialog::LookIn, instruction);
        if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))) {
            label->setWordWrap(true);
            label->setMaximumWidth(300);
        }
    }
    dialog.resize(960, 540);
}

} // namespace FileDialogLook
