#pragma once

#include "widgets/frames/Screens.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class TkvButton;
class GlyphLabel;
class TkvMessageBox;
class QScrollArea;
class ScaleSettingsPanel;
class BackupSchedulePanel;

// The settings screen ("frmSetting"): the yard's company profile with its logo in two columns and
// the backup and restore panel in the third, with a manager's move of the data to a server; below
// them, opened on demand, the weighbridge indicator's connection.
class TfrmSetting : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSetting(QWidget *parent = nullptr);

    // The logo file name the next save stores with the logo; empty when it stores none.
    QString imageFilePath() const { return ImageFilePath; }
    // True while a backup or restore runs.
    bool isBusy() const { return m_busy; }

public Q_SLOTS:
    void btnInsertImageClick();
    void btnSaveClick();
    void btnCloseClick();
    void btnBackupClick();
    void btnRestoreClick();
    // Opens or closes the weighbridge indicator's section.
    void btnScaleClick();
    // A manager's move of the yard's data from the file to a server (host, port, database, user).
    void btnCopyToServerClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadProfile();
    void showLogo(const QImage &picture);
    QString chooseFolder(QLineEdit *box);
    void setBusy(bool busy, const QString &status = QString());
    void showProgress(int percent);

    TkvMessageBox *msgBox = nullptr;
    QList<QLineEdit *> m_boxes; // the twelve boxes, in the order of SettingsStore::textColumns()
    QList<GlyphLabel *> m_labels;
    QLabel *imgCOMP_Logo = nullptr;
    TkvButton *btnInsertImage = nullptr;
    TkvButton *btnSave = nullptr;
    TkvButton *btnClose = nullptr;
    QLineEdit *edtBackupDir = nullptr;
    QLineEdit *edtRestoreDir = nullptr;
    TkvButton *btnBackup = nullptr;
    TkvButton *btnRestore = nullptr; // AdvSmoothToggleButton1
    BackupSchedulePanel *pnlBackupSchedule = nullptr;
    QList<QLineEdit *> m_serverBoxes; // host, port, database, user
    TkvButton *btnCopyToServer = nullptr;
    QProgressBar *pbBusy = nullptr;
    QLabel *lblBusy = nullptr;
    TkvButton *btnScale = nullptr;
    ScaleSettingsPanel *pnlScaleSettings = nullptr;
    QScrollArea *scrlSettings = nullptr;

    // The logo the next save stores: its file name (no folder) and the bytes measured when it was
    // chosen or as they were stored. A refused picture leaves both as they were.
    QString ImageFilePath;
    QByteArray m_logo;
    bool m_busy = false;
    ScreenRelease m_release;
};
