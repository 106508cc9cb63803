/*
 * Builds the manager's audit register on top of RegisterScreen. One AuditStore::Filter is shared
 * between the screen (m_filter) and the register's data source, which captures the same
 * shared_ptr, so every reload reads the user, table and text last copied into it together with the
 * chosen period. The constructor adds three tool buttons and a filter section, fills the two combo
 * boxes from the store's lists, and connects the buttons, Enter in the text box and row activation
 * to the slots. The history slot opens a modal dialog for the selected row's table and key, and
 * the check slot verifies the chain and reports the result in a message box.
 */
#include "audit/frmAuditTrail.h"

#include "audit/frmAuditHistory.h"

#include "app/AuditTrail.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/PeriodFilterPanel.h"
#include "widgets/look/kvButton.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// Built once, on the first call, and returned by reference, so each setup() copies the same list.
const QList<PeriodChoice> &auditChoices()
{
    static const QList<PeriodChoice> choices = {
        {QStringLiteral("(همه تغییرها)"), PeriodFilter::All},
        {QStringLiteral("تغییرهای امروز"), PeriodFilter::Today},
        {QStringLiteral("تغییرهای سال جاری"), PeriodFilter::ThisYear},
        {QStringLiteral("تغییرهای سه ماهه اول"), PeriodFilter::FirstSeason},
        {QStringLiteral("تغییرهای سه ماهه دوم"), PeriodFilter::SecondSeason},
        {QStringLiteral("تغییرهای سه ماهه سوم"), PeriodFilter::ThirdSeason},
        {QStringLiteral("تغییرهای سه ماهه چهارم"), PeriodFilter::ForthSeason},
        {QStringLiteral("انتخاب بر اساس تاریخ"), PeriodFilter::SelectedDate},
    };
    return choices;
}

// Caption of the first item of both combo boxes; its item data is an empty string, which leaves
// that filter field empty.
const QString Everyone = QStringLiteral("(همه)");

// The source lambda captures the shared_ptr, not the filter's contents, so changes made later
// through m_filter reach each later call to AuditStore::openList.
RegisterScreen::Setup setup(const std::shared_ptr<AuditStore::Filter> &filter)
{
    RegisterScreen::Setup setup;
    setup.name = QStringLiteral("frmAuditTrail");
    setup.caption = QStringLiteral("Ѳ رد ممیزی");
    setup.gridName = QStringLiteral("sgAuditTrail");
    setup.columns = TfrmAuditTrail::gridColumns();
    setup.source = [filter](const PeriodFilter::Period &period) { return AuditStore::openList(period, *filter); };
    setup.periods = auditChoices();
    // The register starts on PeriodFilter::All, the first of auditChoices().
    setup.firstKeyword = PeriodFilter::All;
    return setup;
}

} // namespace

// Static so that setup() can use it before any screen exists; each entry is a caption, a field
// name and a number.
const GridColumns &TfrmAuditTrail::gridColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("ردیف"), QStringLiteral("AUD_ID"), 70},
        {QStringLiteral("تاریخ"), QStringLiteral("AUD_Date"), 90},
        {QStringLiteral("ساعت"), QStringLiteral("AUD_Time"), 70},
        {QStringLiteral("کاربر"), QStringLiteral("AUD_User"), 90},
        {QStringLiteral("ایستگاه"), QStringLiteral("AUD_Station"), 100},
        {QStringLiteral("جدول"), QStringLiteral("AUD_Table"), 90},
        {QStringLiteral("کلید"), QStringLiteral("AUD_Key"), 70},
        {QStringLiteral("عمل"), QStringLiteral("AUD_Action"), 70},
        {QStringLiteral("مقدار قبلی"), QStringLiteral("AUD_Old"), 260},
        {QStringLiteral("مقدار جدید"), QStringLiteral("AUD_New"), 260},
    };
    return columns;
}

// A fresh, empty filter: no user, table or text until the filter button is pressed.
TfrmAuditTrail::TfrmAuditTrail(QWidget *parent) : TfrmAuditTrail(std::make_shared<AuditStore::Filter>(), parent) {}

