/*
 * Cost-group tab. The constructor builds a two-box entry panel and the grid. Showing the tab drops
 * any edit state and reloads the grid. Edit copies the selected row into the panel and records its
 * code in CSTG_ID. Save passes the panel through StoreCostGroup, which adds a group or updates the
 * one under edit. Refusals keep the typed values and colour or focus the box at fault, while a
 * stored save calls endEdit to clear the panel and reload. m_editing, CSTG_ID and the shared
 * EditMode are always set together, and Delete ends the edit when it removes the group under edit.
 */
#include "masterdata/CostGroupTab.h"

#include "app/HandOver.h"
#include "data/CostGroupStore.h"
#include "widgets/Look.h"
#include "widgets/kvButton.h"
#include "widgets/kvGrid.h"
#include "widgets/kvLabel.h"
#include "widgets/kvMessageBox.h"
#include "widgets/RoleGate.h"
#include "util/NumberText.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Caption while adding; Edit swaps in UpdateCaption and endEdit puts this back.
const QString SaveCaption = QStringLiteral("ذخیره ΁");
const QString UpdateCaption = QStringLiteral("بروزرسانی ΁");
// Each caption serves as a grid header and as the field name in refusal warnings.
const QString CodeCaption = QStringLiteral("کد گروه هزینه ها");
const QString NameCaption = QStringLiteral("نام گروه هزینه ها");
} // namespace

CostGroupTab::CostGroupTab(TkvMessageBox *messageBox, QWidget *parent) : BaseDataTab(messageBox, parent)
{
    setObjectName(QStringLiteral("tabCostGroup"));
    sgCostsGroup = grid("sgCostsGroup");
    auto *btnCostsGroupEdit = commandButton("btnCostsGroupEdit", QStringLiteral("ویرایش ԫ"), this);
    auto *btnCostsGroupSearch = commandButton("btnCostsGroupSearch", QStringLiteral("جستجو Ֆ"), this);
    auto *btnCostsGroupDelete = commandButton("btnCostsGroupDelete", QStringLiteral("پاک کردن Β"), this);
    connect(btnCostsGroupEdit, &TkvButton::OnClick, this, &CostGroupTab::btnCostsGroupEditClick);
    connect(btnCostsGroupSearch, &TkvButton::OnClick, this, &CostGroupTab::btnCostsGroupSearchClick);
    connect(btnCostsGroupDelete, &TkvButton::OnClick, this, &CostGroupTab::btnCostsGroupDeleteClick);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlCostsGroup"));
    lblCSTG_ID = fieldLabel("lblCSTG_ID", QStringLiteral("کد گروه هزینه ها (لازم)"), panel);
    edtCSTG_ID = lineEdit("edtCSTG_ID", panel);
    edtCSTG_ID->setPlaceholderText(QStringLiteral("کد گروه هزینه ها ..."));
    auto *lblCSTG_Description = fieldLabel("lblCSTG_Description", NameCaption, panel);
    edtCSTG_Description = lineEdit("edtCSTG_Description", panel);
    btnCostsGroupSave = commandButton("btnCostsGroupSave", SaveCaption, panel);
    btnCostsGroupSave->setColor(Look::Red);
    btnCostsGroupSave->setTextColor(Qt::white);
    btnCostsGroupSave->setHotColor(Look::Red.darker(115));
    // StrongFocus lets Tab reach the save button, the last stop of the panel's tab order set
    // below.
    btnCostsGroupSave->setFocusPolicy(Qt::StrongFocus);
    connect(btnCostsGroupSave, &TkvButton::OnClick, this, &CostGroupTab::btnCostsGroupSaveClick);
    setTabOrder(edtCSTG_ID, edtCSTG_Description);
    setTabOrder(edtCSTG_Description, btnCostsGroupSave);

    auto *fields = new QVBoxLayout(panel);
    fields->setContentsMargins(4, 4, 4, 4);
    fields->setSpacing(6);
    fields->addWidget(lblCSTG_ID);
    fields->addWidget(edtCSTG_ID);
    fields->addSpacing(6);
    fields->addWidget(lblCSTG_Description);
    fields->addWidget(edtCSTG_Description);
    fields->addSpacing(10);
    fields->addWidget(btnCostsGroupSave);
    fields->addStretch();

    // The buttons are listed in right to left order, so Edit is the rightmost.
    layOut(panel, {btnCostsGroupEdit, btnCostsGroupSearch, btnCostsGroupDelete}, sgCostsGroup);
    // The grid starts with its columns but no rows; rows come when the tab is shown.
    InitCostGroupGrid();
}

void CostGroupTab::tabCostGroupShow()
{
    // The panel's boxes keep their text here; with m_editing false, a later save adds that text as
    // a new group instead of updating.
    EditMode = 0;
    m_editing = false;
    setCodeReadOnly(edtCSTG_ID, false);
    LoadCostGroups();
    sgCostsGroup->view()->setFocus();
}

void CostGroupTab::InitCostGroupGrid()
{
    // Each column is a caption, a field name and a width; Edit reads the description by its field
    // name.
    sgCostsGroup->setColumns({{CodeCaption, QStringLiteral("CSTG_ID"), 125},
                              {NameCaption, QStringLiteral("CSTG_Description"), 200}});
    // An empty RowSet leaves the headers with no rows.
    sgCostsGroup->setRows(RowSet{});
}

