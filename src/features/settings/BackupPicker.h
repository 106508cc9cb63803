#pragma once

#include "app/BackupSchedule.h"
#include "widgets/frames/FramelessDialog.h"

class DataGrid;
class TkvButton;

// The dated backups of a folder, newest first, each with its date and time, its size and the orders
// and invoices it holds: the manager picks the one to restore ("frmBackupPicker").
class TfrmBackupPicker : public FramelessDialog
{
    Q_OBJECT
public:
    TfrmBackupPicker(const QList<BackupSchedule::Dated> &backups, QWidget *parent = nullptr);

    // The chosen backup's folder after an accepted dialog.
    QString chosenFolder() const;

    // Shows the dialog; the chosen folder, or empty when the manager cancelled.
    static QString choose(const QList<BackupSchedule::Dated> &backups, QWidget *parent);

private:
    QList<BackupSchedule::Dated> m_backups;
    DataGrid *sgBackups = nullptr;
    TkvButton *btnChoose = nullptr;
    TkvButton *btnCancel = nullptr;
};
