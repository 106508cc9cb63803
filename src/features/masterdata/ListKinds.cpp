#include "masterdata/ListKinds.h"

#include "app/TableRecord.h"
#include "data/ArticleStore.h"
#include "data/CostGroupStore.h"
#include "data/CostStore.h"
#include "data/CustomerStore.h"
#include "data/DocumentStore.h"
#include "data/InvoiceStore.h"
#include "data/OrderStore.h"
#include "util/NumberText.h"
#include "widgets/ListColumns.h"

namespace {

using RowsOfCode = RowSet (*)(double);

// The rows of the code in one slot; none when that code is empty or not a number.
std::function<RowSet(const ListInput &)> ofCode(QString ListInput::*slot, RowsOfCode rows)
{
    return [slot, rows](const ListInput &input) {
        const std::optional<double> code = TableRecord::codeValue(input.*slot);
        return code ? rows(*code) : RowSet();
    };
}

QString customerName(const ListInput &input)
{
    const std::optional<Customer> customer = CustomerStore::get(input.customerCode.trimmed());
    return customer ? customer->CUST_Name : QString();
}

QString articleName(const ListInput &input)
{
    const std::optional<Article> article = ArticleStore::get(input.articleCode.trimmed());
    return article ? article->ARTC_Name : QString();
}

QList<ListKind> makeKinds()
{
    // The customer's invoices as listed, with the columns of the invoice list screen's print.
    const ListReport invoiceList{QStringLiteral("kvrptInvoiceList.fr3"), QStringLiteral("pgInvoiceList"),
                                 ofCode(&ListInput::customerCode, &InvoiceStore::customerInvoices),
                                 QString(), nullptr, QString()};
    ListReport customerOrders{QStringLiteral("kvrptOrderList.fr3"), QStringLiteral("pgOrderList"),
                              ofCode(&ListInput::customerCode, &OrderStore::customerOrdersForPrint),
                              QStringLiteral("SelectedOrder"), customerName,
                              QStringLiteral("لیست همه حواله ها به « ")};
    ListReport articleSales = customerOrders;
    articleSales.rows = ofCode(&ListInput::articleCode, &OrderStore::articleOrdersForPrint);
    articleSales.headingName = articleName;
    articleSales.headingBefore = QStringLiteral("لیست همه حواله های « ");
    // The listed cost's documents only; a line whose group is gone still prints.
    const ListReport costsList{QStringLiteral("kvrptCostsList.fr3"), QStringLiteral("pgCostsList"),
                               ofCode(&ListInput::costId, &DocumentPrintStatements::costDocuments),
                               QString(), nullptr, QString()};

    auto wholeTable = [](RowSet (*rows)()) { return [rows](const ListInput &) { return rows(); }; };
    const QString customersTitle = QStringLiteral("Ѻ لیست مشتری ها");

    QList<ListKind> kinds;
    kinds << ListKind{Pick::CustomerInvoices,
                      QStringLiteral("Ѻ فاکتورهای مشتری"),
                      ListColumns::customerInvoices(),
                      ofCode(&ListInput::customerCode, &InvoiceStore::customerInvoices),
                      &ListInput::customerCode,
                      nullptr,
                      false,
                      QString(),
                      QStringLiteral("CUST_Name"),
                      false,
                      invoiceList};
    kinds << ListKind{Pick::Articles,
                      QStringLiteral("Ѻ لیست محصولات"),
                      ListColumns::articles(),
                      wholeTable(&ArticleStore::list),
                      nullptr,
                      &ListInput::articleCode,
                      false,
                      QStringLiteral("ARTC_Code"),
                      QString(),
                      true,
                      {}};
    kinds << ListKind{Pick::Customers,
                      customersTitle,
                      ListColumns::customers(),
                      wholeTable(&CustomerStore::list),
                      nullptr,
                      &ListInput::customerCode,
                      false,
                      QStringLiteral("CUST_ID"),
                      QString(),
                      true,
                      {}};
    ListKind filterCustomers = kinds.last();
    filterCustomers.kind = Pick::FilterCustomers;
    kinds << filterCustomers;
    kinds << ListKind{Pick::CostGroups,
                      QStringLiteral("Ѻ لیست گروه هزینه ها"),
                      ListColumns::costGroups(),
                      wholeTable(&CostGroupStore::list),
                      nullptr,
                      &ListInput::costGroupId,
                      true,
                      QStringLiteral("CSTG_ID"),
                      QString(),
                      true,
                      {}};
    kinds << ListKind{Pick::Costs,
                      QStringLiteral("Ѻ لیست هزینه ها"),
                      ListColumns::costs(),
                      ofCode(&ListInput::costGroupId, &CostStore::groupCosts),
                      &ListInput::costGroupId,
                      &ListInput::costId,
                      true,
                      QStringLiteral("COST_ID"),
                      QString(),
                      true,
                      {}};
    kinds << ListKind{Pick::CustomerOrders,
                      QStringLiteral("Ѻ حواله های مشتری"),
                      ListColumns::orders(),
                      ofCode(&ListInput::customerCode, &OrderStore::customerOrders),
                      &ListInput::customerCode,
                      nullptr,
                      false,
                      QString(),
                      QStringLiteral("CUST_Name"),
                      false,
                      customerOrders};
    kinds << ListKind{Pick::ArticleSales,
                      QStringLiteral("Ѻ لیست فروش محصول"),
                      ListColumns::orders(),
                      ofCode(&ListInput::articleCode, &OrderStore::articleOrders),
                      &ListInput::articleCode,
                      nullptr,
                      false,
                      QString(),
                      QStringLiteral("ARTC_Name"),
                      false,
                      articleSales};
    kinds << ListKind{Pick::CostDocuments,
                      QStringLiteral("Ѻ لیست هزینه ها"),
                      ListColumns::costDocuments(),
                      ofCode(&ListInput::costId, &DocumentStore::costDocuments),
                      &ListInput::costId,
                      nullptr,
                      false,
                      QString(),
                      QStringLiteral("COST_Name"),
                      false,
                      costsList};
    return kinds;
}

const QList<ListKind> &kinds()
{
    static const QList<ListKind> table = makeKinds();
    return table;
}

QStringList fieldsOf(const GridColumns &columns)
{
    QStringList fields;
    for (const GridColumn &column : columns)
        fields << column.field;
    return fields;
}

} // namespace

