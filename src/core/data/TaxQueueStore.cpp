#include "data/TaxQueueStore.h"

#include "app/Access.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "app/TableRecord.h"
#include "data/InvoiceStore.h"
#include "data/SettingsStore.h"
#include "tax/TaxId.h"
#include "tax/TaxPacket.h"
#include "util/Clock.h"
#include "util/Decimal.h"
#include "util/HijriDate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUuid>

const QString TaxQueueStore::Queued = QStringLiteral("queued");
const QString TaxQueueStore::Sending = QStringLiteral("sending");
const QString TaxQueueStore::Sent = QStringLiteral("sent");
const QString TaxQueueStore::Accepted = QStringLiteral("accepted");
const QString TaxQueueStore::Refused = QStringLiteral("refused");
const QString TaxQueueStore::Withdrawn = QStringLiteral("withdrawn");

namespace {

const QString Columns =
    QStringLiteral("TQ_ID, TQ_ILST_Index, TQ_Subject, TQ_TaxID, TQ_RefTaxID, TQ_Packet, TQ_Status, "
                   "TQ_Reason, TQ_Reference, TQ_Uid, TQ_Tries, TQ_NextTry");

QString stamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

TaxQueueEntry entryOf(const QVariantList &row)
{
    TaxQueueEntry e;
    e.id = qint64(row.at(0).toDouble());
    e.invoice = qint64(row.at(1).toDouble());
    e.subject = row.at(2).toString().toInt();
    e.taxId = row.at(3).toString();
    e.referenceTaxId = row.at(4).toString();
    e.packet = row.at(5).toString();
    e.status = row.at(6).toString();
    e.reason = row.at(7).toString();
    e.reference = row.at(8).toString();
    e.uid = row.at(9).toString();
    e.tries = int(row.at(10).toDouble());
    e.nextTry = row.at(11).toString();
    return e;
}

QList<TaxQueueEntry> entriesOf(const RowSet &rows)
{
    QList<TaxQueueEntry> entries;
    for (const QVariantList &row : rows.rows)
        entries << entryOf(row);
    return entries;
}

// The invoice as it is stored, as the tax office is to read it; nullopt when it is not stored.
std::optional<TaxPacket::Invoice> readInvoice(qint64 number, const CompanyProfile &profile)
{
    const RowSet header = Sql::rows(
        QStringLiteral(
            "SELECT InvoiceList.ILST_Date, InvoiceList.ILST_TaxPrecent, InvoiceList.ILST_SellMode, "
            "Customers.CUST_ECO_Code, Customers.CUST_MeliCode, Customers.CUST_BuyerKind "
            "FROM InvoiceList LEFT JOIN Customers ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID "
            "WHERE InvoiceList.ILST_Index = ? AND InvoiceList.ILST_Mode = ?"),
        {double(number), InvoiceMode});
    if (header.isEmpty())
        return std::nullopt;
    const QVariantList &h = header.rows.first();
    TaxPacket::Invoice invoice;
    invoice.issuedMs = TaxPacket::issueTime(TaxId::fromHijri(h.at(0).toString()));
    invoice.number = QString::number(number);
    invoice.vatPercent = Decimal::fromDouble(h.at(1).toDouble()).value_or(Decimal());
    invoice.credit = h.at(2).toString().trimmed() == QLatin1String("1");
    invoice.sellerEconomicCode = profile.COMP_EcoNo.trimmed();
    invoice.buyerEconomicCode = h.at(3).toString().trimmed();
    invoice.buyerNationalId = h.at(4).toString().trimmed();
    invoice.buyerKind = h.at(5).toString().trimmed().toInt();

    const RowSet lines = Sql::rows(
        QStringLiteral(
            "SELECT Invoice.Inv_QTY, Invoice.Inv_Fee, Invoice.Inv_Discount, Articles.ARTC_Name, "
            "Articles.ARTC_TaxServiceID, Articles.ARTC_TaxUnit "
            "FROM Invoice LEFT JOIN Articles ON Invoice.Inv_ArticleCode = Articles.ARTC_Code "
            "WHERE Invoice.Inv_ILST_Index = ? AND Invoice.Inv_ILST_Mode = ? ORDER BY Invoice.Inv_Row"),
        {double(number), InvoiceMode});
    for (const QVariantList &l : lines.rows) {
        TaxPacket::Line line;
        line.quantity = Decimal::fromValue(l.at(0)).value_or(Decimal());
        line.fee = Decimal::fromValue(l.at(1)).value_or(Decimal());
        line.discount = Decimal::fromValue(l.at(2)).value_or(Decimal());
        line.name = l.at(3).toString().trimmed();
        line.serviceId = l.at(4).toString().trimmed();
        line.unitCode = l.at(5).toString().trimmed();
        invoice.lines << line;
    }
    return invoice;
}

QJsonObject parse(const QString &packet)
{
    return QJsonDocument::fromJson(packet.toUtf8()).object();
}
QString text(const QJsonObject &packet)
{
    return QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact));
}

