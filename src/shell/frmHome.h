#pragma once

#include <QPixmap>
#include <QWidget>

class DashboardPanel;
class QLabel;
class LogoView;
class BackupWarning;

// The screen in front after sign-in: three quick actions (new delivery order, new cost document, new
// sales invoice) and beside them the yard's dashboard, which takes the product logo's place. It has no
// back button and lives as long as the main window.
class TfrmHome : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmHome(QWidget *parent = nullptr);

public Q_SLOTS:
    void btnOrderClick();
    void btnDocumentsAddClick();
    void btnInvoiceAddClick();

public:
    // The quick actions, also reached from anywhere in the main window by their keys.
    static void newOrder(QWidget *opener);
    static void newDocument();
    static void newInvoice();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void centreLogo();

    LogoView *imgLogo = nullptr;
    QWidget *pnlButtons = nullptr;
    QWidget *pnlMain = nullptr; // the backup warning over the dashboard, left of the buttons
    BackupWarning *pnlBackupWarning = nullptr; // shown only when the scheduled backups need a look
    DashboardPanel *pnlDashboard = nullptr;
    QPixmap m_background; // redrawn only when the size changes
};
