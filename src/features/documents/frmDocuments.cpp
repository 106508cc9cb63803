#include "documents/frmDocuments.h"

#include "documents/DocumentPrinting.h"

#include "app/HandOver.h"
#include "data/DocumentStore.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/frames/RoleGate.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/Shortcuts.h"

namespace {

const QString NumberField = QStringLiteral("DOC_No");

} // namespace

const GridColumns &TfrmDocuments::gridColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("شماره سند"), NumberField, 125},
        {QStringLiteral("تاریخ"), QStringLiteral("DOC_Date"), 200},
        totalled({QStringLiteral("مبلغ کل سند"), QStringLiteral("Total"), 150, GridColumn::Money}),
    };
    return columns;
}

namespace {

RegisterScreen::Setup setup()
{
    RegisterScreen::Setup setup;
    setup.name = QStringLiteral("frmDocuments");
    setup.caption = QStringLiteral("ъ هزینه ها");
    setup.gridName = QStringLiteral("sgDocuments");
    setup.columns = TfrmDocuments::gridColumns();
    setup.source = [](const PeriodFilter::Period &) { return DocumentStore::list(); };
    setup.changed = &DocumentsChanged;
    setup.focusAfterReload = true;
    setup.afterReload = [](RegisterScreen *screen) {
        static_cast<TfrmDocuments *>(screen)->selectAfterReload();
    };
    return setup;
}

} // namespace

TfrmDocuments::TfrmDocuments(QWidget *parent) : RegisterScreen(setup(), parent)
{
    btnDocumentsAdd = addTool("btnDocumentsAdd", QStringLiteral("ثبت هزینه ъ"));
    btnDocumentsEdit = addTool("btnDocumentsEdit", QStringLiteral("ویرایش ԫ"), Shortcuts::Edit);
    btnDocumentsView = addTool("btnDocumentsView", QStringLiteral("مشاهده Ѳ"));
    btnDocumentsDelete = addTool("btnDocumentsDelete", QStringLiteral("پاک کردن Β"), Shortcuts::Delete);
    btnDocumentsPrint = addTool("btnDocumentsPrint", QStringLiteral("چاپ سند Կ"), Shortcuts::Print);

    btnDocumentsAdd->setToolTip(Shortcuts::hint(QStringLiteral("ثبت هزینه"), Shortcuts::NewDocument));
    guardedConnect(btnDocumentsAdd, &TkvButton::OnClick, this, &TfrmDocuments::btnDocumentsAddClick);
    guardedConnect(btnDocumentsEdit, &TkvButton::OnClick, this, &TfrmDocuments::btnDocumentsEditClick);
    guardedConnect(btnDocumentsView, &TkvButton::OnClick, this, &TfrmDocuments::btnDocumentsViewClick);
    guardedConnect(btnDocumentsDelete, &TkvButton::OnClick, this, &TfrmDocuments::btnDocumentsDeleteClick);
    guardedConnect(btnDocumentsPrint, &TkvButton::OnClick, this, &TfrmDocuments::btnDocumentsPrintClick);
    guardedConnect(grid(), &DataGrid::rowActivated, this, &TfrmDocuments::btnDocumentsViewClick);
}

void TfrmDocuments::LoadDocuments()
{
    applyFilter(PeriodFilter::All);
}

void TfrmDocuments::selectAfterReload()
{
    finishLoading();
    const int deleted = m_deletedRow;
    m_deletedRow = -1;
    if (deleted < 0 && grid()->selectValue(NumberField, SelectedDocumentNo.trimmed()))
        return;
    if (deleted >= 0 && grid()->rowCount() > 0)
        grid()->selectRow(qMin(deleted, grid()->rowCount() - 1));
}

QString TfrmDocuments::selectedDocumentNo() const
{
    return selectedField(NumberField);
}

void TfrmDocuments::openDocument(int mode)
{
    DocumentFormMode = mode;
    writing([] { ShowFrame(QStringLiteral("frmDocumentsDetails")); });
}

void TfrmDocuments::btnDocumentsAddClick()
{
    openDocument(0);
}

void TfrmDocuments::btnDocumentsEditClick()
{
    const QString number = selectedDocumentNo();
    if (number.isEmpty())
        return;
    SelectedDocumentNo = number;
    openDocument(1);
}

void TfrmDocuments::btnDocumentsViewClick()
{
    const QString number = selectedDocumentNo();
    if (number.isEmpty())
        return;
    SelectedDocumentNo = number;
    openDocument(3);
}

void TfrmDocuments::btnDocumentsDeleteClick()
{
    const QString number = selectedDocumentNo();
    if (number.isEmpty())
        return;
    if (!RoleGate::check())
        return;
    if (!messageBox()->Execute(maWarning, QStringLiteral("هشدار"),
                               QStringLiteral("آیا مطمئن به حذف سند هزینه شماره « %1 » به تاریخ %2 (همه ردیف های آن) هستید؟")
                                   .arg(number, selectedField(QStringLiteral("DOC_Date"))), QStringLiteral("بله"),
                               QStringLiteral("خیر")))
        return;
    const int row = grid()->selectedRow();
    writing([this, &number, row] {
        const StoreResult result = DocumentStore::remove(number);
        if (result.status == StoreResult::NotAllowed) {
            messageBox()->Execute(maWarning, QStringLiteral("هشدار"), result.detail,
                                  QStringLiteral("متوجه شدم"), QString());
            return;
        }
        if (!result.ok())
            return; // a number that is no document number names nothing to delete
        m_deletedRow = row;
        DocumentsChanged.raise();
    });
}

void TfrmDocuments::btnDocumentsPrintClick()
{
    const QString number = selectedDocumentNo();
    if (number.isEmpty())
        return;
    DocumentPrinting::printDocument(this, number);
}
