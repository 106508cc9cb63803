#include "masterdata/List.h"

#include "app/HandOver.h"
#include "masterdata/ListGrid.h"
#include "ui/common/AppFonts.h"
#include "ui/common/GridLook.h"
#include "ui/common/Look.h"
#include "ui/common/kvButton.h"
#include "ui/common/kvGrid.h"
#include "ui/common/kvLabel.h"
#include "ui/common/kvMessageBox.h"
#include "ui/shell/Screens.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TkvButton *makeButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new TkvButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(110, 29);
    button->setFont(AppFonts::melisa(13));
    button->setFlat(true);
    button->setColor(Look::Background);
    button->setTextColor(Look::Text);
    button->setHotColor(Look::Red);
    button->setHotTextColor(Look::White);
    button->setDownColor(Look::PaleRed);
    button->setDownTextColor(Look::White);
    TCustomApearance noGlyph = button->leftLabelAppearance();
    noGlyph.Visible = false;
    button->setLeftLabelAppearance(noGlyph);
    return button;
}

} // namespace

TList::TList(QWidget *parent) : QWidget(parent), m_kind(PickKind), m_input(ListInput::fromHandOver())
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Look::Background);
    setPalette(p);
    msgBox = new TkvMessageBox(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));

    auto *pnlTitle = new QWidget(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFixedHeight(50);
    pnlTitle->setAutoFillBackground(true);
    QPalette red = pnlTitle->palette();
    red.setColor(QPalette::Window, Look::Red);
    pnlTitle->setPalette(red);

    lblListName = new TkvLabel(pnlTitle);
    lblListName->setObjectName(QStringLiteral("lblListName"));
    lblListName->setFont(AppFonts::melisa(20, true));
    lblListName->setTextColor(Look::White);
    lblListName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    btnClose = new TkvButton(QStringLiteral("بازگشت"), pnlTitle);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(120, 32);
    btnClose->setFont(AppFonts::melisa(14));
    btnClose->setFlat(true);
    btnClose->setColor(Look::Red);
    btnClose->setTextColor(Look::White);
    btnClose->setHotColor(Look::White);
    btnClose->setHotTextColor(Look::Red);
    btnClose->setDownColor(Look::PaleRed);
    btnClose->setDownTextColor(Look::White);
    TCustomApearance arrow = btnClose->leftLabelAppearance();
    arrow.TextColor = Look::White;
    arrow.HotTextColor = Look::Red;
    arrow.DownTextColor = Look::White;
    btnClose->setLeftLabelAppearance(arrow);

    auto *title = new QHBoxLayout(pnlTitle);
    title->setContentsMargins(12, 0, 10, 0);
    title->addWidget(lblListName, 1); // right to left: the title at the right, the back button at the left
    title->addWidget(btnClose);

    sgList = new TkvGrid(this);
    sgList->setObjectName(QStringLiteral("sgList"));

    auto *pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(35);
    btnSelect = makeButton("btnSelect", QStringLiteral("انتخاب Ҍ"), pnlBottom);
    btnSearch = makeButton("btnSearch", QStringLiteral("جستجو ф"), pnlBottom);
    btnPrint = makeButton("btnPrint", QStringLiteral("چاپ Կ"), pnlBottom);
    auto *buttons = new QHBoxLayout(pnlBottom);
    buttons->setContentsMargins(6, 3, 6, 3);
    buttons->setSpacing(6);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnPrint);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTitle);
    layout->addWidget(sgList, 1);
    layout->addWidget(pnlBottom);

    connect(btnClose, &TkvButton::OnClick, this, &TList::btnCloseClick);
    connect(btnSelect, &TkvButton::OnClick, this, &TList::btnSelectClick);
    connect(btnSearch, &TkvButton::OnClick, this, &TList::btnSearchClick);
    connect(btnPrint, &TkvButton::OnClick, this, &TList::btnPrintClick);
    // Enter and a double click act as the select button in every kind: a report closes on them.
    connect(sgList->view(), &TkvGridView::enterPressed, this, &TList::btnSelectClick);
    connect(sgList->view(), &QAbstractItemView::doubleClicked, this, &TList::btnSelectClick);

    ApplyGridLook(this);
    BindQueries(this);
    sgList->hideFindBar();
    EditMode = 3;

    const bool report = ListStore::isReport(m_kind);
    btnSelect->setVisible(!report);
    btnSearch->setVisible(!report);
    btnPrint->setVisible(report);
    const ListResult result = ListStore::load(m_kind, m_input);
    lblListName->setCaption(result.title);
    ListGrid::show(sgList, result);

    // The grid takes the focus once the screen is in front.
    QTimer::singleShot(10, this, [this] { sgList->view()->setFocus(); });
}

bool TList::serves(int kind, const ListInput &input) const
{
    return kind == m_kind && ListStore::inputsOf(kind, input) == ListStore::inputsOf(m_kind, m_input);
}

void TList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sgList->view()->setFocus();
}

void TList::btnSelectClick()
{
    if (m_closing)
        return;
    const QString code = ListGrid::selectedCode(sgList);
    if (!code.isEmpty() && m_kind >= 1 && m_kind <= 5) {
        // The choice answers the request this screen shows, even when a picker used PickKind while
        // this screen waited underneath.
        PickKind = m_kind;
        switch (m_kind) {
        case 1:
            SelectedArticleCode = code;
            ArticlePicked.raise();
            break;
        case 2:
            SelectedCustomerCode = code;
            CustomerPicked.raise();
            break;
        case 3:
            SelectedCustomerCode = code;
            FilterCustomerPicked.raise();
            break;
        case 4:
            SelectedCostGroupID = code;
            CostGroupPicked.raise();
            CostLinePicked.raise();
            break;
        case 5:
            SelectedCostID = code;
            CostPicked.raise();
            CostLinePicked.raise();
            break;
        }
    }
    close();
}

void TList::btnSearchClick()
{
    sgList->toggleFindBar();
}

void TList::btnPrintClick()
{
    if (!ListStore::isReport(m_kind))
        return;
    msgBox->Execute(maWarning, QStringLiteral("هشدار"), QStringLiteral("چاپ گزارش هنوز در دسترس نیست."),
                    QStringLiteral("متوجه شدم"), QString());
}

void TList::btnCloseClick()
{
    close();
}

void TList::close()
{
    if (m_closing)
        return;
    m_closing = true;
    ReleaseScreen(this);
}
