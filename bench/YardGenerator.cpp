#include "YardGenerator.h"

#include "YardWords.h"

#include "app/DbError.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "util/HijriDate.h"
#include "util/NumberText.h"
#include "util/InvoiceMath.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>
#include <vector>

namespace Yard {

namespace {

template <typename T, size_t N> constexpr int count(const T (&)[N])
{
    return int(N);
}

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// mt19937 gives the same sequence everywhere; the helpers below avoid the library's distributions,
// whose results differ between standard libraries.
class Random
{
public:
    explicit Random(quint32 seed) : m_engine(seed) {}
    quint32 next() { return m_engine(); }
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % quint32(n)); }
    int between(int low, int high) { return low + below(high - low + 1); } // both included
    double unit() { return m_engine() / 4294967296.0; }                    // [0, 1)
    bool chance(double p) { return unit() < p; }
    template <typename T, size_t N> const T &pick(const T (&items)[N]) { return items[below(int(N))]; }
    QString digits(int n)
    {
        QString text(n, QLatin1Char('0'));
        for (int i = 0; i < n; ++i)
            text[i] = QLatin1Char(char('0' + (i == 0 ? between(1, 9) : below(10))));
        return text;
    }

private:
    std::mt19937 m_engine;
};

// Picks an index with probability proportional to its weight.
class WeightedPick
{
public:
    explicit WeightedPick(const std::vector<double> &weights)
    {
        m_cumulative.reserve(weights.size());
        double sum = 0;
        for (double w : weights)
            m_cumulative.push_back(sum += w);
    }
    int operator()(Random &random) const
    {
        const double x = random.unit() * m_cumulative.back();
        const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), x);
        return int(std::min<size_t>(size_t(it - m_cumulative.begin()), m_cumulative.size() - 1));
    }

private:
    std::vector<double> m_cumulative;
};

