#pragma once

#include "reportlayout/ReportData.h"
#include "util/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

// The text of a report object: literal text with expressions in square brackets.
//
//   [frxdsReport."ORD_IND"]                         a column of the dataset's current row
//   [frxdsReport."ORD_FullWeight" - frxdsReport."ORD_NetWeight"]   + - * / and parentheses
//   [SUM(frxdsReport."ILST_TotalPrice")]            the sum over the data rows laid out so far
//   [LINE#] [PAGE#] [TOTALPAGES#]                   running line number, page number, page count
//
// Fields may also be written <frxdsReport."X"> (inside SUM) and the quotes may be left out. A
// number format ("%2.0n": thousands separators, no decimals; "%.2f") applies to each numeric
// value. Arithmetic with an empty or non-numeric value gives an empty text. Arithmetic and sums are
// exact decimals (a printed total is the same rounding of the same exact sum as on the screen); only
// a quotient without a finite decimal form falls back to floating point.
class ReportExpression
{
public:
    struct Context
    {
        const QList<ReportDataset> *datasets = nullptr;
        const std::vector<int> *rows = nullptr; // current row of each dataset (-1: none)
        int line = 0;
        int page = 0;
        const std::vector<Decimal> *sums = nullptr;
    };

    // Compiles text against the datasets' columns. Sums found are numbered from *sumCount on.
    // False with a sentence in *error for a syntax error or a dataset or column that does not exist.
    bool compile(const QString &text, const QList<ReportDataset> &datasets, int *sumCount, QString *error);
    static ReportExpression literal(const QString &text);

    QString evaluate(const Context &context, const QString &format) const;
    bool isLiteral() const { return m_nodes.empty(); }
    bool usesTotalPages() const { return m_totalPages; }

    // For each sum of this text: its number and the value of its argument for the current row.
    void addToSums(const Context &context, std::vector<Decimal> *sums) const;

    // What TOTALPAGES# reads as until the page count is known.
    static QChar totalPagesMark() { return QChar(0xE000); }

    // Number formats the templates use.
    static QString formatValue(const QVariant &value, const QString &format);

private:
    struct Node
    {
        enum Op
        {
            Number,
            Field,
            Sum,
            Line,
            Page,
            TotalPages,
            Add,
            Sub,
            Mul,
            Div,
            Neg
        } op = Number;
        Decimal number;
        int dataset = -1;
        int column = -1;
        int left = -1;
        int right = -1;
        int sum = -1;
    };
    struct Segment
    {
        QString literal;
        int node = -1;
    };

    QVariant value(int node, const Context &context) const;

    std::vector<Node> m_nodes;
    std::vector<Segment> m_segments;
    std::vector<int> m_sumNodes;
    bool m_totalPages = false;
    friend class ExpressionParser;
};
