#include "widgets/report/ListReport.h"

#include "reportlayout/ReportData.h"

#include <QStringList>

#include <algorithm>

namespace ListReport {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString mm(double value)
{
    return QString::number(value, 'f', 2);
}

QString textObject(const QString &name, double x, double y, double w, double h, const QString &attributes,
                   const QString &text)
{
    return QStringLiteral("<text name=\"%1\" x=\"%2\" y=\"%3\" w=\"%4\" h=\"%5\" %6>%7</text>\n")
        .arg(escaped(name), mm(x), mm(y), mm(w), mm(h), attributes, text);
}

// The printed form of a grid column's number format.
QString formatOf(GridColumn::Format format)
{
    switch (format) {
    case GridColumn::Money:
        return QStringLiteral(" format=\"%2.0n\"");
    case GridColumn::Fixed2:
        return QStringLiteral(" format=\"%.2f\"");
    case GridColumn::Grouped:
    case GridColumn::AsStored:
        break;
    }
    return QString();
}

} // namespace

std::shared_ptr<ReportTemplate> listTemplate(const ListExport::Table &table)
{
    // Columns in the grid's proportions; the line number takes a narrow one of its own at the right.
    int gridWidth = 0;
    for (const GridColumn &column : table.columns)
        gridWidth += std::max(column.width, 40);
    const bool landscape = gridWidth > 760;
    const double paperWidth = landscape ? 297 : 210;
    const double width = paperWidth - 20;
    const double lineWidth = 9;
    const double scale = (width - lineWidth) / std::max(gridWidth, 1);

    QString header;
    QString data;
    QString summary;
    double right = width - lineWidth;
    header += textObject(QStringLiteral("hdrLine"), right, 0, lineWidth, 10,
                         QStringLiteral("size=\"8\" bold=\"1\" align=\"center\" fill=\"#d9d9d9\" frame=\"all\" wrap=\"1\""),
                         QStringLiteral("ردیف"));
    data += textObject(QStringLiteral("Line"), right, 0, lineWidth, 6.5,
                       QStringLiteral("size=\"8\" align=\"center\" frame=\"left,right\""), QStringLiteral("[LINE#]"));
    bool anySum = false;
    double labelLeft = right; // the total's caption spans the columns right of the first summed one
    for (const GridColumn &column : table.columns) {
        const double w = std::max(column.width, 40) * scale;
        const double x = right - w;
        const QString value = QStringLiteral("[frxdsReport.\"%1\"]").arg(escaped(column.field));
        header += textObject(QStringLiteral("hdr") + column.field, x, 0, w, 10,
                             QStringLiteral("size=\"8\" bold=\"1\" align=\"center\" fill=\"#d9d9d9\" frame=\"all\" wrap=\"1\""),
                             escaped(column.header));
        const QString align = column.format == GridColumn::AsStored ? QStringLiteral("right") : QStringLiteral("center");
        data += textObject(column.field, x, 0, w, 6.5,
                           QStringLiteral("size=\"8\" align=\"%1\" frame=\"left,right\"%2").arg(align, formatOf(column.format)),
                           value);
        if (column.summed) {
            if (!anySum)
                labelLeft = right;
            anySum = true;
            summary += textObject(QStringLiteral("Sum") + column.field, x, 0, w, 8,
                                  QStringLiteral("size=\"8\" bold=\"1\" align=\"center\" frame=\"all\" format=\"%2.0n\""),
                                  QStringLiteral("[SUM(frxdsReport.\"%1\")]").arg(escaped(column.field)));
        }
        right = x;
    }
    if (anySum)
        summary += textObject(QStringLiteral("TotalCaption"), labelLeft, 0, width - labelLeft, 8,
                              QStringLiteral("size=\"9\" bold=\"1\" align=\"center\" fill=\"#d9d9d9\" frame=\"all\""),
                              QStringLiteral("جمع"));

    const double titleX = 25;
    const double titleW = width - 2 * titleX;
    QString xml = QStringLiteral("<report>\n<page name=\"%1\" paper=\"A4\" orientation=\"%2\" margin=\"10\" "
                                 "font=\"Vazirmatn\" size=\"9\">\n")
                      .arg(PageName, landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml += QStringLiteral("<band type=\"pageHeader\" height=\"30\">\n");
    xml += QStringLiteral("<picture name=\"Logo\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" field=\"frxdsSettings.COMP_Logo\"/>\n");
    xml += textObject(QStringLiteral("CompanyName"), titleX, 0, titleW, 9,
                      QStringLiteral("size=\"15\" bold=\"1\" align=\"center\""),
                      QStringLiteral("[frxdsSettings.\"COMP_Name\"]"));
    xml += textObject(QStringLiteral("ListTitle"), titleX, 9.5, titleW, 7,
                      QStringLiteral("size=\"12\" bold=\"1\" align=\"center\""), escaped(table.title));
    xml += textObject(QStringLiteral("ListNotes"), titleX, 17, titleW, 6, QStringLiteral("size=\"9\" align=\"center\""),
                      escaped(table.notes.join(QStringLiteral("  ،  "))));
    xml += QStringLiteral("<line name=\"TitleRule\" x=\"0\" y=\"26\" w=\"%1\" h=\"0\" style=\"double\" width=\"0.4\"/>\n")
               .arg(mm(width));
    xml += QStringLiteral("</band>\n<band type=\"columnHeader\" height=\"10\">\n") + header;
    xml += QStringLiteral("</band>\n<band type=\"data\" dataset=\"frxdsReport\" height=\"6.5\">\n") + data;
    xml += QStringLiteral("<line name=\"RowRule\" x=\"0\" y=\"6.5\" w=\"%1\" h=\"0\" width=\"0.1\"/>\n").arg(mm(width));
    xml += QStringLiteral("</band>\n<band type=\"summary\" height=\"%1\">\n").arg(anySum ? 10 : 1) + summary;
    xml += QStringLiteral("</band>\n<band type=\"pageFooter\" height=\"9\">\n");
    xml += QStringLiteral("<line name=\"FooterRule\" x=\"0\" y=\"1\" w=\"%1\" h=\"0\" style=\"double\" width=\"0.4\"/>\n")
               .arg(mm(width));
    xml += textObject(QStringLiteral("COMP_TEL"), width - 80, 3, 80, 5, QStringLiteral("size=\"8\""),
                      QStringLiteral("تلفن تماس: [frxdsSettings.\"COMP_TEL\"]"));
    xml += textObject(QStringLiteral("PageNumber"), 0, 3, 40, 5, QStringLiteral("size=\"8\" align=\"left\""),
                      QStringLiteral("صفحه [PAGE#] از [TOTALPAGES#]"));
    xml += QStringLiteral("</band>\n</page>\n</report>\n");

    QString error;
    return ReportTemplate::parse(xml.toUtf8(), table.title, &error);
}

ReportRequest request(const ListExport::Table &table, ReportDataset rows)
{
    ReportRequest request;
    request.pageName = PageName;
    request.title = table.title;
    rows.name = QStringLiteral("frxdsReport");
    request.datasets = {std::move(rows), ReportData::settings()};
    return request;
}

} // namespace ListReport
