#pragma once

#include "app/BackupSchedule.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TkvButton;
class TkvMessageBox;

// The settings screen's part for the backups the program makes by itself: the folder (a second
// disk, a USB stick), when (once a day at the first close, at every close, every few hours), and as
// the folder box's tip the last good backup found there.
class BackupSchedulePanel : public QWidget
{
    Q_OBJECT
public:
    BackupSchedulePanel(TkvMessageBox *msgBox, QWidget *parent = nullptr);

    BackupSchedule::Settings edited() const;
    // The folder the schedule backs up into, as stored.
    QString storedFolder() const { return m_stored.folder; }

public Q_SLOTS:
    void btnScheduleDirClick();
    void btnScheduleSaveClick();
    // Reads the last good backup anew (after a backup or a restore) into the folder box's tip.
    void showLastBackup();

private:
    TkvMessageBox *msgBox = nullptr;
    QLineEdit *edtScheduleDir = nullptr;
    TkvButton *btnScheduleDir = nullptr;
    QComboBox *cbbBackupWhen = nullptr;
    QSpinBox *spnBackupHours = nullptr;
    TkvButton *btnScheduleSave = nullptr;
    BackupSchedule::Settings m_stored;
};
