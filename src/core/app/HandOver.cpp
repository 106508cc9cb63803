#include "app/HandOver.h"

#include <QMetaObject>

int EditMode = 0;
int OrderFormMode = 0;
QString SelectedOrderNo;
qint64 SelectedPendingWeighing = 0;
int InvoiceFormMode = 0;
QString SelectedInvoiceNo;
int DocumentFormMode = 0;
QString SelectedDocumentNo;

int PickKind = 0;
QString SelectedCustomerCode;
QString SelectedArticleCode;
QString SelectedCostGroupID;
QString SelectedCostID;
HandOverFlag ArticlePicked(HandOver::Flag::ArticlePicked);
HandOverFlag CustomerPicked(HandOver::Flag::CustomerPicked);
HandOverFlag FilterCustomerPicked(HandOver::Flag::FilterCustomerPicked);
HandOverFlag CostGroupPicked(HandOver::Flag::CostGroupPicked);
HandOverFlag CostPicked(HandOver::Flag::CostPicked);
HandOverFlag CostLinePicked(HandOver::Flag::CostLinePicked);

HandOverFlag OrdersChanged(HandOver::Flag::OrdersChanged);
HandOverFlag InvoicesChanged(HandOver::Flag::InvoicesChanged);
HandOverFlag DocumentsChanged(HandOver::Flag::DocumentsChanged);

QString CurrentUserID;
QString CurrentUserName;
int CurrentUserRoll = 0;
QImage CurrentUserPhoto;

void HandOverFlag::raise()
{
    m_raised = true;
    HandOverNotifier *target = HandOver::notifier();
    const HandOver::Flag id = m_id;
    // Posted, not emitted at once: the consumer reacts once the raising code has returned.
    QMetaObject::invokeMethod(
        target, [target, id] { Q_EMIT target->raised(id); }, Qt::QueuedConnection);
}

namespace HandOver {

HandOverNotifier *notifier()
{
    // Created on first use, in the thread of the event loop; lives as long as the process.
    static HandOverNotifier *const instance = new HandOverNotifier;
    return instance;
}

HandOverFlag &flag(Flag id)
{
    switch (id) {
    case Flag::ArticlePicked:
        return ArticlePicked;
    case Flag::CustomerPicked:
        return CustomerPicked;
    case Flag::FilterCustomerPicked:
        return FilterCustomerPicked;
    case Flag::CostGroupPicked:
        return CostGroupPicked;
    case Flag::CostPicked:
        return CostPicked;
    case Flag::CostLinePicked:
        return CostLinePicked;
    case Flag::OrdersChanged:
        return OrdersChanged;
    case Flag::InvoicesChanged:
        return InvoicesChanged;
    case Flag::DocumentsChanged:
        return DocumentsChanged;
    }
    return ArticlePicked;
}

bool handBack(int kind, const QString &code)
{
    switch (kind) {
    case Pick::Articles:
        SelectedArticleCode = code;
        break;
    case Pick::Customers:
    case Pick::FilterCustomers:
        SelectedCustomerCode = code;
        break;
    case Pick::CostGroups:
        SelectedCostGroupID = code;
        break;
    case Pick::Costs:
        SelectedCostID = code;
        break;
    default:
        return false;
    }
    PickKind = kind;
    switch (kind) {
    case Pick::Articles:
        ArticlePicked.raise();
        break;
    case Pick::Customers:
        CustomerPicked.raise();
        break;
    case Pick::FilterCustomers:
        FilterCustomerPicked.raise();
        break;
    case Pick::CostGroups:
        CostGroupPicked.raise();
        CostLinePicked.raise();
        break;
    case Pick::Costs:
        CostPicked.raise();
        CostLinePicked.raise();
        break;
    }
    return true;
}

void reset()
{
    EditMode = 0;
    OrderFormMode = 0;
    SelectedOrderNo.clear();
    SelectedPendingWeighing = 0;
    InvoiceFormMode = 0;
    SelectedInvoiceNo.clear();
    DocumentFormMode = 0;
    SelectedDocumentNo.clear();
    PickKind = 0;
    SelectedCustomerCode.clear();
    SelectedArticleCode.clear();
    SelectedCostGroupID.clear();
    SelectedCostID.clear();
    for (Flag id : {Flag::ArticlePicked, Flag::CustomerPicked, Flag::FilterCustomerPicked,
                    Flag::CostGroupPicked, Flag::CostPicked, Flag::CostLinePicked, Flag::OrdersChanged,
                    Flag::InvoicesChanged, Flag::DocumentsChanged})
        flag(id).lower();
    CurrentUserID.clear();
    CurrentUserName.clear();
    CurrentUserRoll = 0;
    CurrentUserPhoto = QImage();
}

} // namespace HandOver