// The day of the tax ID: the invoice's date in Iran.
qint64 dayOf(const QJsonObject &packet)
{
    const qint64 issued =
        qint64(packet.value(QStringLiteral("header")).toObject().value(QStringLiteral("indatim")).toDouble());
    return TaxId::dayNumber(QDateTime::fromMSecsSinceEpoch(issued, QTimeZone(3 * 3600 + 30 * 60)).date())
        .value_or(0);
}

// Gives the packet its tax ID (with the entry's number as serial), subject and reference.
QJsonObject stamped(QJsonObject packet, const QString &taxId, int subject, const QString &referenceTaxId)
{
    QJsonObject header = packet.value(QStringLiteral("header")).toObject();
    header.insert(QStringLiteral("taxid"), taxId);
    header.insert(QStringLiteral("ins"), subject);
    if (subject == 1)
        header.remove(QStringLiteral("irtaxid"));
    else
        header.insert(QStringLiteral("irtaxid"), referenceTaxId);
    packet.insert(QStringLiteral("header"), header);
    return packet;
}

// Two versions of an invoice that tell the tax office the same.
bool sameFigures(const QJsonObject &a, const QJsonObject &b)
{
    return stamped(a, QString(), 1, QString()) == stamped(b, QString(), 1, QString());
}

void insert(qint64 number, int subject, const QString &referenceTaxId, const QJsonObject &packet,
            const QString &memoryId)
{
    const qint64 id = Sql::nextNumber(QStringLiteral("TaxQueue"), QStringLiteral("TQ_ID"));
    const QString taxId = TaxId::make(memoryId, dayOf(packet), id).value_or(QString());
    const QString now = stamp(Clock::now());
    TableRecord::insert(
        QStringLiteral("TaxQueue"),
        {QStringLiteral("TQ_ID"), QStringLiteral("TQ_ILST_Index"), QStringLiteral("TQ_Subject"),
         QStringLiteral("TQ_TaxID"), QStringLiteral("TQ_RefTaxID"), QStringLiteral("TQ_Packet"),
         QStringLiteral("TQ_Status"), QStringLiteral("TQ_Reason"), QStringLiteral("TQ_Reference"),
         QStringLiteral("TQ_Uid"), QStringLiteral("TQ_Tries"), QStringLiteral("TQ_NextTry"),
         QStringLiteral("TQ_Created")},
        {double(id), double(number), QString::number(subject), taxId, referenceTaxId,
         text(stamped(packet, taxId, subject, referenceTaxId)), TaxQueueStore::Queued, QString(), QString(),
         QUuid::createUuid().toString(QUuid::WithoutBraces), 0.0, now, now});
}

void setStatus(qint64 id, const QString &status)
{
    Sql::exec(QStringLiteral("UPDATE TaxQueue SET TQ_Status = ? WHERE TQ_ID = ?"), {status, double(id)});
}