void CostGroupTab::LoadCostGroups()
{
    // Columns are rebuilt before every load so the grid is always in the same known state.
    InitCostGroupGrid();
    sgCostsGroup->setRows(CostGroupStore::list());
}

void CostGroupTab::btnCostsGroupEditClick()
{
    const QString code = selectedCode(sgCostsGroup);
    // No selection, or the blank row of an empty list: nothing changes, including any edit in
    // progress.
    if (code.isEmpty())
        return;
    // When RoleGate::check() returns false the edit is not started.
    if (!RoleGate::check())
        return;
    EditMode = 1;
    m_editing = true;
    // The code as it was when the edit began; update uses it to find the record even if the user
    // retypes the code box.
    CSTG_ID = code;
    const int row = sgCostsGroup->selectedRow();
    edtCSTG_ID->setText(code);
    edtCSTG_Description->setText(
        NumberText::fromValue(sgCostsGroup->value(row, QStringLiteral("CSTG_Description"))));
    btnCostsGroupSave->setCaption(UpdateCaption);
    // Documents name the group by its code: such a group keeps it.
    setCodeReadOnly(edtCSTG_ID, CostGroupStore::isUsedByDocuments(code));
}

StoreResult CostGroupTab::StoreCostGroup()
{
    // The boxes' texts go to the store untrimmed.
    const CostGroup group{edtCSTG_ID->text(), edtCSTG_Description->text()};
    // m_editing chooses between replacing the group stored under CSTG_ID and adding a new one.
    return m_editing ? CostGroupStore::update(CSTG_ID, group) : CostGroupStore::add(group);
}

void CostGroupTab::btnCostsGroupSaveClick()
{
    // A code made only of spaces counts as empty and never reaches the store. When the warning
    // returns true, the label turns red and the box is cleared of its spaces.
    if (edtCSTG_ID->text().trimmed().isEmpty()) {
        if (msgBox->Execute(
                maWarning, QStringLiteral("هشدار"),
                QStringLiteral("کد گروه هزینه های درج نشده است. لطفاً کد گروه هزینه ها را درج کنید!"),
                QStringLiteral("متوجه شدم"), QString())) {
            lblCSTG_ID->setTextColor(CodeLabelColor::Refused);
            edtCSTG_ID->clear();
            edtCSTG_ID->setFocus();
        }
        return;
    }

    const StoreResult result = StoreCostGroup();
    // Either answer marks the code red and keeps the edit state; "yes" also empties the code box
    // for a new code.
    if (result.status == StoreResult::Duplicate) {
        if (msgBox->Execute(
                maWarning, QStringLiteral("هشدار"),
                QStringLiteral(
                    "گروه هزینه هایی با همین کد وجود دارد. آیا مایل به تغییر کد گروه هزینه ها هستید؟"),
                QStringLiteral("بله"), QStringLiteral("خیر"))) {
            edtCSTG_ID->clear();
            edtCSTG_ID->setFocus();
        }
        lblCSTG_ID->setTextColor(CodeLabelColor::Refused);
        return;
    }
    if (!result.ok()) {
        // Nothing was written: the typed values stay for the user to correct.
        const bool aboutCode = result.field == QLatin1String("CSTG_ID");
        // Any refused field other than CSTG_ID is reported under the name caption and focuses the
        // name box.
        if (aboutCode)
            lblCSTG_ID->setTextColor(CodeLabelColor::Refused);
        // No box is passed, so the focus is set on the next line.
        warnRefusal(result, aboutCode ? CodeCaption : NameCaption);
        (aboutCode ? edtCSTG_ID : edtCSTG_Description)->setFocus();
        return;
    }

    // The grey label marks a stored save until the next refusal turns it red.
    lblCSTG_ID->setTextColor(CodeLabelColor::Stored);
    endEdit();
}

// Clears the boxes, restores the add caption and the editable code, resets both edit flags, then
// reloads so the grid shows the stored change.
void CostGroupTab::endEdit()
{
    edtCSTG_ID->clear();
    edtCSTG_Description->clear();
    edtCSTG_ID->setFocus();
    btnCostsGroupSave->setCaption(SaveCaption);
    EditMode = 0;
    m_editing = false;
    setCodeReadOnly(edtCSTG_ID, false);
    LoadCostGroups();
}

void CostGroupTab::btnCostsGroupDeleteClick()
{
    const QString code = selectedCode(sgCostsGroup);
    // Without a selection nothing is asked or removed.
    if (code.isEmpty())
        return;
    if (!RoleGate::check())
        return;
    // A false answer ("no") leaves the group in place.
    if (!msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                         QStringLiteral("آیا مطمئن به حذف گروه هزینه ها هستید؟"), QStringLiteral("بله"),
                         QStringLiteral("خیر")))
        return;
    // Only an InUse result stops here with its message; every other result goes on to the reload
    // below.
    if (CostGroupStore::remove(code).status == StoreResult::InUse) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                        QStringLiteral("گروه هزینه های انتخاب شده گردش مالی دارد. قابل حذف شدن نمی باشد."),
                        QStringLiteral("متوجه شدم"), QString());
        return;
    }
    // sameCode lets a code that reads differently still match the recorded CSTG_ID, for example
    // "12" and "12.0".
    if (m_editing && sameCode(code, CSTG_ID))
        endEdit(); // the group under edit is gone: a later save must not bring it back as an update
    else
        LoadCostGroups();
}

void CostGroupTab::btnCostsGroupSearchClick()
{
    // Opens or closes the grid's find bar on each press.
    sgCostsGroup->toggleFindBar();
}
