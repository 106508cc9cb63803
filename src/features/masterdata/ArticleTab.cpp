#include "masterdata/ArticleTab.h"

#include "app/HandOver.h"
#include "widgets/AppFonts.h"
#include "widgets/Look.h"
#include "widgets/kvButton.h"
#include "widgets/kvGrid.h"
#include "widgets/kvLabel.h"
#include "widgets/kvMessageBox.h"
#include "widgets/Screens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString AddCaption = QStringLiteral("افزودن Է");
const QString UpdateCaption = QStringLiteral("بروز رسانی Ӓ");
const QString Price = QStringLiteral("ARTC_Price");
} // namespace

ArticleTab::ArticleTab(TkvMessageBox *messageBox, QWidget *parent) : BaseDataTab(messageBox, parent)
{
    setObjectName(QStringLiteral("tabArticles"));
    m_fields = {
        {QStringLiteral("ARTC_Code"), &Article::ARTC_Code, QStringLiteral("کد کالا :"),
         QStringLiteral("کد کالا"), 80, nullptr},
        {QStringLiteral("ARTC_Name"), &Article::ARTC_Name, QStringLiteral("نام کالا :"),
         QStringLiteral("نام کالا"), 200, nullptr},
        {QStringLiteral("ARTC_Consumable"), &Article::ARTC_Consumable, QStringLiteral("مورد مصرف کالا :"),
         QStringLiteral("مورد مصرف"), 200, nullptr},
        {QStringLiteral("ARTC_Specifications"), &Article::ARTC_Specifications, QStringLiteral("مشخصات فنی :"),
         QStringLiteral("مشخصات فنی"), 200, nullptr},
        {QStringLiteral("ARTC_Scale"), &Article::ARTC_Scale, QStringLiteral("مقیاس کالا :"),
         QStringLiteral("مقیاس"), 80, nullptr},
        {Price, &Article::ARTC_Price, QStringLiteral("قیمت محصول :"), QStringLiteral("قیمت محصول"), 100,
         nullptr},
    };

    sgProducts = grid("sgProducts");
    auto *btnProductEdit = commandButton("btnProductEdit", QStringLiteral("ویرایش ԫ"), this);
    auto *btnProductSales = commandButton("btnProductSales", QStringLiteral("گزارش فروش  ͙"), this);
    auto *btnProductSearch = commandButton("btnProductSearch", QStringLiteral("جستجو Ֆ"), this);
    auto *btnProductDelete = commandButton("btnProductDelete", QStringLiteral("پاک کردن Β"), this);
    connect(btnProductEdit, &TkvButton::OnClick, this, &ArticleTab::btnProductEditClick);
    connect(btnProductSales, &TkvButton::OnClick, this, &ArticleTab::btnProductSalesClick);
    connect(btnProductSearch, &TkvButton::OnClick, this, &ArticleTab::btnProductSearchClick);
    connect(btnProductDelete, &TkvButton::OnClick, this, &ArticleTab::btnProductDeleteClick);

    sbxProduct = scrollingPanel("sbxProduct", buildEntryPanel());
    layOut(sbxProduct, {btnProductEdit, btnProductSales, btnProductSearch, btnProductDelete}, sgProducts);
    InitArticleGrid();
}

QWidget *ArticleTab::buildEntryPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlProduct"));
    auto *title = fieldLabel("lblProductTitle", QStringLiteral("مشخصات محصولات"), panel);
    title->setFont(AppFonts::melisa(16, true));
    title->setTextColor(Look::Red);

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(6);
    QWidget *previous = nullptr;
    for (Field &f : m_fields) {
        const bool several =
            f.column == QLatin1String("ARTC_Consumable") || f.column == QLatin1String("ARTC_Specifications");
        const int row = rows->rowCount();
        rows->addWidget(fieldLabel(qPrintable(QStringLiteral("lbl") + f.column), f.label, panel), row, 0,
                        several ? Qt::AlignTop : Qt::AlignVCenter);
        if (several) {
            f.edit = memo(qPrintable(QStringLiteral("mmo") + f.column), panel);
            rows->addWidget(f.edit, row, 1);
        } else if (f.column == Price) {
            auto *price = lineEdit("edtARTC_AgentPrice", panel);
            f.edit = price;
            auto *withUnit = new QHBoxLayout;
            withUnit->setSpacing(6);
            withUnit->addWidget(price, 1);
            withUnit->addWidget(fieldLabel("lblRial", QStringLiteral("ریال"), panel));
            rows->addLayout(withUnit, row, 1);
        } else {
            f.edit = lineEdit(qPrintable(QStringLiteral("edt") + f.column), panel);
            rows->addWidget(f.edit, row, 1);
        }
        if (previous)
            setTabOrder(previous, f.edit);
        previous = f.edit;
    }

    btnProductAdd = commandButton("btnProductAdd", AddCaption, panel);
    btnProductAdd->setColor(Look::Red);
    btnProductAdd->setTextColor(Qt::white);
    btnProductAdd->setHotColor(Look::Red.darker(115));
    btnProductAdd->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(previous, btnProductAdd);
    connect(btnProductAdd, &TkvButton::OnClick, this, &ArticleTab::btnProductAddClick);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 12, 4);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addLayout(rows);
    layout->addSpacing(8);
    layout->addWidget(btnProductAdd);
    layout->addStretch();
    return panel;
}

