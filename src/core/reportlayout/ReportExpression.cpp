#include "reportlayout/ReportExpression.h"

#include "util/NumberText.h"

#include <QLocale>
#include <cmath>

class ExpressionParser
{
public:
    ExpressionParser(ReportExpression *target, QStringView text, const QList<ReportDataset> &datasets,
                     int *sumCount)
        : m_target(target), m_text(text), m_datasets(datasets), m_sumCount(sumCount)
    {
    }

    // Parses the whole text in brackets; -1 on an error (m_error says why).
    int parse()
    {
        const int node = expression();
        skipBlanks();
        if (node >= 0 && m_pos < m_text.size())
            return fail(QStringLiteral("نویسه نامعتبر « %1 »").arg(m_text.mid(m_pos, 1)));
        return node;
    }

    QString m_error;

private:
    using Node = ReportExpression::Node;

    int add(Node node)
    {
        m_target->m_nodes.push_back(node);
        return int(m_target->m_nodes.size()) - 1;
    }
    int fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return -1;
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    int expression() { return binary(&ExpressionParser::term, u'+', Node::Add, u'-', Node::Sub); }
    int term() { return binary(&ExpressionParser::factor, u'*', Node::Mul, u'/', Node::Div); }

    // operand (op operand)*, left to right, for one level of precedence.
    int binary(int (ExpressionParser::*operand)(), char16_t first, Node::Op firstOp, char16_t second,
               Node::Op secondOp)
    {
        int left = (this->*operand)();
        while (left >= 0) {
            Node::Op op;
            if (take(QChar(first)))
                op = firstOp;
            else if (take(QChar(second)))
                op = secondOp;
            else
                break;
            const int right = (this->*operand)();
            if (right < 0)
                return -1;
            Node n;
            n.op = op;
            n.left = left;
            n.right = right;
            left = add(n);
        }
        return left;
    }

    QString identifier()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_') ||
                m_text.at(m_pos) == QLatin1Char('#')))
            ++m_pos;
        return m_text.mid(start, m_pos - start).toString();
    }

    int factor()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            return fail(QStringLiteral("عبارت ناتمام"));
        const QChar c = m_text.at(m_pos);
        if (take(QLatin1Char('('))) {
            const int inner = expression();
            if (inner >= 0 && !take(QLatin1Char(')')))
                return fail(QStringLiteral("پرانتز بسته نشده"));
            return inner;
        }
        if (take(QLatin1Char('-'))) {
            const int inner = factor();
            if (inner < 0)
                return -1;
            Node n;
            n.op = Node::Neg;
            n.left = inner;
            return add(n);
        }
        if (take(QLatin1Char('<'))) {
            const int field = fieldAfterName(identifier());
            if (field >= 0 && !take(QLatin1Char('>')))
                return fail(QStringLiteral("« > » جا افتاده"));
            return field;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() &&
                   (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            Node n;
            const std::optional<Decimal> number = Decimal::parse(m_text.mid(start, m_pos - start));
            if (!number || m_text.mid(start, m_pos - start).count(QLatin1Char('.')) > 1)
                return fail(QStringLiteral("عدد نامعتبر"));
            n.number = *number;
            return add(n);
        }
        const QString name = identifier();
        if (name.isEmpty())
            return fail(QStringLiteral("نویسه نامعتبر « %1 »").arg(c));
        const QString upper = name.toUpper();
        Node n;
        if (upper == QLatin1String("LINE#")) {
            n.op = Node::Line;
            return add(n);
        }
        if (upper == QLatin1String("PAGE#")) {
            n.op = Node::Page;
            return add(n);
        }
        if (upper == QLatin1String("TOTALPAGES#")) {
            n.op = Node::TotalPages;
            m_target->m_totalPages = true;
            return add(n);
        }
        if (upper == QLatin1String("SUM") && take(QLatin1Char('('))) {
            const int inner = expression();
            if (inner < 0)
                return -1;
            if (!take(QLatin1Char(')')))
                return fail(QStringLiteral("پرانتز بسته نشده"));
            n.op = Node::Sum;
            n.left = inner;
            n.sum = (*m_sumCount)++;
            const int node = add(n);
            m_target->m_sumNodes.push_back(node);
            return node;
        }
        return fieldAfterName(name);
    }

    // dataset."Column" (or dataset.Column), the dataset's name already read.
    int fieldAfterName(const QString &datasetName)
    {
        int dataset = -1;
        for (int i = 0; i < m_datasets.size(); ++i)
            if (m_datasets.at(i).name == datasetName)
                dataset = i;
        if (dataset < 0)
            return fail(QStringLiteral("داده « %1 » تعریف نشده").arg(datasetName));
        if (!take(QLatin1Char('.')))
            return fail(QStringLiteral("پس از « %1 » نقطه و نام ستون لازم است").arg(datasetName));
        QString column;
        if (take(QLatin1Char('"'))) {
            const qsizetype end = m_text.indexOf(QLatin1Char('"'), m_pos);
            if (end < 0)
                return fail(QStringLiteral("گیومه بسته نشده"));
            column = m_text.mid(m_pos, end - m_pos).toString();
            m_pos = end + 1;
        } else {
            column = identifier();
        }
        const RowSet &rows = m_datasets.at(dataset).rows;
        int index = rows.columnIndex(column);
        if (index < 0) // the database ignores the letter case of column names
            for (int i = 0; i < rows.columns.size() && index < 0; ++i)
                if (rows.columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
                    index = i;
        if (index < 0)
            return fail(QStringLiteral("ستون « %1 » در داده « %2 » نیست").arg(column, datasetName));
        Node n;
        n.op = Node::Field;
        n.dataset = dataset;
        n.column = index;
        return add(n);
    }

    ReportExpression *m_target;
    QStringView m_text;
    qsizetype m_pos = 0;
    const QList<ReportDataset> &m_datasets;
    int *m_sumCount;
};