// What the office has of an invoice: the packet still waiting, and the version it holds (or is
// being given), both since the last cancellation that went out.
struct InvoiceState
{
    std::optional<TaxQueueEntry> waiting;
    std::optional<TaxQueueEntry> registered;
};

InvoiceState stateOf(qint64 number)
{
    const QList<TaxQueueEntry> entries = entriesOf(Sql::rows(
        QStringLiteral("SELECT ") + Columns +
            QStringLiteral(" FROM TaxQueue WHERE TQ_ILST_Index = ? AND TQ_Status <> ? ORDER BY TQ_ID"),
        {double(number), TaxQueueStore::Withdrawn}));
    InvoiceState state;
    for (const TaxQueueEntry &e : entries) {
        const bool underWay = e.status == TaxQueueStore::Sending || e.status == TaxQueueStore::Sent ||
                              e.status == TaxQueueStore::Accepted;
        if (e.subject == 3 && e.status != TaxQueueStore::Refused) {
            // A cancellation ends the invoice (and stays, even while waiting): a later invoice of the
            // same number is a new one.
            state = InvoiceState();
            continue;
        }
        if (e.status == TaxQueueStore::Queued)
            state.waiting = e;
        else if (underWay)
            state.registered = e;
    }
    return state;
}

QString memoryIdIfEnabled()
{
    const CompanyProfile profile = SettingsStore::load();
    if (!TaxId::isMemoryId(profile.COMP_MemoryID.trimmed()) || profile.COMP_EcoNo.trimmed().isEmpty())
        return QString();
    return profile.COMP_MemoryID.trimmed().toUpper();
}

} // namespace

bool TaxQueueStore::enabled()
{
    return !memoryIdIfEnabled().isEmpty();
}

void TaxQueueStore::invoiceSaved(qint64 number)
{
    const QString memoryId = memoryIdIfEnabled();
    if (memoryId.isEmpty())
        return;
    const std::optional<TaxPacket::Invoice> invoice = readInvoice(number, SettingsStore::load());
    if (!invoice)
        return;
    const QJsonObject packet = TaxPacket::json(*invoice);
    const InvoiceState state = stateOf(number);
    if (state.waiting) {
        // Not out yet: the new version takes its place (a waiting correction stays a correction).
        setStatus(state.waiting->id, Withdrawn);
    }
    if (state.registered) {
        if (sameFigures(parse(state.registered->packet), packet))
            return;
        insert(number, 2, state.registered->taxId, packet, memoryId);
        return;
    }
    insert(number, 1, QString(), packet, memoryId);
}

void TaxQueueStore::invoiceDeleted(qint64 number)
{
    const QString memoryId = memoryIdIfEnabled();
    const InvoiceState state = stateOf(number);
    if (state.waiting)
        setStatus(state.waiting->id, Withdrawn);
    if (state.registered && !memoryId.isEmpty())
        insert(number, 3, state.registered->taxId, parse(state.registered->packet), memoryId);
}

std::optional<TaxQueueEntry> TaxQueueStore::nextDue(const QDateTime &now)
{
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT ") + Columns +
            QStringLiteral(" FROM TaxQueue q WHERE q.TQ_Status IN (?, ?, ?) AND q.TQ_NextTry <= ? "
                           "AND NOT EXISTS (SELECT 1 FROM TaxQueue p WHERE p.TQ_ILST_Index = q.TQ_ILST_Index "
                           "AND p.TQ_ID < q.TQ_ID AND p.TQ_Status IN (?, ?, ?)) ORDER BY q.TQ_ID LIMIT 1"),
        {Queued, Sending, Sent, stamp(now), Queued, Sending, Sent});
    if (rows.isEmpty())
        return std::nullopt;
    return entryOf(rows.rows.first());
}