const ArticleTab::Field *ArticleTab::field(const QString &column) const
{
    for (const Field &f : m_fields) {
        if (f.column == column)
            return &f;
    }
    return nullptr;
}

void ArticleTab::scrollToTop()
{
    sbxProduct->verticalScrollBar()->setValue(0);
}

void ArticleTab::tabArticlesShow()
{
    ARTC_Code.clear();
    EditMode = 0;
    m_editing = false;
    LoadArticles();
}

void ArticleTab::InitArticleGrid()
{
    GridColumns columns;
    for (const Field &f : m_fields)
        columns.append(
            {f.header, f.column, f.width, f.column == Price ? GridColumn::Money : GridColumn::AsStored});
    sgProducts->setColumns(columns);
    sgProducts->setRows(RowSet{});
}

void ArticleTab::ClearArticleFields()
{
    for (const Field &f : m_fields)
        setTextOf(f.edit, QString());
}

void ArticleTab::fillGrid()
{
    InitArticleGrid();
    sgProducts->setRows(ArticleStore::list());
}

void ArticleTab::LoadArticles()
{
    ClearArticleFields();
    fillGrid();
}

Article ArticleTab::entered() const
{
    Article article;
    for (const Field &f : m_fields)
        article.*f.member = textOf(f.edit);
    return article;
}

void ArticleTab::btnProductEditClick()
{
    const QString code = selectedCode(sgProducts);
    // A row without a code leaves whatever edit is going on as it is.
    if (code.isEmpty())
        return;
    ARTC_Code = code;
    m_editing = true;
    EditMode = 1;
    if (const std::optional<Article> article = ArticleStore::get(code)) {
        for (const Field &f : m_fields)
            setTextOf(f.edit, (*article).*f.member); // the price as bare digits
        btnProductAdd->setCaption(UpdateCaption);
    }
}

void ArticleTab::btnProductAddClick()
{
    const Article article = entered();
    const StoreResult result =
        m_editing ? ArticleStore::update(ARTC_Code, article) : ArticleStore::add(article);
    if (result.status == StoreResult::Duplicate) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), QStringLiteral("کد کالا تکراری می باشد"),
                        QStringLiteral("فهمیدم"), QString());
    } else if (!result.ok()) {
        // Nothing was written: the user corrects the value and presses again.
        const Field *f = field(result.field);
        warnRefusal(result, f ? f->header : result.field, f ? f->edit : nullptr, sbxProduct);
        return;
    }
    endEdit();
}

void ArticleTab::endEdit()
{
    btnProductAdd->setCaption(AddCaption);
    EditMode = 0;
    m_editing = false;
    LoadArticles();
    scrollToTop();
    field(QStringLiteral("ARTC_Code"))->edit->setFocus();
}

void ArticleTab::btnProductDeleteClick()
{
    const QString code = selectedCode(sgProducts);
    if (code.isEmpty())
        return;
    const QString inUse = QStringLiteral("کالای انتخاب شده دارای گردش می باشد. لذا قابل حذف نیست.");
    if (ArticleStore::isInUse(code)) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), inUse, QString(), QStringLiteral("خروج"));
        return;
    }
    if (!msgBox->Execute(
            maWarning, QStringLiteral("هشدار"),
            QStringLiteral("در صورت حذف کالا/خدمات، کلیه اطلاعات آن از بین خواهد رفت. آیا مطمئن هستید؟"),
            QStringLiteral("حذف کن!"), QStringLiteral("خروج")))
        return;
    if (ArticleStore::remove(code).status == StoreResult::InUse)
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), inUse, QString(), QStringLiteral("خروج"));

    if (m_editing && sameCode(code, ARTC_Code))
        endEdit(); // the article under edit is gone: nothing left to update
    else if (m_editing)
        fillGrid(); // another article: the edit and its typed data stay
    else
        LoadArticles();
}

void ArticleTab::btnProductSearchClick()
{
    sgProducts->toggleFindBar();
}

void ArticleTab::btnProductSalesClick()
{
    const QString code = selectedCode(sgProducts);
    if (code.isEmpty())
        return;
    PickKind = Pick::ArticleSales;
    SelectedArticleCode = code;
    ShowFrame(QStringLiteral("List"));
}
