#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// The values screens hand to one another (they never pass parameters to each other): entry modes
// and selected numbers, the pick protocol, the "changed" flags and the signed-in user.
//
// Flags are raised only through raise(): it sets the flag and emits HandOver::notifier()->raised()
// once, queued, so the consumer sees it after the raising screen or dialog has finished (a picker
// that raised a flag has closed). A consumer connects to raised(), lowers the flag before it acts
// (take() does both) and acts only when PickKind still holds its own kind:
//
//     connect(HandOver::notifier(), &HandOverNotifier::raised, this, [this] {
//         if (PickKind == 1 && ArticlePicked.take())
//             lookUpArticle(SelectedArticleCode);
//     });
namespace HandOver {
Q_NAMESPACE
enum class Flag
{
    ArticlePicked,
    CustomerPicked,
    FilterCustomerPicked,
    CostGroupPicked,
    CostPicked,
    CostLinePicked,
    OrdersChanged,
    InvoicesChanged,
    DocumentsChanged,
};
Q_ENUM_NS(Flag)
} // namespace HandOver

class HandOverFlag
{
public:
    constexpr explicit HandOverFlag(HandOver::Flag id) : m_id(id) {}
    HandOverFlag(const HandOverFlag &) = delete;
    HandOverFlag &operator=(const HandOverFlag &) = delete;

    operator bool() const { return m_raised; }
    HandOver::Flag id() const { return m_id; }

    void raise(); // sets the flag and emits one queued raised(id)
    void lower() { m_raised = false; }
    bool take() // lowers the flag; true when it was raised
    {
        const bool was = m_raised;
        m_raised = false;
        return was;
    }

private:
    HandOver::Flag m_id;
    bool m_raised = false;
};

class HandOverNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void raised(HandOver::Flag flag);
};

namespace HandOver {
HandOverNotifier *notifier();
HandOverFlag &flag(Flag id);
inline void raise(Flag id)
{
    flag(id).raise();
}
// Hands a chosen code back for a pick kind (1 article, 2 customer for an entry screen, 3 customer for
// a list's filter, 4 cost group, 5 cost): PickKind := kind, the kind's slot := code, and the kind's
// flag raised (kinds 4 and 5 raise CostLinePicked too). False, changing nothing, for any other kind.
bool handBack(int kind, const QString &code);
// Every value back to its starting value (tests; the program itself never needs it).
void reset();
} // namespace HandOver

// Entry modes: 0 new, 1 edit, 3 view (EditMode: 0 add, 1 edit, 3 set by the picker and list screen).
// Plain numbers on purpose, as Pick::Kind: the mode values stay ints.
namespace FormMode {
enum Mode : int
{
    New = 0,
    Edit = 1,
    View = 3,
};
} // namespace FormMode
extern int EditMode;
extern int OrderFormMode;
extern QString SelectedOrderNo;
// A truck weighed empty on the way in whose order the order dialog completes (New mode); 0 for none.
extern qint64 SelectedPendingWeighing;
extern int InvoiceFormMode;
extern QString SelectedInvoiceNo;
extern int DocumentFormMode;
extern QString SelectedDocumentNo;

// The kinds of list the picker and the list screen show. Plain numbers on purpose: PickKind stays an
// int, and code that compares it with a number keeps working.
namespace Pick {
enum Kind : int
{
    CustomerInvoices = 0, // report: a customer's invoices (SelectedCustomerCode)
    Articles = 1,         // chooser for an entry screen (SelectedArticleCode, ArticlePicked)
    Customers = 2,        // chooser for an entry screen (SelectedCustomerCode, CustomerPicked)
    FilterCustomers = 3,  // chooser for a list's filter (SelectedCustomerCode, FilterCustomerPicked)
    CostGroups = 4,       // chooser (SelectedCostGroupID, CostGroupPicked and CostLinePicked)
    Costs = 5,            // chooser: the costs of SelectedCostGroupID (SelectedCostID, CostPicked, CostLinePicked)
    CustomerOrders = 6,   // report: a customer's delivery orders (SelectedCustomerCode)
    ArticleSales = 7,     // report: an article's delivery orders (SelectedArticleCode)
    CostDocuments = 8,    // report: the documents of a cost (SelectedCostID)
};
} // namespace Pick

// Pick protocol: the caller sets PickKind (a Pick::Kind) and the slot of that kind before opening
// the picker or the list screen; the chosen code comes back in the same slot with its flag raised.
extern int PickKind;
extern QString SelectedCustomerCode;
extern QString SelectedArticleCode;
extern QString SelectedCostGroupID;
extern QString SelectedCostID;
extern HandOverFlag ArticlePicked;
extern HandOverFlag CustomerPicked;
extern HandOverFlag FilterCustomerPicked;
extern HandOverFlag CostGroupPicked;
extern HandOverFlag CostPicked;
extern HandOverFlag CostLinePicked;

// Raised after a save or delete; the list screen reloads.
extern HandOverFlag OrdersChanged;
extern HandOverFlag InvoicesChanged;
extern HandOverFlag DocumentsChanged;

// The signed-in user, written only by the login.
extern QString CurrentUserID;   // login name (USER_ID)
extern QString CurrentUserName; // display name
extern int CurrentUserRoll;     // 0 manager, 1 user, 2 viewer
extern QImage CurrentUserPhoto; // null when the user has no photo