std::optional<QDateTime> TaxQueueStore::nextDueTime()
{
    const QVariant next =
        Sql::scalar(QStringLiteral("SELECT MIN(TQ_NextTry) FROM TaxQueue WHERE TQ_Status IN (?, ?, ?)"),
                    {Queued, Sending, Sent});
    if (next.isNull())
        return std::nullopt;
    QDateTime at = QDateTime::fromString(next.toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    at.setTimeZone(QTimeZone::utc());
    return at;
}

bool TaxQueueStore::claim(const TaxQueueEntry &entry, const QDateTime &until)
{
    const QString status = entry.status == Queued ? Sending : entry.status;
    QSqlQuery query = Sql::exec(QStringLiteral("UPDATE TaxQueue SET TQ_Status = ?, TQ_NextTry = ? "
                                               "WHERE TQ_ID = ? AND TQ_Status = ? AND TQ_NextTry = ?"),
                                {status, stamp(until), double(entry.id), entry.status, entry.nextTry});
    return query.numRowsAffected() == 1;
}

void TaxQueueStore::requeue(qint64 id, int tries, const QDateTime &at, const QString &reason)
{
    Sql::exec(QStringLiteral("UPDATE TaxQueue SET TQ_Status = ?, TQ_Tries = ?, TQ_NextTry = ?, TQ_Reason = ? "
                             "WHERE TQ_ID = ?"),
              {Queued, double(tries), stamp(at), reason, double(id)});
}

void TaxQueueStore::markSent(qint64 id, const QString &reference, const QDateTime &inquireAt)
{
    Sql::exec(
        QStringLiteral("UPDATE TaxQueue SET TQ_Status = ?, TQ_Reference = ?, TQ_Reason = ?, TQ_NextTry = ? "
                       "WHERE TQ_ID = ?"),
        {Sent, reference, QString(), stamp(inquireAt), double(id)});
}

void TaxQueueStore::markAnswered(qint64 id, bool accepted, const QString &reason)
{
    Sql::exec(QStringLiteral("UPDATE TaxQueue SET TQ_Status = ?, TQ_Reason = ? WHERE TQ_ID = ?"),
              {accepted ? Accepted : Refused, reason, double(id)});
}

void TaxQueueStore::retryLater(qint64 id, int tries, const QDateTime &at, const QString &reason)
{
    Sql::exec(
        QStringLiteral("UPDATE TaxQueue SET TQ_Tries = ?, TQ_NextTry = ?, TQ_Reason = ? WHERE TQ_ID = ?"),
        {double(tries), stamp(at), reason, double(id)});
}

std::optional<TaxQueueEntry> TaxQueueStore::entry(qint64 id)
{
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM TaxQueue WHERE TQ_ID = ?"), {double(id)});
    if (rows.isEmpty())
        return std::nullopt;
    return entryOf(rows.rows.first());
}

StoreResult TaxQueueStore::sendAgain(qint64 id)
{
    if (!Access::isManager(CurrentUserRoll)) {
        StoreResult refused = StoreResult::refuse(StoreResult::NotAllowed, QStringLiteral("TQ_ID"));
        refused.detail = QStringLiteral("ارسال دوباره به سامانه مودیان فقط برای مدیران سیستم ممکن است.");
        return refused;
    }
    const std::optional<TaxQueueEntry> e = entry(id);
    if (!e)
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("TQ_ID"));
    const QVariant latest = Sql::scalar(
        QStringLiteral("SELECT MAX(TQ_ID) FROM TaxQueue WHERE TQ_ILST_Index = ? AND TQ_Status <> ?"),
        {double(e->invoice), Withdrawn});
    // Only a packet the office does not hold, and that no later packet of its invoice replaced.
    if ((e->status != Queued && e->status != Refused) || qint64(latest.toDouble()) != e->id)
        return StoreResult::refuse(StoreResult::InUse, QStringLiteral("TQ_ID"));
    Transaction transaction;
    QString packet = e->packet;
    if (e->subject != 3) {
        // The invoice as it is now (its customer's or articles' codes may have been put right).
        if (const std::optional<TaxPacket::Invoice> invoice = readInvoice(e->invoice, SettingsStore::load()))
            packet = text(stamped(TaxPacket::json(*invoice), e->taxId, e->subject, e->referenceTaxId));
    }
    // A new packet id: the office answers for the old one with its refusal.
    Sql::exec(
        QStringLiteral("UPDATE TaxQueue SET TQ_Status = ?, TQ_Packet = ?, TQ_Reason = ?, TQ_Reference = ?, "
                       "TQ_Uid = ?, TQ_Tries = ?, TQ_NextTry = ? WHERE TQ_ID = ?"),
        {Queued, packet, QString(), QString(), QUuid::createUuid().toString(QUuid::WithoutBraces), 0.0,
         stamp(Clock::now()), double(id)});
    transaction.commit();
    return StoreResult::done();
}

