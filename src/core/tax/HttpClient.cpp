#include "tax/HttpClient.h"

#include "app/RuntimeLibrary.h"

HttpClient *HttpClient::create(QObject *owner, QString *error)
{
    auto make = reinterpret_cast<KvNewHttpClient>(RuntimeLibrary::moduleEntry(
        QStringLiteral("http"), "kvNewHttpClient", QStringLiteral("بخش ارتباط با سامانه مودیان"), error));
    return make ? make(owner) : nullptr;
}
