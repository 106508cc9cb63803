#pragma once

#include "data/ArticleStore.h"
#include "masterdata/BaseDataTab.h"

#include <QList>

class QScrollArea;

// The article tab "محصولات": every article in sgProducts beside the entry panel "مشخصات محصولات".
// Like the customer tab it keeps its own record under edit (ARTC_Code).
class ArticleTab : public BaseDataTab
{
    Q_OBJECT
public:
    ArticleTab(TkvMessageBox *msgBox, QWidget *parent);

    // The code of the article taken into edit; emptied when the tab is shown.
    QString ARTC_Code;
    bool isEditing() const { return m_editing; }

    void scrollToTop();

public Q_SLOTS:
    void tabArticlesShow();
    void btnProductAddClick();
    void btnProductEditClick();
    void btnProductDeleteClick();
    void btnProductSearchClick();
    void btnProductSalesClick();

    void InitArticleGrid();
    void ClearArticleFields();
    void LoadArticles();

private:
    struct Field
    {
        QString column;
        QString Article::*member;
        QString label;
        QString header;
        int width;
        QWidget *edit;
    };

    QWidget *buildEntryPanel();
    Article entered() const;
    void fillGrid();
    void endEdit();
    const Field *field(const QString &column) const;

    QList<Field> m_fields;
    bool m_editing = false;
    QScrollArea *sbxProduct = nullptr;
    TkvGrid *sgProducts = nullptr;
    TkvButton *btnProductAdd = nullptr;
};