namespace {

// A value as an exact number: a stored number through the digits the program shows of it, a
// floating point result (a quotient) as it is.
bool numberOf(const QVariant &value, Decimal *number)
{
    if (value.isNull())
        return false;
    if (value.typeId() == qMetaTypeId<Decimal>()) {
        *number = value.value<Decimal>();
        return number->isValid();
    }
    if (value.typeId() == QMetaType::QString) {
        // The texts NumberText reads, exactly where they have no exponent.
        bool ok = false;
        const double read = NumberText::parse(value.toString(), &ok);
        if (!ok)
            return false;
        *number = Decimal::parse(value.toString()).value_or(Decimal::fromDouble(read).value_or(Decimal::invalid()));
        return number->isValid();
    }
    const std::optional<Decimal> exact = Decimal::fromValue(value);
    if (!exact)
        return false;
    *number = *exact;
    return true;
}

QVariant numberValue(const Decimal &number)
{
    return QVariant::fromValue(number);
}

// A value without a format, as the engine shows a stored number.
QString plainText(const QVariant &value)
{
    if (value.typeId() == qMetaTypeId<Decimal>()) {
        const Decimal number = value.value<Decimal>();
        return number.significantDigits() > 15 ? NumberText::fromDouble(number.toDouble()) : number.toString();
    }
    return NumberText::fromValue(value);
}

} // namespace

bool ReportExpression::compile(const QString &text, const QList<ReportDataset> &datasets, int *sumCount,
                               QString *error)
{
    m_nodes.clear();
    m_segments.clear();
    m_sumNodes.clear();
    m_totalPages = false;
    qsizetype pos = 0;
    QString literalText;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            literalText += text.mid(pos);
            break;
        }
        literalText += text.mid(pos, open - pos);
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0) {
            *error = QStringLiteral("« ] » جا افتاده: ") + text;
            return false;
        }
        ExpressionParser parser(this, QStringView(text).mid(open + 1, close - open - 1), datasets, sumCount);
        const int node = parser.parse();
        if (node < 0) {
            *error = parser.m_error + QStringLiteral(" در « ") + text.mid(open, close - open + 1) +
                     QStringLiteral(" »");
            return false;
        }
        if (!literalText.isEmpty())
            m_segments.push_back({literalText, -1});
        literalText.clear();
        m_segments.push_back({QString(), node});
        pos = close + 1;
    }
    if (!literalText.isEmpty() || m_segments.empty())
        m_segments.push_back({literalText, -1});
    if (m_segments.size() == 1 && m_segments.front().node < 0)
        m_nodes.clear();
    return true;
}

