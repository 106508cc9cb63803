#include "ReportTestSupport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

QString shippedTemplate(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") + name;
}

ReportDocument layOut(const ReportRequest &request)
{
    QString error;
    std::unique_ptr<ReportLayout> layout = ReportLayout::open(request, &error);
    if (!layout)
        qWarning() << error;
    return layout ? layout->run() : ReportDocument();
}

QStringList textsNamed(const ReportDocument &doc, int page, const QString &name)
{
    QStringList texts;
    for (const PlacedItem *item : doc.itemsNamed(page, name))
        texts << item->text;
    return texts;
}

QString commandOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
