#pragma once

#include "data/TaxQueueStore.h"
#include "tax/HttpClient.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Sends the queued packets to the tax office's system at the address of the company profile, one at
// a time, and asks for their answers. A packet is claimed in the database before it goes out, so
// another station leaves it alone and a packet whose sending was cut off (the program killed, the
// line down) is first looked up at the office by its id: it goes out again only when the office
// has not got it. When the office cannot be reached, the next try waits longer each time.
class TaxSender : public QObject
{
    Q_OBJECT
public:
    explicit TaxSender(QObject *parent = nullptr);
    ~TaxSender() override;

    // Looks for work due now; does nothing while a packet is under way.
    void wake();
    bool busy() const { return m_busy; }

    // The program's sender (the first one made), for screens that want it woken; may be null.
    static TaxSender *instance();
    static void nudge();

    // Seconds before try n + 1 after n failed tries: 15, 30, 60, ... at most an hour.
    static int retryDelay(int tries);
    // How long a station holds a packet it took before another may take it.
    static constexpr int LeaseSeconds = 120;
    // How long the office's nonce, and so a session's token, lives.
    static constexpr int TokenSeconds = 20;

Q_SIGNALS:
    void idle();    // nothing is due now
    void changed(); // a packet's status changed

private:
    void step(const TaxQueueEntry &entry);
    void send(const TaxQueueEntry &entry);
    void inquire(const TaxQueueEntry &entry, bool byUid);
    // Opens a session when there is none: a token (the office's nonce signed with the taxpayer's key)
    // and the office's public key; then runs `then`.
    void withSession(const std::function<void()> &then, const TaxQueueEntry &entry);
    void apply(const TaxQueueEntry &entry, const QJsonValue &answer);
    void unreachable(const TaxQueueEntry &entry, const HttpClient::Answer &answer, bool surelyNotTaken);
    void finish();
    void get(const QString &path, const HttpClient::Done &done);
    void post(const QString &path, const QByteArray &json, const HttpClient::Done &done);
    // GET or POST; the client is made at the first exchange.
    void exchange(const QString &path, const QByteArray *json, const HttpClient::Done &done);
    void endSession();
    QString address() const;

    HttpClient *m_http = nullptr; // a child of this sender
    QTimer m_timer;
    bool m_busy = false;
    QByteArray m_token;
    QElapsedTimer m_tokenAge;
    QByteArray m_serverKey;
    QString m_serverKeyId;
    QString m_address;
    QString m_memoryId;
};
