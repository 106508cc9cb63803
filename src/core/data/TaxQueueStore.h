#pragma once

#include "app/RowSet.h"
#include "util/StoreResult.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One packet on its way to the tax office.
struct TaxQueueEntry
{
    qint64 id = 0;      // TQ_ID, also the serial in the packet's tax ID
    qint64 invoice = 0; // ILST_Index
    int subject = 1;    // 1 original, 2 correction, 3 cancellation
    QString taxId;
    QString referenceTaxId; // the invoice a correction or cancellation is about
    QString packet;         // the invoice's JSON, as it goes out (before signing)
    QString status;         // see TaxQueueStore's status names
    QString reason;         // the tax office's reasons for a refusal, or why the last try failed
    QString reference;      // the tax office's reference number of a sent packet
    QString uid;            // the packet's own id, the same at every try
    int tries = 0;
    QString nextTry; // TQ_NextTry as stored
};

// Every statement on the TaxQueue table. A packet goes through "queued" (not yet out), "sending"
// (handed to the network: whether it arrived is not known until the office is asked), "sent" (the
// office took it and gave a reference) to "accepted" or "refused"; "withdrawn" is a queued packet
// that an edit or delete replaced before it went out.
class TaxQueueStore
{
public:
    static const QString Queued, Sending, Sent, Accepted, Refused, Withdrawn;

    // True when the company profile has a memory ID and an economic code: saved invoices go out.
    static bool enabled();

    // Called inside the invoice's save, after its rows are written: queues the original, a
    // correction of the version the office has (when the figures changed), or replaces a packet
    // still waiting.
    static void invoiceSaved(qint64 number);
    // Called inside the invoice's delete, before its rows go: withdraws a packet still waiting and
    // queues a cancellation of the version the office has.
    static void invoiceDeleted(qint64 number);

    // The first packet due at `now` whose invoice has no earlier packet still under way.
    static std::optional<TaxQueueEntry> nextDue(const QDateTime &now);
    // When the next packet under way falls due; nullopt when none is under way.
    static std::optional<QDateTime> nextDueTime();

    // Takes the entry for this station until `until` (it goes to "sending" when it was queued): false
    // when another station took it or changed it since it was read.
    static bool claim(const TaxQueueEntry &entry, const QDateTime &until);
    // A packet the office surely did not get (it refused the connection or answered with an error
    // before taking it): queued again for a later try.
    static void requeue(qint64 id, int tries, const QDateTime &at, const QString &reason);
    static void markSent(qint64 id, const QString &reference, const QDateTime &inquireAt);
    static void markAnswered(qint64 id, bool accepted, const QString &reason);
    // A try that failed: the status stays, the reason says why, the next try waits.
    static void retryLater(qint64 id, int tries, const QDateTime &at, const QString &reason);

    // The manager's "send again": a refused or waiting packet is queued again now, rebuilt from the
    // invoice as it is stored (a refused original keeps its tax ID). NotAllowed unless the user is a
    // manager, NotFound for an unknown id, InUse for a packet the office holds or is answering.
    static StoreResult sendAgain(qint64 id);

    // The queue for the manager's screen, newest first: TQ_ID, TQ_ILST_Index, Subject (in words),
    // TQ_TaxID, Status (in words, with the reason), TQ_Tries, TQ_NextTry.
    static RowSet list();

    // An invoice's state for the invoice list: "ارسال نشده", "در صف", "ارسال شده", "پذیرفته شد", or
    // "رد شد: " and the reasons.
    static QString statusText(const QString &status, const QString &reason);
    // The SQL expressions, over InvoiceList, of the last packet's status and reason (for list queries);
    // NULL on a database without the queue (a file that could not be written since the queue came).
    static QString lastStatusExpression();
    static QString lastReasonExpression();

    static std::optional<TaxQueueEntry> entry(qint64 id);
};
