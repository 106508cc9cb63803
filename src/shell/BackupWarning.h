#pragma once

#include <QFrame>

class QLabel;
class TkvButton;
class TkvMessageBox;

// The home screen's strip that warns when the last good backup of the scheduled folder is older than
// two days or the folder (the USB stick) is missing, with a button that backs up now. Hidden when
// there is nothing to warn of.
class BackupWarning : public QFrame
{
    Q_OBJECT
public:
    explicit BackupWarning(QWidget *parent = nullptr);

public Q_SLOTS:
    // Looks at the folder again and shows or hides the strip.
    void refresh();
    void btnBackupNowClick();

private:
    QLabel *lblBackupWarning = nullptr;
    TkvButton *btnBackupNow = nullptr;
    TkvMessageBox *msgBox = nullptr;
};
