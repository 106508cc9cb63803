#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

// A report template as read from its file (see reports/README.md for the format). Every length is
// in millimetres; x runs from the left edge of the printable area (inside the margins), whatever
// the direction of the text, so a design means the same on screen and on paper.

struct ReportObject
{
    enum Kind
    {
        Text,
        Picture,
        Line,
        Box
    };
    enum LineStyle
    {
        Solid,
        Dash,
        DashDot,
        Double
    };
    enum Side
    {
        NoSide = 0,
        LeftSide = 1,
        RightSide = 2,
        TopSide = 4,
        BottomSide = 8,
        AllSides = 15
    };

    Kind kind = Text;
    QString name;
    QRectF rect; // within its band (or within the printable area for the overlay band)

    // Text: literal text with [expressions], see ReportExpression.h.
    QString text;
    QString fontFamily;
    qreal fontSize = 9; // points
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter; // page sides, never mirrored
    bool rightToLeft = true;
    bool wrap = false;
    QString format; // "%2.0n", "%.0n", "%.2f" or empty

    // Frame and fill, for text objects and boxes.
    int frame = NoSide;
    qreal frameWidth = 0.2;
    QColor fill; // invalid: none

    // Lines run from the rect's top-left to its bottom-right (one of width or height is 0).
    LineStyle lineStyle = Solid;
    qreal lineWidth = 0.3;

    // Pictures: "dataset.column" holding the picture file's bytes.
    QString field;
};

struct ReportBand
{
    enum Kind
    {
        PageHeader,
        ColumnHeader,
        Data,
        Summary,
        PageFooter,
        Overlay
    };
    Kind kind = Data;
    qreal height = 0;
    QString dataset; // data band only
    int copies = 1;  // data band: each row printed this many times in a row
    QList<ReportObject> objects;
};

struct ReportPage
{
    QString name;
    bool visible = false;
    QSizeF paperSize; // as printed, after orientation
    bool landscape = false;
    QMarginsF margins;
    QList<ReportBand> bands;

    const ReportBand *band(ReportBand::Kind kind) const;
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
};

struct ReportTemplate
{
    QString fileName; // without folder, for messages
    QList<ReportPage> pages;

    ReportPage *page(const QString &name);

    // Reads a template file. On failure returns null and puts a Persian sentence naming the file
    // and what is wrong into *error.
    static std::shared_ptr<ReportTemplate> load(const QString &path, QString *error);
    static std::shared_ptr<ReportTemplate> parse(const QByteArray &xml, const QString &fileName,
                                                 QString *error);
};