// The base is built first, so setup(filter) copies the pointer into the source lambda before the
// pointer is moved into m_filter.
TfrmAuditTrail::TfrmAuditTrail(std::shared_ptr<AuditStore::Filter> filter, QWidget *parent)
    : RegisterScreen(setup(filter), parent), m_filter(std::move(filter))
{
    btnAuditHistory = addTool("btnAuditHistory", QStringLiteral("تاریخچه رکورد Ѳ"));
    btnAuditCheck = addTool("btnAuditCheck", QStringLiteral("بررسی زنجیره"));
    btnFilter = addFilterTool(QStringLiteral("فیلتر کردن Ғ"));

    // The combo boxes, the line edit and the button are parented to filterPanel(), so they live as
    // long as that panel does.
    QFormLayout *form = filterPanel()->addSection(QStringLiteral("کاربر، جدول و متن"));
    cbbAuditUser = new QComboBox(filterPanel());
    cbbAuditUser->setObjectName(QStringLiteral("cbbAuditUser"));
    cbbAuditTable = new QComboBox(filterPanel());
    cbbAuditTable->setObjectName(QStringLiteral("cbbAuditTable"));
    edtAuditText = new QLineEdit(filterPanel());
    edtAuditText->setObjectName(QStringLiteral("edtAuditText"));
    edtAuditText->setPlaceholderText(QStringLiteral("شماره، نام یا مقدار ..."));
    btnAuditFilter = new TkvButton(filterPanel());
    btnAuditFilter->setObjectName(QStringLiteral("btnAuditFilter"));
    btnAuditFilter->setCaption(QStringLiteral("اعمال فیلتر"));
    form->addRow(QStringLiteral("کاربر :"), cbbAuditUser);
    form->addRow(QStringLiteral("جدول :"), cbbAuditTable);
    form->addRow(QStringLiteral("متن :"), edtAuditText);
    form->addRow(btnAuditFilter);
    // Only after both combo boxes exist, since fillChoices() writes into them.
    fillChoices();

    guardedConnect(btnAuditHistory, &TkvButton::OnClick, this, &TfrmAuditTrail::btnAuditHistoryClick);
    guardedConnect(btnAuditCheck, &TkvButton::OnClick, this, &TfrmAuditTrail::btnAuditCheckClick);
    guardedConnect(btnAuditFilter, &TkvButton::OnClick, this, &TfrmAuditTrail::btnAuditFilterClick);
    guardedConnect(edtAuditText, &QLineEdit::returnPressed, this, &TfrmAuditTrail::btnAuditFilterClick);
    // Activating a row opens the same history as the tool button.
    guardedConnect(grid(), &DataGrid::rowActivated, this, &TfrmAuditTrail::btnAuditHistoryClick);
}

// Each box is cleared, gets the "everyone" item with empty data at index 0, then one item per
// name. An empty name is shown with a placeholder caption but keeps its empty data. Example: users
// {"", "A"} gives "everyone" (""), the placeholder (""), "A" ("A").
void TfrmAuditTrail::fillChoices()
{
    // Calling this again rebuilds both lists from the store, because clear() drops the old items
    // first.
    for (auto [box, names] : {std::pair{cbbAuditUser, AuditStore::users()}, std::pair{cbbAuditTable, AuditStore::tables()}}) {
        box->clear();
        box->addItem(Everyone, QString());
        for (const QString &name : names)
            box->addItem(name.isEmpty() ? QStringLiteral("(بدون نام)") : name, name);
    }
}

// Copies the panel's choices into the shared filter and then applies the period currently in
// force, so the new choices take effect without the period being chosen again.
void TfrmAuditTrail::btnAuditFilterClick()
{
    // The user is taken only from an item after the first; the table relies on the first item's
    // empty data instead.
    m_filter->user = cbbAuditUser->currentIndex() > 0 ? cbbAuditUser->currentData().toString() : QString();
    m_filter->table = cbbAuditTable->currentData().toString();
    // Trimmed, so text made only of spaces leaves the text filter empty.
    m_filter->text = edtAuditText->text().trimmed();
    const PeriodFilter::Period &period = appliedPeriod();
    applyFilter(period.keyword, period.first, period.second);
}

// An empty table field, for example when no row is selected, opens nothing.
void TfrmAuditTrail::btnAuditHistoryClick()
{
    const QString table = selectedField(QStringLiteral("AUD_Table"));
    if (table.isEmpty())
        return;
    // The dialog lives on the stack; exec() is modal, and the dialog is destroyed when this method
    // returns.
    TfrmAuditHistory history(table, selectedField(QStringLiteral("AUD_Key")), this);
    history.exec();
}

// verify() runs on the GUI thread, so the busy cursor is shown while it runs. The cursor is
// restored before the message box opens, so the box gets the normal cursor.
void TfrmAuditTrail::btnAuditCheckClick()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const AuditTrail::Check check = AuditTrail::verify();
    QApplication::restoreOverrideCursor();
    // A whole chain reports its row count. A broken chain reports the row where the break was
    // found and the reason.
    if (check.whole)
        messageBox()->Execute(maConfirm, QStringLiteral("پیام"),
                              QStringLiteral("زنجیره رد ممیزی سالم است (%1 ردیف).").arg(check.rows),
                              QStringLiteral("متشکرم"), QString());
    else
        messageBox()->Execute(maWarning, QStringLiteral("هشدار"),
                              QStringLiteral("زنجیره رد ممیزی از ردیف %1 شکسته است: %2").arg(check.brokenAt).arg(check.reason),
                              QStringLiteral("متوجه شدم"), QString());
}
