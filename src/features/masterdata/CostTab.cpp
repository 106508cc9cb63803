/*
 * Cost tab. The constructor builds the entry panel and grid, and the panel's group chooser is two
 * combos in lockstep. The hidden cmbCOST_CSTG_ID holds group codes and the visible, editable
 * cmbCSTG_Description holds their names in the same order, so one index names the same group in
 * both. Index changes and typing in either combo end in selectGroup, which sets both with their
 * signals blocked. Edit, Save and Delete work like the cost-group tab, with m_editing, COST_ID and
 * EditMode set together. Report passes the selected code through PickKind and SelectedCostID and
 * then shows the "List" frame.
 */
#include "masterdata/CostTab.h"

#include "app/HandOver.h"
#include "data/CostGroupStore.h"
#include "data/CostStore.h"
#include "widgets/Look.h"
#include "widgets/kvButton.h"
#include "widgets/kvGrid.h"
#include "widgets/kvLabel.h"
#include "widgets/kvMessageBox.h"
#include "widgets/Screens.h"
#include "widgets/RoleGate.h"
#include "util/NumberText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString SaveCaption = QStringLiteral("ذخیره ΁");
const QString UpdateCaption = QStringLiteral("بروزرسانی ΁");
// Each caption serves as a grid header and as the field name in refusal warnings.
const QString CodeCaption = QStringLiteral("کد هزینه");
const QString NameCaption = QStringLiteral("نام هزینه");
} // namespace

CostTab::CostTab(TkvMessageBox *messageBox, QWidget *parent) : BaseDataTab(messageBox, parent)
{
    setObjectName(QStringLiteral("tabCosts"));
    sgCosts = grid("sgCosts");
    auto *btnCostsEdit = commandButton("btnCostsEdit", QStringLiteral("ویرایش ԫ"), this);
    auto *btnCostsReport = commandButton("btnCostsReport", QStringLiteral("گزارش هزینه ها ͙"), this);
    auto *btnCostsSearch = commandButton("btnCostsSearch", QStringLiteral("جستجو Ֆ"), this);
    auto *btnCostsDelete = commandButton("btnCostsDelete", QStringLiteral("پاک کردن Β"), this);
    connect(btnCostsEdit, &TkvButton::OnClick, this, &CostTab::btnCostsEditClick);
    connect(btnCostsReport, &TkvButton::OnClick, this, &CostTab::btnCostsReportClick);
    connect(btnCostsSearch, &TkvButton::OnClick, this, &CostTab::btnCostsSearchClick);
    connect(btnCostsDelete, &TkvButton::OnClick, this, &CostTab::btnCostsDeleteClick);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlCosts"));
    lblCOST_ID = fieldLabel("lblCOST_ID", QStringLiteral("کد هزینه (لازم)"), panel);
    edtCOST_ID = lineEdit("edtCOST_ID", panel);
    edtCOST_ID->setPlaceholderText(QStringLiteral("کد هزینه ..."));
    auto *lblCOST_Name = fieldLabel("lblCOST_Name", NameCaption, panel);
    edtCOST_Name = lineEdit("edtCOST_Name", panel);
    auto *lblCOST_CSTG_ID = fieldLabel("lblCOST_CSTG_ID", QStringLiteral("کد گروه هزینه"), panel);
    cmbCSTG_Description = new QComboBox(panel);
    cmbCSTG_Description->setObjectName(QStringLiteral("cmbCSTG_Description"));
    cmbCSTG_Description->setEditable(true);
    cmbCSTG_Description->setInsertPolicy(QComboBox::NoInsert); // typing never adds a group
    cmbCSTG_Description->setFont(edtCOST_Name->font());
    cmbCSTG_Description->setFixedHeight(30);
    cmbCOST_CSTG_ID = new QComboBox(panel);
    cmbCOST_CSTG_ID->setObjectName(QStringLiteral("cmbCOST_CSTG_ID"));
    // Never shown; it only holds the codes parallel to the names, and StoreCost reads the chosen
    // code from it.
    cmbCOST_CSTG_ID->hide();
    // An index change in either combo moves the other to the same index through selectGroup.
    connect(cmbCSTG_Description, &QComboBox::currentIndexChanged, this, &CostTab::cmbCSTG_DescriptionChange);
    connect(cmbCOST_CSTG_ID, &QComboBox::currentIndexChanged, this, &CostTab::cmbCOST_CSTG_IDChange);
    // Typing a name selects the group with exactly that name, or none.
    connect(cmbCSTG_Description, &QComboBox::editTextChanged, this, &CostTab::groupNameEdited);

    btnCostsSave = commandButton("btnCostsSave", SaveCaption, panel);
    btnCostsSave->setColor(Look::Red);
    btnCostsSave->setTextColor(Qt::white);
    btnCostsSave->setHotColor(Look::Red.darker(115));
    btnCostsSave->setFocusPolicy(Qt::StrongFocus);
    connect(btnCostsSave, &TkvButton::OnClick, this, &CostTab::btnCostsSaveClick);
    setTabOrder(edtCOST_ID, edtCOST_Name);
    setTabOrder(edtCOST_Name, cmbCSTG_Description);
    setTabOrder(cmbCSTG_Description, btnCostsSave);

    auto *fields = new QVBoxLayout(panel);
    fields->setContentsMargins(4, 4, 4, 4);
    fields->setSpacing(6);
    fields->addWidget(lblCOST_ID);
    fields->addWidget(edtCOST_ID);
    fields->addSpacing(6);
    fields->addWidget(lblCOST_Name);
    fields->addWidget(edtCOST_Name);
    fields->addSpacing(6);
    fields->addWidget(lblCOST_CSTG_ID);
    fields->addWidget(cmbCSTG_Description);
    fields->addSpacing(10);
    fields->addWidget(btnCostsSave);
    fields->addStretch();

    layOut(panel, {btnCostsEdit, btnCostsReport, btnCostsSearch, btnCostsDelete}, sgCosts);
    InitCostGrid();
}

