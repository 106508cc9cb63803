#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

// The tax sender's line to the office: HTTP through Qt Network, which lives in a module of its own
// (libkvhttp, modules/http) opened at the first exchange, so the program starts without it. The
// module sees only this header: everything here is inline or pure.
class HttpClient
{
public:
    struct Answer
    {
        bool failed = false;     // no answer, or an HTTP error
        bool notReached = false; // refused, or no such host: the request surely went nowhere
        int status = 0;          // the HTTP status, 0 without one
        QByteArray body;
        QString problem; // set only when the line itself could not be opened here
    };
    using Done = std::function<void(const Answer &)>;

    virtual ~HttpClient() = default;

    // A GET, or a POST of `json` when it is not null. `done` runs once, in the owner's thread, unless
    // the owner is gone first. `bearer`, when not empty, goes as the Authorization header's token.
    virtual void exchange(const QString &url, const QByteArray &bearer, int timeoutMs, const QByteArray *json,
                          const Done &done) = 0;

    // A client that lives as long as `owner`; null, with the message to show, when the module cannot
    // be opened.
    static HttpClient *create(QObject *owner, QString *error);
};

// The module's one entry point.
extern "C" {
using KvNewHttpClient = HttpClient *(*)(QObject *owner);
}
