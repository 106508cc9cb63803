#pragma once

#include <QWidget>

class ArticleTab;
class CostGroupTab;
class CostTab;
class CustomerTab;
class QTabWidget;
class TkvMessageBox;

// The master data screen "frmBaseData": customers, articles, cost groups and costs, one tab each
// (CustomerTab, ArticleTab, CostGroupTab, CostTab). A tab reads its table whenever it comes into view:
// when the screen first shows (the customer tab) and when the user switches to it; covering the
// screen with another one and uncovering it reloads nothing.
class TfrmBaseData : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBaseData(QWidget *parent = nullptr);

    QTabWidget *pages() const { return pgcBaseData; }
    CustomerTab *customerTab() const { return tabCustomers; }
    ArticleTab *articleTab() const { return tabArticles; }
    CostGroupTab *costGroupTab() const { return tabCostGroup; }
    CostTab *costTab() const { return tabCosts; }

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
    CustomerTab *tabCustomers = nullptr;
    ArticleTab *tabArticles = nullptr;
    CostGroupTab *tabCostGroup = nullptr;
    CostTab *tabCosts = nullptr;
    bool m_shownOnce = false;
};
