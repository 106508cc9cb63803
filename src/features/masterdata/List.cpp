#include "masterdata/List.h"

#include "app/HandOver.h"
#include "masterdata/ListGrid.h"
#include "masterdata/ListKinds.h"
#include "widgets/look/AppFonts.h"
#include "widgets/grid/GridLook.h"
#include "widgets/look/Look.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/look/kvButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridExport.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/GuardedSlot.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

TList::TList(QWidget *parent) : QWidget(parent), m_kind(PickKind), m_input(ListInput::fromHandOver())
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));
    Look::fill(this, Look::Background);
    msgBox = new TkvMessageBox(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));

    QWidget *pnlTitle = ScreenParts::titleBar(this, QString(), &btnClose, &lblListName);
    lblListName->setObjectName(QStringLiteral("lblListName"));
    lblListName->setFont(AppFonts::melisa(20, true));

    sgList = new DataGrid(this);
    sgList->setObjectName(QStringLiteral("sgList"));

    auto *pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(35);
    btnSelect = ScreenParts::barButton("btnSelect", QStringLiteral("انتخاب Ҍ"), Look::Background, pnlBottom);
    btnSearch = ScreenParts::barButton("btnSearch", QStringLiteral("جستجو ф"), Look::Background, pnlBottom);
    btnPrint = ScreenParts::barButton("btnPrint", QStringLiteral("چاپ Կ"), Look::Background, pnlBottom);
    auto *buttons = new QHBoxLayout(pnlBottom);
    buttons->setContentsMargins(6, 3, 6, 3);
    buttons->setSpacing(6);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnPrint);
    buttons->addStretch();
    btnExport = ScreenParts::barButton("btnExport", GridExport::caption(), Look::Background, pnlBottom);
    buttons->addWidget(btnExport);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTitle);
    layout->addWidget(sgList, 1);
    layout->addWidget(pnlBottom);

    guardedConnect(btnClose, &TkvButton::OnClick, this, &TList::btnCloseClick);
    GridExport::connectButton(btnExport, sgList, [this] {
        return GridExport::Subject{Glyphs::plainText(lblListName->caption()).trimmed(), QString(), QString()};
    });
    guardedConnect(btnSelect, &TkvButton::OnClick, this, &TList::btnSelectClick);
    guardedConnect(btnSearch, &TkvButton::OnClick, this, &TList::btnSearchClick);
    guardedConnect(btnPrint, &TkvButton::OnClick, this, &TList::btnPrintClick);
    // Enter and a double click act as the select button in every kind: a report closes on them.
    guardedConnect(sgList->view(), &DataGridView::enterPressed, this, &TList::btnSelectClick);
    guardedConnect(sgList->view(), &QAbstractItemView::doubleClicked, this, &TList::btnSelectClick);

    ApplyGridLook(this);
    BindQueries(this);
    sgList->hideFindBar();
    EditMode = 3;

    const bool report = ListKinds::isReport(m_kind);
    btnSelect->setVisible(!report);
    btnSearch->setVisible(!report);
    btnPrint->setVisible(report);
    const ListResult result = ListKinds::load(m_kind, m_input);
    lblListName->setCaption(result.title);
    ListGrid::show(sgList, result);

    // The grid takes the focus once the screen is in front.
    QTimer::singleShot(10, this, [this] { sgList->view()->setFocus(); });
}

bool TList::serves(int kind, const ListInput &input) const
{
    return kind == m_kind && ListKinds::inputsOf(kind, input) == ListKinds::inputsOf(m_kind, m_input);
}

void TList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sgList->view()->setFocus();
}

void TList::btnSelectClick()
{
    if (m_release.closing())
        return;
    const QString code = ListGrid::selectedCode(sgList);
    // The choice answers the request this screen shows, even when a picker used PickKind while this
    // screen waited underneath; report kinds hand nothing back.
    if (!code.isEmpty())
        HandOver::handBack(m_kind, code);
    close();
}

void TList::btnSearchClick()
{
    sgList->toggleFindBar();
}

void TList::btnPrintClick()
{
    if (const ListKinds::ListPrinter print = ListKinds::printer(m_kind))
        print(m_kind, m_input, this);
}

void TList::btnCloseClick()
{
    close();
}

void TList::close()
{
    m_release.release(this);
}