ReportExpression ReportExpression::literal(const QString &text)
{
    ReportExpression e;
    e.m_segments.push_back({text, -1});
    return e;
}

QVariant ReportExpression::value(int node, const Context &context) const
{
    const Node &n = m_nodes[size_t(node)];
    switch (n.op) {
    case Node::Number:
        return numberValue(n.number);
    case Node::Field: {
        const int row = (*context.rows)[size_t(n.dataset)];
        if (row < 0)
            return QVariant();
        return context.datasets->at(n.dataset).rows.rows.at(row).at(n.column);
    }
    case Node::Sum:
        return numberValue((*context.sums)[size_t(n.sum)]);
    case Node::Line:
        return double(context.line);
    case Node::Page:
        return double(context.page);
    case Node::TotalPages:
        return QString(totalPagesMark());
    case Node::Neg: {
        Decimal a;
        if (!numberOf(value(n.left, context), &a))
            return QVariant();
        return numberValue(-a);
    }
    default:
        break;
    }
    Decimal a;
    Decimal b;
    if (!numberOf(value(n.left, context), &a) || !numberOf(value(n.right, context), &b))
        return QVariant();
    Decimal exact;
    switch (n.op) {
    case Node::Add:
        exact = a + b;
        break;
    case Node::Sub:
        exact = a - b;
        break;
    case Node::Mul:
        exact = a * b;
        break;
    case Node::Div:
        if (b.isZero())
            return QVariant();
        exact = a / b;
        break;
    default:
        return QVariant();
    }
    if (exact.isValid())
        return numberValue(exact);
    // Past 38 digits or a quotient like 1/3: floating point is as good as it gets.
    const double x = a.toDouble();
    const double y = b.toDouble();
    const double approx = n.op == Node::Add ? x + y : n.op == Node::Sub ? x - y : n.op == Node::Mul ? x * y : x / y;
    return std::isfinite(approx) ? QVariant(approx) : QVariant();
}

QString ReportExpression::formatValue(const QVariant &value, const QString &format)
{
    if (format.isEmpty() || value.isNull())
        return plainText(value);
    Decimal exact;
    if (!numberOf(value, &exact))
        return plainText(value);
    const double number = exact.toDouble();
    // "%w.dn": separators with d decimals; "%w.df": d decimals without separators.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : format.mid(dot + 1, format.size() - dot - 2).toInt();
    if (format.endsWith(QLatin1Char('n'))) {
        // Whole rials: the exact value rounded once, halves away from zero.
        if (decimals == 0) {
            const std::optional<qint64> whole = exact.rounded();
            return whole ? NumberText::money(double(*whole)) : NumberText::money(number);
        }
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        return c.toString(number, 'f', decimals);
    }
    if (format.endsWith(QLatin1Char('f')))
        return NumberText::fixed(number, decimals);
    return plainText(value);
}

QString ReportExpression::evaluate(const Context &context, const QString &format) const
{
    if (m_segments.size() == 1 && m_segments.front().node < 0)
        return m_segments.front().literal;
    QString text;
    for (const Segment &s : m_segments) {
        if (s.node < 0) {
            text += s.literal;
            continue;
        }
        const QVariant v = value(s.node, context);
        const Node::Op op = m_nodes[size_t(s.node)].op;
        text += (op == Node::Line || op == Node::Page) ? plainText(v) : formatValue(v, format);
    }
    return text;
}

void ReportExpression::addToSums(const Context &context, std::vector<Decimal> *sums) const
{
    for (int node : m_sumNodes) {
        const Node &n = m_nodes[size_t(node)];
        Decimal v;
        if (numberOf(value(n.left, context), &v))
            (*sums)[size_t(n.sum)] += v;
    }
}
