#include "tax/TaxSender.h"

#include "app/DbError.h"
#include "data/SettingsStore.h"
#include "tax/Jose.h"
#include "tax/TaxCredentials.h"
#include "util/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

TaxSender *theSender = nullptr;

const int TransferTimeout = 30000;

QString unreachableText()
{
    return QStringLiteral("سامانه مودیان در دسترس نیست");
}

} // namespace

TaxSender::TaxSender(QObject *parent) : QObject(parent)
{
    if (!theSender)
        theSender = this;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TaxSender::wake);
}

TaxSender::~TaxSender()
{
    if (theSender == this)
        theSender = nullptr;
}

TaxSender *TaxSender::instance()
{
    return theSender;
}

void TaxSender::nudge()
{
    if (theSender)
        QTimer::singleShot(0, theSender, &TaxSender::wake);
}

int TaxSender::retryDelay(int tries)
{
    const int doublings = qBound(0, tries - 1, 8);
    return qMin(15 * (1 << doublings), 3600);
}

QString TaxSender::address() const
{
    QString base = m_address;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

void TaxSender::wake()
{
    if (m_busy)
        return;
    try {
        const QDateTime now = Clock::now();
        std::optional<TaxQueueEntry> due = TaxQueueStore::nextDue(now);
        while (due && !TaxQueueStore::claim(*due, now.addSecs(LeaseSeconds)))
            due = TaxQueueStore::nextDue(now); // another station took it
        if (!due) {
            if (const std::optional<QDateTime> next = TaxQueueStore::nextDueTime())
                m_timer.start(int(qBound(qint64(1000), now.msecsTo(*next) + 500, qint64(3600 * 1000))));
            Q_EMIT idle();
            return;
        }
        const CompanyProfile profile = SettingsStore::load();
        m_address = profile.COMP_TaxAddress.trimmed();
        m_memoryId = profile.COMP_MemoryID.trimmed().toUpper();
        m_busy = true;
        step(*due);
    } catch (const DbError &) {
        // The database is busy or gone for the moment: the packets wait in it for the next look.
        m_busy = false;
        m_timer.start(30 * 1000);
        Q_EMIT idle();
    }
}

void TaxSender::step(const TaxQueueEntry &entry)
{
    if (m_address.isEmpty()) {
        TaxQueueStore::requeue(entry.id, entry.tries + 1, Clock::now().addSecs(retryDelay(entry.tries + 1)),
                               QStringLiteral("نشانی سامانه مودیان تنظیم نشده است"));
        finish();
        return;
    }
    // "sending" was claimed just now from "queued", or was left so by a try that was cut off.
    if (entry.status == TaxQueueStore::Queued)
        send(entry);
    else if (entry.status == TaxQueueStore::Sending)
        inquire(entry, true);
    else
        inquire(entry, false);
}

void TaxSender::exchange(const QString &path, const QByteArray *json, const HttpClient::Done &done)
{
    QString problem;
    if (!m_http)
        m_http = HttpClient::create(this, &problem);
    if (!m_http) {
        HttpClient::Answer answer;
        answer.failed = answer.notReached = true;
        answer.problem = problem;
        QTimer::singleShot(0, this, [done, answer] { done(answer); });
        return;
    }
    m_http->exchange(address() + path, m_token, TransferTimeout, json, done);
}

void TaxSender::get(const QString &path, const HttpClient::Done &done)
{
    exchange(path, nullptr, done);
}

void TaxSender::post(const QString &path, const QByteArray &json, const HttpClient::Done &done)
{
    exchange(path, &json, done);
}

void TaxSender::endSession()
{
    m_token.clear();
    m_serverKey.clear();
}

void TaxSender::withSession(const std::function<void()> &then, const TaxQueueEntry &entry)
{
    // The office's nonce lives for TokenSeconds; a session is renewed well before.
    if (!m_token.isEmpty() && m_tokenAge.elapsed() > TokenSeconds * 1000 / 2)
        endSession();
    if (!m_token.isEmpty() && !m_serverKey.isEmpty()) {
        then();
        return;
    }
    endSession();
    get(QStringLiteral("/nonce?timeToLive=%1").arg(TokenSeconds), [this, then, entry](
                                                                      const HttpClient::Answer &nonceAnswer) {
        try {
            if (nonceAnswer.failed) {
                unreachable(entry, nonceAnswer, true);
                return;
            }
            const QString nonce =
                QJsonDocument::fromJson(nonceAnswer.body).object().value(QStringLiteral("nonce")).toString();
            QString error;
            const std::optional<Jose::Credentials> credentials = TaxCredentials::load(&error);
            const QByteArray token =
                credentials ? Jose::sign(QJsonDocument(QJsonObject{{QStringLiteral("nonce"), nonce},
                                                                   {QStringLiteral("clientId"), m_memoryId}})
                                             .toJson(QJsonDocument::Compact),
                                         *credentials, Clock::now(), &error)
                            : QByteArray();
            if (token.isEmpty()) {
                // Nothing can go out until the manager puts the key right.
                TaxQueueStore::requeue(entry.id, entry.tries + 1,
                                       Clock::now().addSecs(retryDelay(entry.tries + 1)), error);
                finish();
                return;
            }
            m_token = token;
            m_tokenAge.start();
            get(QStringLiteral("/server-information"), [this, then, entry](const HttpClient::Answer &answer) {
                try {
                    const QJsonArray keys = QJsonDocument::fromJson(answer.body)
                                                .object()
                                                .value(QStringLiteral("publicKeys"))
                                                .toArray();
                    if (answer.failed || keys.isEmpty()) {
                        unreachable(entry, answer, true);
                        return;
                    }
                    const QJsonObject key = keys.first().toObject();
                    m_serverKey = key.value(QStringLiteral("key")).toString().toLatin1();
                    m_serverKeyId = key.value(QStringLiteral("id")).toString();
                    then();
                } catch (const DbError &) {
                    finish();
                }
            });
        } catch (const DbError &) {
            finish();
        }
    });
}

void TaxSender::send(const TaxQueueEntry &entry)
{
    withSession(
        [this, entry] {
            QString error;
            const std::optional<Jose::Credentials> credentials = TaxCredentials::load(&error);
            QByteArray jwe;
            if (credentials) {
                const QByteArray jws = Jose::sign(entry.packet.toUtf8(), *credentials, Clock::now(), &error);
                if (!jws.isEmpty())
                    jwe = Jose::encrypt(jws, m_serverKey, m_serverKeyId, &error);
            }
            if (jwe.isEmpty()) {
                // Nothing went out: the packet waits until the manager puts the key right.
                endSession();
                TaxQueueStore::requeue(entry.id, entry.tries + 1,
                                       Clock::now().addSecs(retryDelay(entry.tries + 1)), error);
                finish();
                return;
            }
            const QJsonArray packets{QJsonObject{
                {QStringLiteral("header"), QJsonObject{{QStringLiteral("requestTraceId"), entry.uid},
                                                       {QStringLiteral("fiscalId"), m_memoryId}}},
                {QStringLiteral("payload"), QString::fromLatin1(jwe)}}};
            post(QStringLiteral("/invoice"), QJsonDocument(packets).toJson(QJsonDocument::Compact),
                 [this, entry](const HttpClient::Answer &answer) {
                     try {
                         if (answer.failed || answer.status != 200) {
                             // An HTTP error is the office's own answer that it did not take the packet.
                             unreachable(entry, answer, answer.status >= 400 || answer.notReached);
                             return;
                         }
                         const QJsonObject result = QJsonDocument::fromJson(answer.body)
                                                        .object()
                                                        .value(QStringLiteral("result"))
                                                        .toArray()
                                                        .first()
                                                        .toObject();
                         const QString reference = result.value(QStringLiteral("referenceNumber")).toString();
                         if (reference.isEmpty()) {
                             TaxQueueStore::markAnswered(
                                 entry.id, false, result.value(QStringLiteral("errorDetail")).toString());
                         } else {
                             // The answer is asked for at once; a packet still being checked is asked again
                             // later.
                             TaxQueueStore::markSent(entry.id, reference, Clock::now());
                         }
                         finish();
                     } catch (const DbError &) {
                         finish();
                     }
                 });
        },
        entry);
}

void TaxSender::inquire(const TaxQueueEntry &entry, bool byUid)
{
    QUrlQuery query;
    if (byUid) {
        query.addQueryItem(QStringLiteral("uidList"), entry.uid);
        query.addQueryItem(QStringLiteral("fiscalId"), m_memoryId);
    } else {
        query.addQueryItem(QStringLiteral("referenceIds"), entry.reference);
    }
    const QString path =
        (byUid ? QStringLiteral("/inquiry-by-uid?") : QStringLiteral("/inquiry-by-reference-id?")) +
        query.toString(QUrl::FullyEncoded);
    withSession(
        [this, entry, byUid, path] {
            get(path, [this, entry, byUid](const HttpClient::Answer &answer) {
                try {
                    if (answer.failed) {
                        unreachable(entry, answer, false);
                        return;
                    }
                    const QJsonArray found = QJsonDocument::fromJson(answer.body).array();
                    if (found.isEmpty() && byUid) {
                        // The office never got the packet whose sending was cut off: it goes out now, once.
                        send(entry);
                        return;
                    }
                    apply(entry, found.isEmpty() ? QJsonValue() : found.first());
                } catch (const DbError &) {
                    finish();
                }
            });
        },
        entry);
}

void TaxSender::apply(const TaxQueueEntry &entry, const QJsonValue &answer)
{
    const QJsonObject a = answer.toObject();
    const QString status = a.value(QStringLiteral("status")).toString();
    const QString reference = a.value(QStringLiteral("referenceNumber")).toString(entry.reference);
    if (status == QLatin1String("SUCCESS")) {
        TaxQueueStore::markAnswered(entry.id, true, QString());
    } else if (status == QLatin1String("FAILED")) {
        QStringList reasons;
        const QJsonArray errors =
            a.value(QStringLiteral("data")).toObject().value(QStringLiteral("error")).toArray();
        for (const QJsonValue &e : errors)
            reasons << e.toObject().value(QStringLiteral("message")).toString();
        TaxQueueStore::markAnswered(entry.id, false, reasons.join(QStringLiteral("؛ ")));
    } else if (status == QLatin1String("TIMEOUT")) {
        // Not registered: the manager decides whether it goes again.
        TaxQueueStore::markAnswered(entry.id, false,
                                    QStringLiteral("زمان بررسی بسته در سامانه به پایان رسید"));
    } else {
        // Still being checked at the office: asked again later.
        TaxQueueStore::markSent(entry.id, reference, Clock::now().addSecs(retryDelay(entry.tries + 1)));
        TaxQueueStore::retryLater(entry.id, entry.tries + 1,
                                  Clock::now().addSecs(retryDelay(entry.tries + 1)), QString());
    }
    finish();
}

void TaxSender::unreachable(const TaxQueueEntry &entry, const HttpClient::Answer &answer, bool surelyNotTaken)
{
    endSession();
    const int tries = entry.tries + 1;
    const QDateTime next = Clock::now().addSecs(retryDelay(tries));
    const int status = answer.status;
    const QString reason = !answer.problem.isEmpty() ? answer.problem
                           : status >= 400 ? QStringLiteral("%1 (HTTP %2)").arg(unreachableText()).arg(status)
                                           : unreachableText();
    if (surelyNotTaken && entry.status != TaxQueueStore::Sent)
        TaxQueueStore::requeue(entry.id, tries, next, reason);
    else
        TaxQueueStore::retryLater(entry.id, tries, next, reason);
    finish();
}

void TaxSender::finish()
{
    m_busy = false;
    Q_EMIT changed();
    QTimer::singleShot(0, this, &TaxSender::wake);
}