void CostTab::tabCostsShow()
{
    EditMode = 0;
    m_editing = false;
    setCodeReadOnly(edtCOST_ID, false);
    LoadCosts();
    sgCosts->view()->setFocus();
}

void CostTab::selectGroup(int index)
{
    // Blocked signals stop setCurrentIndex from calling the change slots again, which would
    // re-enter selectGroup.
    const QSignalBlocker ids(cmbCOST_CSTG_ID);
    const QSignalBlocker names(cmbCSTG_Description);
    cmbCOST_CSTG_ID->setCurrentIndex(index);
    // A non-negative index selects the same row in both combos.
    if (index >= 0) {
        cmbCSTG_Description->setCurrentIndex(index);
        return;
    }
    // No selection, but what the user typed stays in the box.
    const QString typed = cmbCSTG_Description->currentText();
    cmbCSTG_Description->setCurrentIndex(-1);
    cmbCSTG_Description->setEditText(typed);
}

void CostTab::cmbCSTG_DescriptionChange()
{
    selectGroup(cmbCSTG_Description->currentIndex());
}

void CostTab::cmbCOST_CSTG_IDChange()
{
    selectGroup(cmbCOST_CSTG_ID->currentIndex());
}

void CostTab::groupNameEdited(const QString &text)
{
    const int current = cmbCSTG_Description->currentIndex();
    // If groups 0 and 2 share the name "A" and 2 is chosen, typing the same "A" keeps 2. findText
    // below would jump to 0.
    if (current >= 0 && cmbCSTG_Description->itemText(current) == text)
        return; // still the chosen group (two groups may share a name)
    // Exact, case-sensitive match; text matching no name gives -1, which leaves no group selected
    // while keeping the typed text.
    selectGroup(cmbCSTG_Description->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CostTab::FillCostGroupCombos()
{
    {
        // Signals stay blocked while both lists are cleared and refilled, so no slot sees the two
        // combos at different lengths.
        const QSignalBlocker ids(cmbCOST_CSTG_ID);
        const QSignalBlocker names(cmbCSTG_Description);
        cmbCOST_CSTG_ID->clear();
        cmbCSTG_Description->clear();
        const RowSet groups = CostGroupStore::list();
        for (const QVariantList &group : groups.rows) {
            // Column 0 is the group code and column 1 its description; adding them row by row
            // keeps the two combos parallel.
            cmbCOST_CSTG_ID->addItem(NumberText::fromValue(group.at(0)));
            cmbCSTG_Description->addItem(NumberText::fromValue(group.at(1)));
        }
    }
    // Runs after the blockers are released: the first group, or none when there are no groups.
    selectGroup(cmbCOST_CSTG_ID->count() > 0 ? 0 : -1);
}

void CostTab::InitCostGrid()
{
    // The group code column has width 0 so it takes no room; Edit still reads the group code from
    // it by name.
    sgCosts->setColumns({{CodeCaption, QStringLiteral("COST_ID"), 125},
                         {NameCaption, QStringLiteral("COST_Name"), 200},
                         {QStringLiteral("کد گروه هزینه ها"), QStringLiteral("COST_CSTG_ID"), 0},
                         {QStringLiteral("نام گروه هزینه ها"), QStringLiteral("CSTG_Description"), 200}});
    sgCosts->setRows(RowSet{});
}

void CostTab::LoadCosts()
{
    // A reload during an edit (after deleting another cost) keeps the group the edit has chosen.
    const QString chosenGroup =
        cmbCOST_CSTG_ID->currentIndex() >= 0 ? cmbCOST_CSTG_ID->currentText() : QString();
    FillCostGroupCombos();
    // Outside an edit the first group stays selected; a chosen group that no longer exists gives
    // -1 and no selection.
    if (m_editing)
        selectGroup(cmbCOST_CSTG_ID->findText(chosenGroup));
    InitCostGrid();
    sgCosts->setRows(CostStore::list());
}

void CostTab::btnCostsEditClick()
{
    const QString code = selectedCode(sgCosts);
    // No selection, or the blank row of an empty list: nothing changes.
    if (code.isEmpty())
        return;
    // When RoleGate::check() returns false the edit is not started.
    if (!RoleGate::check())
        return;
    EditMode = 1;
    m_editing = true;
    // The code at the start of the edit; update uses it even if the user retypes the code box.
    COST_ID = code;
    const int row = sgCosts->selectedRow();
    edtCOST_ID->setText(code);
    edtCOST_Name->setText(NumberText::fromValue(sgCosts->value(row, QStringLiteral("COST_Name"))));
    const QString group = NumberText::fromValue(sgCosts->value(row, QStringLiteral("COST_CSTG_ID")));
    // The group code is looked up among the hidden codes; a code that is not listed selects no
    // group.
    selectGroup(cmbCOST_CSTG_ID->findText(group));
    btnCostsSave->setCaption(UpdateCaption);
    // Documents name the cost by its code: such a cost keeps it.
    setCodeReadOnly(edtCOST_ID, CostStore::isUsedByDocuments(code));
}

StoreResult CostTab::StoreCost()
{
    // With no group selected, such as a typed name that matches none, an empty group code is sent.
    const QString group = cmbCOST_CSTG_ID->currentIndex() >= 0 ? cmbCOST_CSTG_ID->currentText() : QString();
    const Cost cost{edtCOST_ID->text(), edtCOST_Name->text(), group};
    // m_editing chooses between replacing the cost stored under COST_ID and adding a new one.
    return m_editing ? CostStore::update(COST_ID, cost) : CostStore::add(cost);
}

void CostTab::btnCostsSaveClick()
{
    // A code made only of spaces counts as empty and never reaches the store. When the warning
    // returns true, the label turns red and the box is cleared.
    if (edtCOST_ID->text().trimmed().isEmpty()) {
        if (msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                            QStringLiteral("کد هزینه درج نشده است. لطفاً کد هزینه را درج کنید!"),
                            QStringLiteral("متوجه شدم"), QString())) {
            lblCOST_ID->setTextColor(CodeLabelColor::Refused);
            edtCOST_ID->clear();
            edtCOST_ID->setFocus();
        }
        return;
    }

    const StoreResult result = StoreCost();
    // Either answer marks the code red and keeps the edit state; "yes" also empties the code box.
    if (result.status == StoreResult::Duplicate) {
        if (msgBox->Execute(
                maWarning, QStringLiteral("هشدار"),
                QStringLiteral("هزینه ای با همین کد وجود دارد. آیا مایل به تغییر کد هزینه هستید؟"),
                QStringLiteral("بله"), QStringLiteral("خیر"))) {
            edtCOST_ID->clear();
            edtCOST_ID->setFocus();
        }
        lblCOST_ID->setTextColor(CodeLabelColor::Refused);
        return;
    }
    if (!result.ok()) {
        // Nothing was written: the typed values stay for the user to correct.
        if (result.field == QLatin1String("COST_ID")) {
            lblCOST_ID->setTextColor(CodeLabelColor::Refused);
            warnRefusal(result, CodeCaption);
            edtCOST_ID->setFocus();
        } else if (result.field == QLatin1String("COST_Name")) {
            warnRefusal(result, NameCaption);
            edtCOST_Name->setFocus();
        } else {
            warnRefusal(result, QStringLiteral("کد گروه هزینه"));
        }
        return;
    }

    // The grey label marks a stored save until the next refusal turns it red.
    lblCOST_ID->setTextColor(CodeLabelColor::Stored);
    endEdit();
}

void CostTab::endEdit()
{
    edtCOST_ID->clear();
    edtCOST_Name->clear();
    // Back to the first group, the default of a new cost, or none when there are no groups.
    selectGroup(cmbCOST_CSTG_ID->count() > 0 ? 0 : -1);
    edtCOST_ID->setFocus();
    btnCostsSave->setCaption(SaveCaption);
    EditMode = 0;
    m_editing = false;
    setCodeReadOnly(edtCOST_ID, false);
    // The reload runs after m_editing is false, so LoadCosts does not restore the ended edit's
    // group.
    LoadCosts();
}

void CostTab::btnCostsDeleteClick()
{
    const QString code = selectedCode(sgCosts);
    // Without a selection nothing is asked or removed.
    if (code.isEmpty())
        return;
    if (!RoleGate::check())
        return;
    // A false answer ("no") leaves the cost in place.
    if (!msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                         QStringLiteral("آیا مطمئن به حذف کد هزینه هستید؟"), QStringLiteral("بله"),
                         QStringLiteral("خیر")))
        return;
    // Only an InUse result stops here with its message; every other result goes on to the reload
    // below.
    if (CostStore::remove(code).status == StoreResult::InUse) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                        QStringLiteral("کد هزینه انتخاب شده گردش مالی دارد. قابل حذف شدن نمی باشد."),
                        QStringLiteral("متوجه شدم"), QString());
        return;
    }
    // sameCode lets "12" and "12.0" count as the cost recorded in COST_ID.
    if (m_editing && sameCode(code, COST_ID))
        endEdit(); // the cost under edit is gone: a later save must not bring it back as an update
    else
        LoadCosts();
}

void CostTab::btnCostsSearchClick()
{
    // Opens or closes the grid's find bar on each press.
    sgCosts->toggleFindBar();
}

void CostTab::btnCostsReportClick()
{
    // A selected cost is needed; no RoleGate check is made here, unlike Edit and Delete.
    const QString code = selectedCode(sgCosts);
    if (code.isEmpty())
        return;
    // The pick kind and the cost code are both set before ShowFrame is called.
    PickKind = Pick::CostDocuments;
    SelectedCostID = code;
    ShowFrame(QStringLiteral("List"));
}
