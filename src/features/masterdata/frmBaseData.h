#pragma once

#include <QWidget>

class QTabWidget;
class RecordTab;
class TkvMessageBox;

// The master data screen "frmBaseData": customers, articles, cost groups and costs, one tab each
// (RecordTab, described in MasterDataTabs). A tab reads its table whenever it comes into view:
// when the screen first shows (the customer tab) and when the user switches to it; covering the
// screen with another one and uncovering it reloads nothing.
class TfrmBaseData : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBaseData(QWidget *parent = nullptr);

    QTabWidget *pages() const { return pgcBaseData; }
    RecordTab *customerTab() const { return tabCustomers; }
    RecordTab *articleTab() const { return tabArticles; }
    RecordTab *costGroupTab() const { return tabCostGroup; }
    RecordTab *costTab() const { return tabCosts; }

public Q_SLOTS:
    void tabCustomersShow();
    void tabArticlesShow();
    void tabCostGroupShow();
    void tabCostsShow();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTitleBar();
    void pageShown(int index);

    TkvMessageBox *msgBox = nullptr;
    QTabWidget *pgcBaseData = nullptr;
    RecordTab *tabCustomers = nullptr;
    RecordTab *tabArticles = nullptr;
    RecordTab *tabCostGroup = nullptr;
    RecordTab *tabCosts = nullptr;
    bool m_shownOnce = false;
};