// One prepared INSERT with every column of a table in schema order, run once per row.
class Inserter
{
public:
    explicit Inserter(const QString &table) : m_query(Sql::db())
    {
        for (const Schema::Table &t : Schema::tables()) {
            if (t.name != table)
                continue;
            QStringList names;
            for (const Schema::Column &c : t.columns)
                names << c.name;
            m_columns = int(names.size());
            QStringList marks(m_columns, QStringLiteral("?"));
            if (!m_query.prepare(
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
                throw DbError(m_query.lastError().databaseText());
        }
    }
    void insert(std::initializer_list<QVariant> values)
    {
        Q_ASSERT(int(values.size()) == m_columns);
        int i = 0;
        for (const QVariant &v : values)
            m_query.bindValue(i++, v);
        if (!m_query.exec())
            throw DbError(m_query.lastError().databaseText());
    }

private:
    QSqlQuery m_query;
    int m_columns = 0;
};

struct Truck
{
    QString name;
    QString type;
    QString p1, p2, p3, p4;
    QString driver;
    int emptyWeight; // kilograms
};

struct Order
{
    int customer; // index into the customer list
    int article;  // index into the article list
    int day;      // index into the day list
    int truck;
    int load;        // kilograms
    int invoice = 0; // invoice number, 0 while open
};

struct Invoice
{
    int customer;
    int day;
    std::vector<int> orders; // indexes into the order list
};

QString timeText(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// How busy the yard is on a day: working days full, Thursday half, Friday and the new-year holidays
// nearly closed; the building season in spring and summer; a little growth each year.
double dayWeight(const Day &d, int firstYear)
{
    double w = d.weekday == 5 ? 0.06 : d.weekday == 4 ? 0.55 : 1.0;
    if (d.month == 1 && d.day <= 13)
        w *= 0.12;
    static const double season[13] = {0, 0.8, 1.15, 1.2, 1.2, 1.15, 1.1, 1.0, 0.95, 0.85, 0.7, 0.7, 0.9};
    w *= season[d.month];
    return w * std::pow(1.04, d.year - firstYear);
}

// Prices of an article in an earlier year: about 30 % a year of inflation.
double priceIn(int todayPrice, int year, int lastYear)
{
    return std::round(todayPrice / std::pow(1.3, lastYear - year));
}

QString numberText(qint64 n)
{
    return NumberText::fromDouble(double(n));
}

// Spreads total over slots proportionally to weights, whole numbers that add up to total.
std::vector<int> spread(qint64 total, const std::vector<double> &weights)
{
    double sum = 0;
    for (double w : weights)
        sum += w;
    std::vector<int> counts(weights.size(), 0);
    double running = 0;
    qint64 given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        const qint64 upTo = std::llround(total * (running / sum));
        counts[i] = int(upTo - given);
        given = upTo;
    }
    return counts;
}

} // namespace

QList<Day> days(int firstYear, int lastYear)
{
    QList<Day> result;
    if (lastYear < firstYear)
        return result;
    // By the program's date rule a Solar Hijri year starts on day 80 of Gregorian year + 621.
    QDate g = QDate(firstYear + 621, 1, 1).addDays(79);
    THijriDate date;
    for (;; g = g.addDays(1)) {
        date.CalcHijriDate(g);
        if (date.HijriYear() > lastYear)
            break;
        result.append(
            {date.HijriDate(), date.HijriYear(), date.HijriMonth(), date.HijriDay(), g.dayOfWeek()});
    }
    return result;
}

Summary generate(const Sizes &requested, const std::function<void(const QString &)> &progress)
{
    Sizes sizes = requested;
    sizes.customers = std::max(1, sizes.customers);
    sizes.articles = std::max(1, sizes.articles);
    sizes.costGroups = std::max(1, sizes.costGroups);
    sizes.costs = std::max(1, sizes.costs);
    sizes.orders = std::max(0, sizes.orders);
    sizes.invoices = std::max(0, sizes.invoices);
    sizes.documents = std::max(0, sizes.documents);
    sizes.openDays = std::max(0, sizes.openDays);
    auto say = [&](const QString &text) {
        if (progress)
            progress(text);
    };

    if (Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toLongLong() > 0)
        throw DbError(QStringLiteral("The database already holds orders; generate into a new database."));
    const QList<Day> calendar = days(sizes.firstYear, sizes.lastYear);
    if (calendar.isEmpty())
        throw DbError(QStringLiteral("No days between the first and the last year."));

    Random random(sizes.seed);
    const QString none = QStringLiteral(""); // an empty box is stored as empty text, not as null
    Summary summary;
    summary.firstDate = calendar.first().text;
    summary.lastDate = calendar.last().text;

    // A large page cache keeps the index pages of a million rows in memory while they are built.
    Sql::exec(QStringLiteral("PRAGMA cache_size = -262144"));
    Transaction transaction;

    // Master data: articles, customers, cost groups and costs, one user and the company profile.
    say(QStringLiteral("master data"));
    {
        Inserter articles(QStringLiteral("Articles"));
        for (int a = 0; a < sizes.articles; ++a) {
            const YardWords::Article &w = YardWords::Articles[a % count(YardWords::Articles)];
            QString name = u8(w.name);
            if (a >= count(YardWords::Articles))
                name += QStringLiteral(" %1").arg(a / count(YardWords::Articles) + 1);
            articles.insert({a + 1, name, u8(w.use), u8(w.details), QStringLiteral("کیلوگرم"), w.price});
        }
    }
    {
        Inserter customers(QStringLiteral("Customers"));
        for (int c = 0; c < sizes.customers; ++c) {
            const bool company = random.chance(0.4);
            QString name;
            if (company) {
                name = u8(random.pick(YardWords::CompanyKinds)) + QLatin1Char(' ') +
                       u8(random.pick(YardWords::CompanyNames));
            } else {
                name = u8(random.pick(YardWords::FirstNames)) + QLatin1Char(' ') +
                       u8(random.pick(YardWords::LastNames));
            }
            const YardWords::Place &place = random.pick(YardWords::Places);
            const QString address = u8(random.pick(YardWords::Streets)) + QStringLiteral("، کوچه ") +
                                    u8(random.pick(YardWords::LastNames)) + QStringLiteral("، پلاک ") +
                                    QString::number(random.between(1, 250));
            customers.insert({
                c + 1,
                name,
                company ? random.digits(6) : none,
                company ? random.digits(12) : none,
                random.digits(company ? 11 : 10),
                QStringLiteral("09") + random.digits(9),
                QLatin1String(place.areaCode) + random.digits(8),
                company && random.chance(0.3) ? QLatin1String(place.areaCode) + random.digits(8) : none,
                company && random.chance(0.5) ? QStringLiteral("info%1@example.ir").arg(c + 1) : none,
                u8(place.state),
                u8(place.city),
                random.digits(10),
                address,
                company && random.chance(0.2) ? QStringLiteral("www.example%1.ir").arg(c + 1) : none,
                random.chance(0.1) ? QStringLiteral("مشتری قدیمی") : none,
                QStringLiteral("admin"),
            });
        }
    }
    std::vector<int> costGroupOf(sizes.costs);
    {
        Inserter groups(QStringLiteral("CostsGroup"));
        for (int g = 0; g < sizes.costGroups; ++g) {
            QString name = u8(YardWords::CostGroups[g % count(YardWords::CostGroups)]);
            if (g >= count(YardWords::CostGroups))
                name += QStringLiteral(" %1").arg(g / count(YardWords::CostGroups) + 1);
            groups.insert({g + 1, name});
        }
        Inserter costs(QStringLiteral("Costs"));
        for (int c = 0; c < sizes.costs; ++c) {
            costGroupOf[c] = c % sizes.costGroups;
            QString name = u8(YardWords::CostItems[c % count(YardWords::CostItems)]);
            if (c >= count(YardWords::CostItems))
                name += QStringLiteral(" %1").arg(c / count(YardWords::CostItems) + 1);
            costs.insert({c + 1, name, costGroupOf[c] + 1});
        }
    }
    {
        // A manager account so the program can be signed into: admin / admin.
        char hash[crypto_pwhash_STRBYTES];
        if (sodium_init() < 0 || crypto_pwhash_str(hash, "admin", 5, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            throw DbError(QStringLiteral("Cannot hash the password of the generated user."));
        Inserter users(QStringLiteral("Users"));
        users.insert({1, QStringLiteral("admin"), QStringLiteral("admin@example.ir"), QStringLiteral("مدیر"),
                      QStringLiteral("سیستم"), QString::fromLatin1(hash), QStringLiteral("0"), none,
                      QVariant()});
        Inserter settings(QStringLiteral("Settings"));
        settings.insert({QStringLiteral("شن و ماسه البرز"), QStringLiteral("411111111111"),
                         QStringLiteral("10861234567"), QStringLiteral("البرز"), QStringLiteral("کرج"),
                         QStringLiteral("3187654321"), QStringLiteral("026-32123456"),
                         QStringLiteral("026-32123457"),
                         QStringLiteral("کیلومتر 5 جاده قدیم کرج، جنب پل کلاک"),
                         QStringLiteral("info@example.ir"), QStringLiteral("www.example.ir"),
                         QStringLiteral("با تشکر از خرید شما"), QVariant(), none, QVariant()});
    }

    // Trucks: each customer mostly sends the same few trucks.
    const int truckCount = std::max(10, sizes.customers * 3 / 5);
    std::vector<Truck> trucks;
    trucks.reserve(truckCount);
    for (int t = 0; t < truckCount; ++t) {
        const bool isPublic = random.chance(0.8);
        Truck truck;
        truck.name = u8(random.pick(YardWords::CarNames));
        truck.type = isPublic ? QStringLiteral("عمومی") : QStringLiteral("خصوصی");
        truck.p1 = QString::number(random.between(11, 99));
        truck.p2 =
            isPublic && random.chance(0.6) ? QStringLiteral("ع") : u8(random.pick(YardWords::PlateLetters));
        truck.p3 = QString::number(random.between(111, 999));
        truck.p4 = QString::number(random.between(10, 99));
        truck.driver =
            u8(random.pick(YardWords::FirstNames)) + QLatin1Char(' ') + u8(random.pick(YardWords::LastNames));
        truck.emptyWeight = random.between(700, 1500) * 10;
        trucks.push_back(truck);
    }

    // Customers: a few contractors buy most of the material. Popularity ranks are shuffled over codes.
    std::vector<double> customerWeights(sizes.customers);
    {
        std::vector<int> rank(sizes.customers);
        for (int c = 0; c < sizes.customers; ++c)
            rank[c] = c;
        for (int c = sizes.customers - 1; c > 0; --c)
            std::swap(rank[c], rank[random.below(c + 1)]);
        for (int c = 0; c < sizes.customers; ++c)
            customerWeights[c] = 1.0 / (rank[c] + 30);
    }
    const WeightedPick pickCustomer(customerWeights);
    std::vector<double> articleWeights(sizes.articles);
    for (int a = 0; a < sizes.articles; ++a)
        articleWeights[a] = 1.0 / (a + 2);
    const WeightedPick pickArticle(articleWeights);

    std::vector<QString> sites;
    for (int s = 0; s < 200; ++s) {
        sites.push_back(u8(random.pick(YardWords::SiteKinds)) + QLatin1Char(' ') +
                        u8(random.pick(YardWords::Streets)) + QStringLiteral("، ") +
                        u8(random.pick(YardWords::Places).city));
    }

    // Orders: spread over the days by how busy each day is, numbered in date and time order.
    say(QStringLiteral("orders"));
    std::vector<double> weights;
    weights.reserve(calendar.size());
    for (const Day &d : calendar)
        weights.push_back(dayWeight(d, sizes.firstYear));
    const std::vector<int> perDay = spread(sizes.orders, weights);
    std::vector<Order> orders;
    orders.reserve(sizes.orders);
    for (int d = 0; d < int(calendar.size()); ++d) {
        for (int k = 0; k < perDay[d]; ++k) {
            Order o;
            o.customer = pickCustomer(random);
            o.article = pickArticle(random);
            o.day = d;
            o.truck = random.chance(0.75) ? int((o.customer * 7919u + random.below(3) * 104729u) % truckCount)
                                          : random.below(truckCount);
            o.load = random.between(800, 2600) * 10;
            orders.push_back(o);
        }
    }

    // Invoices: a customer's orders before the open weeks are invoiced in consecutive batches, the
    // number of batches in proportion to the customer's orders (largest quotient first).
    const int cutoffDay = std::max(0, int(calendar.size()) - sizes.openDays);
    std::vector<std::vector<int>> byCustomer(sizes.customers);
    qint64 invoiceable = 0;
    for (int i = 0; i < int(orders.size()); ++i) {
        if (orders[i].day < cutoffDay) {
            byCustomer[orders[i].customer].push_back(i);
            ++invoiceable;
        }
    }
    std::vector<int> invoiced; // customers that get invoices
    for (int c = 0; c < sizes.customers; ++c) {
        if (!byCustomer[c].empty())
            invoiced.push_back(c);
    }
    std::stable_sort(invoiced.begin(), invoiced.end(),
                     [&](int a, int b) { return byCustomer[a].size() > byCustomer[b].size(); });
    const qint64 invoiceTarget = std::min<qint64>(sizes.invoices, invoiceable);
    if (qint64(invoiced.size()) > invoiceTarget)
        invoiced.resize(size_t(invoiceTarget));
    std::vector<int> batches(sizes.customers, 0);
    {
        using Entry = std::pair<double, int>; // quotient, customer
        std::priority_queue<Entry> queue;
        for (int c : invoiced) {
            batches[c] = 1;
            if (byCustomer[c].size() > 1)
                queue.push({double(byCustomer[c].size()) / 2.0, c});
        }
        for (qint64 left = invoiceTarget - qint64(invoiced.size()); left > 0 && !queue.empty(); --left) {
            const int c = queue.top().second;
            queue.pop();
            ++batches[c];
            if (size_t(batches[c]) < byCustomer[c].size())
                queue.push({double(byCustomer[c].size()) / (batches[c] + 1), c});
        }
    }
    std::vector<Invoice> invoices;
    invoices.reserve(size_t(invoiceTarget));
    for (int c : invoiced) {
        const std::vector<int> &list = byCustomer[c];
        const size_t n = list.size();
        const size_t m = size_t(batches[c]);
        for (size_t j = 0; j < m; ++j) {
            Invoice inv;
            inv.customer = c;
            inv.orders.assign(list.begin() + j * n / m, list.begin() + (j + 1) * n / m);
            inv.day = orders[inv.orders.back()].day;
            invoices.push_back(std::move(inv));
        }
    }
    std::stable_sort(invoices.begin(), invoices.end(), [](const Invoice &a, const Invoice &b) {
        return a.day != b.day ? a.day < b.day : a.customer < b.customer;
    });
    for (int i = 0; i < int(invoices.size()); ++i) {
        for (int o : invoices[i].orders)
            orders[o].invoice = i + 1;
    }

    {
        Inserter insert(QStringLiteral("Orders"));
        const QString isTrue = QStringLiteral("TRUE");
        const QString isFalse = QStringLiteral("FALSE");
        std::vector<int> times;
        int next = 0;
        for (int d = 0; d < int(calendar.size()); ++d) {
            // Trucks leave between six in the morning and eight in the evening.
            times.resize(perDay[d]);
            for (int &t : times)
                t = random.between(6 * 3600, 20 * 3600 - 1);
            std::sort(times.begin(), times.end());
            for (int k = 0; k < perDay[d]; ++k, ++next) {
                const Order &o = orders[next];
                const Truck &truck = trucks[o.truck];
                const QString &site =
                    sites[(o.customer * 31 + (random.chance(0.8) ? 0 : random.below(7))) % sites.size()];
                insert.insert({next + 1, calendar[d].text, timeText(times[k]), truck.name, truck.type,
                               truck.p1, truck.p2, truck.p3, truck.p4, truck.driver, o.article + 1,
                               truck.emptyWeight, truck.emptyWeight + o.load, o.customer + 1, site,
                               o.invoice ? isTrue : isFalse,
                               o.invoice ? QVariant(numberText(o.invoice)) : QVariant()});
                if (o.invoice)
                    ++summary.invoicedOrders;
            }
            if (d % 365 == 364)
                say(QStringLiteral("orders up to %1").arg(calendar[d].text));
        }
        summary.orders = next;
    }

    say(QStringLiteral("invoices"));
    {
        Inserter headers(QStringLiteral("InvoiceList"));
        Inserter lines(QStringLiteral("Invoice"));
        const QString mode = QStringLiteral("1");
        for (int i = 0; i < int(invoices.size()); ++i) {
            const Invoice &inv = invoices[i];
            const Day &day = calendar[inv.day];
            std::vector<qint64> loads(sizes.articles, 0);
            for (int o : inv.orders)
                loads[orders[o].article] += orders[o].load;
            const int tax = day.year >= 1403 ? 10 : 9;
            const bool discounted = random.chance(0.15);
            QList<InvoiceMath::LineCells> cells;
            int row = 0;
            for (int a = 0; a < sizes.articles; ++a) {
                if (loads[a] == 0)
                    continue;
                ++row;
                const int price = YardWords::Articles[a % count(YardWords::Articles)].price;
                const double fee = priceIn(price, day.year, sizes.lastYear);
                const double amount = double(loads[a]) * fee;
                const double discount =
                    discounted && row == 1 ? std::round(amount * 0.02 / 10000) * 10000 : 0;
                cells << InvoiceMath::LineCells{double(loads[a]), fee, discount};
                lines.insert({i + 1, row, a + 1, double(loads[a]), fee, discount, mode});
                ++summary.invoiceLines;
            }
            // Stored as the program stores it: the exact payable amount, rounded once.
            const double total =
                double(*InvoiceMath::rials(InvoiceMath::totals(cells, Decimal::whole(tax)).grandTotal));
            headers.insert({i + 1, day.text, tax,
                            random.chance(0.4) ? QStringLiteral("0") : QStringLiteral("1"), QVariant(),
                            random.chance(0.1) ? u8(random.pick(YardWords::InvoiceComments)) : none, total,
                            mode, inv.customer + 1});
        }
        summary.invoices = qint64(invoices.size());
    }

    // Cost documents: on working days, one to four lines each, numbered in date order.
    say(QStringLiteral("cost documents"));
    {
        std::vector<double> docWeights;
        docWeights.reserve(calendar.size());
        for (const Day &d : calendar)
            docWeights.push_back(d.weekday == 5 ? 0.05 : 1.0);
        const std::vector<int> docsPerDay = spread(sizes.documents, docWeights);
        Inserter insert(QStringLiteral("Documents"));
        int docNo = 0;
        int lineId = 0;
        for (int d = 0; d < int(calendar.size()); ++d) {
            const Day &day = calendar[d];
            for (int k = 0; k < docsPerDay[d]; ++k) {
                ++docNo;
                const double roll = random.unit();
                const int lineCount = roll < 0.4 ? 1 : roll < 0.7 ? 2 : roll < 0.9 ? 3 : 4;
                for (int l = 0; l < lineCount; ++l) {
                    const int cost = random.below(sizes.costs);
                    const double base = 200'000.0 * std::exp(random.unit() * 6.0); // 0.2M .. 80M rials today
                    const double price =
                        std::round(base / std::pow(1.3, sizes.lastYear - day.year) / 1000) * 1000;
                    const bool voucher = random.chance(0.75);
                    insert.insert({++lineId, docNo, day.text, costGroupOf[cost] + 1, cost + 1,
                                   QStringLiteral("بابت ") +
                                       u8(YardWords::CostItems[cost % count(YardWords::CostItems)]),
                                   std::max(1000.0, price),
                                   voucher ? random.digits(random.between(4, 7)) : none,
                                   voucher ? day.text : none,
                                   voucher ? u8(random.pick(YardWords::VoucherKinds)) : none});
                }
            }
        }
        summary.documents = docNo;
        summary.documentLines = lineId;
    }

    say(QStringLiteral("commit"));
    transaction.commit();
    Sql::exec(QStringLiteral("PRAGMA cache_size = -2000"));
    return summary;
}

} // namespace Yard
