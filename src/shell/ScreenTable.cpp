#include "shell/ScreenTable.h"
#include "widgets/frames/Screens.h"

#include "app/HandOver.h"
#include "audit/frmAuditTrail.h"
#include "documents/DocumentPrinting.h"
#include "documents/frmDocuments.h"
#include "documents/frmDocumentsDetails.h"
#include "invoices/InvoicePrinting.h"
#include "invoices/frmInvoice.h"
#include "invoices/frmInvoices.h"
#include "masterdata/List.h"
#include "masterdata/ListKinds.h"
#include "masterdata/frmBaseData.h"
#include "masterdata/frmExList.h"
#include "orders/OrderPrinting.h"
#include "orders/frmOrder.h"
#include "orders/frmOrders.h"
#include "settings/frmSetting.h"
#include "taxqueue/frmTaxQueue.h"
#include "shell/frmAbout.h"
#include "shell/frmGuide.h"
#include "shell/frmHome.h"
#include "users/frmUser.h"
#include "weighbridge/frmYard.h"

// Every screen of the program under the name ShowFrame knows it by.
void Screens::registerAll()
{
    add(QStringLiteral("frmHome"), [](QWidget *parent) { return new TfrmHome(parent); });
    add(QStringLiteral("frmBaseData"), [](QWidget *parent) { return new TfrmBaseData(parent); });
    add(QStringLiteral("frmAbout"), [](QWidget *parent) { return new TfrmAbout(parent); });
    add(QStringLiteral("frmUser"), [](QWidget *parent) { return new TfrmUser(parent); });
    add(QStringLiteral("frmOrders"), [](QWidget *parent) { return new TfrmOrders(parent); });
    add(QStringLiteral("frmInvoice"), [](QWidget *parent) { return new TfrmInvoice(parent); });
    add(QStringLiteral("frmInvoices"), [](QWidget *parent) { return new TfrmInvoices(parent); });
    add(QStringLiteral("frmDocuments"), [](QWidget *parent) { return new TfrmDocuments(parent); });
    add(QStringLiteral("frmDocumentsDetails"), [](QWidget *parent) { return new TfrmDocumentsDetails(parent); });
    add(QStringLiteral("frmSetting"), [](QWidget *parent) { return new TfrmSetting(parent); });
    add(QStringLiteral("frmTaxQueue"), [](QWidget *parent) { return new TfrmTaxQueue(parent); });
    add(QStringLiteral("frmAuditTrail"), [](QWidget *parent) { return new TfrmAuditTrail(parent); });
    // An open list is kept only for the same kind and inputs; another request replaces it.
    add(
        QStringLiteral("List"), [](QWidget *parent) { return new TList(parent); },
        [](QWidget *open) {
            auto *list = qobject_cast<TList *>(open);
            return list && list->serves(PickKind, ListInput::fromHandOver());
        });

    // The list screen's report kinds print through the feature whose rows they are.
    ListKinds::setPrinter(Pick::CustomerInvoices, [](int, const ListInput &input, QWidget *parent) {
        InvoicePrinting::printCustomerInvoices(input, parent);
    });
    for (const Pick::Kind kind : {Pick::CustomerOrders, Pick::ArticleSales})
        ListKinds::setPrinter(kind, &OrderPrinting::printListReport);
    ListKinds::setPrinter(Pick::CostDocuments, [](int, const ListInput &input, QWidget *parent) {
        DocumentPrinting::printCostDocuments(input, parent);
    });

    addDialog(QStringLiteral("frmExList"), [](QWidget *parent) {
        TfrmExList picker(parent);
        return picker.exec();
    });
    addDialog(QStringLiteral("frmYard"), [](QWidget *parent) {
        TfrmYard yard(parent);
        return yard.exec();
    });
    addDialog(QStringLiteral("frmGuide"), [](QWidget *parent) {
        TfrmGuide guide(parent);
        return guide.exec();
    });
    addDialog(QStringLiteral("frmOrder"), [](QWidget *parent) {
        TfrmOrder order(parent);
        return order.exec();
    });
}
