// The HTTP client of tax/HttpClient.h over Qt Network.
#include "tax/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

namespace {

class NetworkClient : public QObject, public HttpClient
{
public:
    explicit NetworkClient(QObject *owner) : QObject(owner) {}

    void exchange(const QString &url, const QByteArray &bearer, int timeoutMs, const QByteArray *json,
                  const Done &done) override
    {
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(timeoutMs);
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer);
        QNetworkReply *reply = nullptr;
        if (json) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            reply = m_network.post(request, *json);
        } else {
            reply = m_network.get(request);
        }
        connect(reply, &QNetworkReply::finished, this, [reply, done] {
            reply->deleteLater();
            Answer answer;
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer.failed = reply->error() != QNetworkReply::NoError;
            answer.notReached = reply->error() == QNetworkReply::ConnectionRefusedError ||
                                reply->error() == QNetworkReply::HostNotFoundError;
            answer.body = reply->readAll();
            done(answer);
        });
    }

private:
    QNetworkAccessManager m_network;
};

} // namespace

extern "C" Q_DECL_EXPORT HttpClient *kvNewHttpClient(QObject *owner)
{
    return new NetworkClient(owner);
}