ListInput ListInput::fromHandOver()
{
    return {SelectedCustomerCode, SelectedArticleCode, SelectedCostGroupID, SelectedCostID};
}

namespace ListKinds {

const ListKind *find(int kind)
{
    if (kind < 0 || kind >= kinds().size())
        return nullptr;
    return &kinds().at(kind);
}

QString caption(int kind)
{
    const ListKind *k = find(kind);
    return k ? k->title : QString();
}

bool isReport(int kind)
{
    const ListKind *k = find(kind);
    return k && !k->chooses;
}

QStringList inputsOf(int kind, const ListInput &input)
{
    const ListKind *k = find(kind);
    QStringList inputs;
    if (!k)
        return inputs;
    if (k->listed)
        inputs << input.*(k->listed);
    if (k->preselect && k->preselect != k->listed)
        inputs << input.*(k->preselect);
    return inputs;
}

ListResult load(int kind, const ListInput &input)
{
    ListResult result;
    const ListKind *k = find(kind);
    if (!k)
        return result;
    result.title = k->title;
    result.columns = k->columns;
    result.report = !k->chooses;
    result.rows = k->rows(input);
    if (result.rows.columns.isEmpty())
        result.rows.columns = fieldsOf(k->columns);

    if (k->preselect) {
        const QString wanted = input.*(k->preselect);
        if (k->preselectEmpty || !wanted.isEmpty()) {
            for (int row = 0; row < result.rows.size(); ++row) {
                if (NumberText::fromValue(result.rows.value(row, k->keyField)) == wanted) {
                    result.selectedRow = row;
                    break;
                }
            }
        }
    }
    if (!k->nameField.isEmpty() && !result.rows.isEmpty()) {
        result.title +=
            QStringLiteral(" « ") +
            NumberText::fromValue(result.rows.value(result.rows.size() - 1, k->nameField)).trimmed() +
            QStringLiteral(" »");
    }
    return result;
}

RowSet printRows(int kind, const ListInput &input)
{
    const ListKind *k = find(kind);
    return k && k->report.rows ? k->report.rows(input) : RowSet();
}

QString printHeadingName(int kind, const ListInput &input)
{
    const ListKind *k = find(kind);
    return k && k->report.headingName ? k->report.headingName(input) : QString();
}

} // namespace ListKinds
