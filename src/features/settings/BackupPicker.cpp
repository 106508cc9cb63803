#include "settings/BackupPicker.h"

#include "app/Backup.h"
#include "util/HijriDate.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/look/kvButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QVariant countOrUnknown(qint64 count)
{
    return count < 0 ? QVariant(QStringLiteral("نامعلوم")) : QVariant(double(count));
}

} // namespace

TfrmBackupPicker::TfrmBackupPicker(const QList<BackupSchedule::Dated> &backups, QWidget *parent)
    : FramelessDialog(parent), m_backups(backups)
{
    setObjectName(QStringLiteral("frmBackupPicker"));
    setCaption(QStringLiteral("انتخاب نسخه پشتیبان برای بازیابی"));
    setClientSize(720, 460);

    sgBackups = new DataGrid(body());
    sgBackups->setObjectName(QStringLiteral("sgBackups"));
    sgBackups->setColumns({
        {QStringLiteral("تاریخ"), QStringLiteral("Date"), 110},
        {QStringLiteral("ساعت"), QStringLiteral("Time"), 80},
        {QStringLiteral("حجم (کیلوبایت)"), QStringLiteral("KBytes"), 130, GridColumn::Money},
        {QStringLiteral("سفارش ها"), QStringLiteral("Orders"), 110, GridColumn::Money},
        {QStringLiteral("فاکتورها"), QStringLiteral("Invoices"), 110, GridColumn::Money},
    });
    RowSet rows;
    rows.columns = {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("KBytes"), QStringLiteral("Orders"),
                    QStringLiteral("Invoices")};
    for (const BackupSchedule::Dated &backup : m_backups) {
        const Backup::Contents contents = Backup::describe(backup.folder);
        rows.rows << QVariantList{THijriDate::DateText(backup.made.date()),
                                  backup.made.time().toString(QStringLiteral("HH:mm:ss")),
                                  double((backup.bytes + 1023) / 1024), countOrUnknown(contents.orders),
                                  countOrUnknown(contents.invoices)};
    }
    sgBackups->setRows(rows);
    if (!m_backups.isEmpty())
        sgBackups->selectRow(0);

    btnChoose = ScreenParts::toolButton("btnChoose", QStringLiteral("بازیابی این نسخه"), body());
    btnCancel = ScreenParts::toolButton("btnCancel", QStringLiteral("انصراف"), body());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnChoose);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *column = new QVBoxLayout(body());
    column->addWidget(sgBackups, 1);
    column->addLayout(buttons);

    guardedConnect(btnChoose, &TkvButton::OnClick, this, [this] {
        if (sgBackups->selectedRow() >= 0)
            accept();
    });
    guardedConnect(sgBackups, &DataGrid::rowActivated, this, [this] { accept(); });
    guardedConnect(btnCancel, &TkvButton::OnClick, this, [this] { reject(); });
}

QString TfrmBackupPicker::chosenFolder() const
{
    const int row = sgBackups->selectedRow();
    return row >= 0 && row < m_backups.size() ? m_backups.at(row).folder : QString();
}

QString TfrmBackupPicker::choose(const QList<BackupSchedule::Dated> &backups, QWidget *parent)
{
    TfrmBackupPicker picker(backups, parent);
    return picker.exec() == QDialog::Accepted ? picker.chosenFolder() : QString();
}