RowSet TaxQueueStore::list()
{
    const RowSet stored =
        Sql::rows(QStringLiteral("SELECT TQ_ID, TQ_ILST_Index, TQ_Subject, TQ_TaxID, TQ_Status, "
                                 "TQ_Reason, TQ_Tries, TQ_NextTry FROM TaxQueue ORDER BY TQ_ID DESC"));
    RowSet rows;
    rows.columns = {QStringLiteral("TQ_ID"),     QStringLiteral("TQ_ILST_Index"), QStringLiteral("Subject"),
                    QStringLiteral("TQ_TaxID"),  QStringLiteral("Status"),        QStringLiteral("TQ_Tries"),
                    QStringLiteral("TQ_NextTry")};
    for (const QVariantList &r : stored.rows) {
        const int subject = r.at(2).toString().toInt();
        const QString subjectText = subject == 3   ? QStringLiteral("ابطال")
                                    : subject == 2 ? QStringLiteral("اصلاحی")
                                                   : QStringLiteral("اصلی");
        const QString status = r.at(4).toString();
        const QString statusWords =
            status == Withdrawn ? QStringLiteral("جایگزین شد") : statusText(status, r.at(5).toString());
        // When it goes next, in the clerk's calendar and clock; nothing once the office has answered.
        QString nextTry;
        if (status == Queued || status == Sending || status == Sent) {
            QDateTime at = QDateTime::fromString(r.at(7).toString(), Qt::ISODate);
            at.setTimeZone(QTimeZone::utc());
            if (at.isValid()) {
                const QDateTime local = at.toLocalTime();
                nextTry = THijriDate::DateText(local.date()) + QLatin1Char(' ') +
                          local.time().toString(QStringLiteral("HH:mm:ss"));
            }
        }
        rows.rows << QVariantList{r.at(0), r.at(1), subjectText, r.at(3), statusWords, r.at(6), nextTry};
    }
    return rows;
}

QString TaxQueueStore::statusText(const QString &status, const QString &reason)
{
    if (status == Queued || status == Sending)
        return reason.isEmpty() ? QStringLiteral("در صف") : QStringLiteral("در صف (%1)").arg(reason);
    if (status == Sent)
        return QStringLiteral("ارسال شده");
    if (status == Accepted)
        return QStringLiteral("پذیرفته شد");
    if (status == Refused)
        return QStringLiteral("رد شد: ") + reason;
    return QStringLiteral("ارسال نشده");
}

namespace {

QString lastPacketExpression(const QString &column)
{
    if (!Sql::db().tables().contains(QStringLiteral("TaxQueue"), Qt::CaseInsensitive))
        return QStringLiteral("NULL");
    return QStringLiteral("(SELECT q.%1 FROM TaxQueue q WHERE q.TQ_ILST_Index = InvoiceList.ILST_Index "
                          "AND InvoiceList.ILST_Mode = '1' AND q.TQ_Status <> 'withdrawn' "
                          "ORDER BY q.TQ_ID DESC LIMIT 1)")
        .arg(column);
}

} // namespace

QString TaxQueueStore::lastStatusExpression()
{
    return lastPacketExpression(QStringLiteral("TQ_Status"));
}

QString TaxQueueStore::lastReasonExpression()
{
    return lastPacketExpression(QStringLiteral("TQ_Reason"));
}
