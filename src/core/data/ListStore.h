#pragma once

#include "app/RowSet.h"

#include <QList>
#include <QString>

// One grid column of a list: the RowSet field it shows, its header, its width (0 hides it) and
// whether it shows as money/weight with "%.0n".
struct ListColumn
{
    QString field;
    QString header;
    int width = 0;
    bool money = false;
};

// The inputs the list screen reads (the hand-over slots of the same names).
struct ListInput
{
    QString customerCode; // SelectedCustomerCode
    QString articleCode;  // SelectedArticleCode
    QString costGroupId;  // SelectedCostGroupID
    QString costId;       // SelectedCostID

    static ListInput fromHandOver();
};

struct ListResult
{
    QString title;             // the kind's caption, with " « name »" when rows name someone
    QList<ListColumn> columns; // rows.columns holds the same fields in the same order
    RowSet rows;
    int selectedRow = 0; // the preselected row (the first when nothing matched)
    bool report = false; // kinds 0, 6, 7, 8: printable, nothing to choose
};

// The statements of the list screen's nine kinds (PickKind 0..8) and of the picker:
//  0 invoices of a customer, 1 articles, 2 and 3 customers, 4 cost groups, 5 costs of a group,
//  6 orders of a customer, 7 orders of an article, 8 cost documents of a cost.
// The picker uses kinds 1, 2 and 3 as they are here. A report kind (or kind 5) whose code is empty
// or not a number gives no rows and the bare title.
class ListStore
{
public:
    static QString caption(int kind); // the bare title; empty for kinds outside 0..8
    static QList<ListColumn> columns(int kind);
    static bool isReport(int kind);

    // The input values a kind reads (its listed code and its preselection), in a fixed order: two
    // requests of the same kind with the same inputs show the same list.
    static QStringList inputsOf(int kind, const ListInput &input);

    // Kinds outside 0..8 load nothing (empty title, no columns).
    static ListResult load(int kind, const ListInput &input);

    // The rows a report kind prints (frxdsReport): every column of the joined tables for kinds 0,
    // 6 and 7; every cost document of every cost for kind 8. Empty for other kinds.
    static RowSet printRows(int kind, const ListInput &input);

    // The name the order reports (kinds 6, 7) put in their heading: the customer's or article's
    // name for the trimmed code; empty when there is none.
    static QString printHeadingName(int kind, const ListInput &input);

    // The invoice list's telephone cell: first and second telephone each followed by " - " when
    // not empty, then the fax (all trimmed).
    static QString telephoneText(const QString &phone1, const QString &phone2, const QString &fax);
};
