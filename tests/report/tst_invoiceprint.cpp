/*
 * Drives the printing of sales invoices, invoice lists, cost documents and cost lists, both
 * through their report requests and through the screens that issue them. It then checks the
 * laid-out text, the page breaks, the paper sizes and the exported spreadsheet. Each test starts
 * in a fresh program folder made in init, with the four shipped templates copied in and the same
 * master data inserted by insertYard; the helpers below add invoices and document lines on top of
 * that. Layouts are inspected by field name through textsNamed and textNamed. Prints started from
 * screens are captured by scripting DialogService and TkvMessageBox, whose scripts are cleared
 * before and after every test.
 */
#include "ReportTestSupport.h"
#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "data/InvoiceStore.h"
#include "documents/DocumentPrinting.h"
#include "invoices/InvoiceExport.h"
#include "invoices/InvoicePrinting.h"
#include "invoices/frmInvoices.h"
#include "masterdata/List.h"
#include "masterdata/ListKinds.h"
#include "reportlayout/ReportLayout.h"
#include "util/AmountToWords.h"
#include "widgets/look/AppFonts.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridExport.h"
#include "widgets/frames/DialogService.h"
#include "shell/ScreenTable.h"
#include "widgets/look/kvButton.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/report/ReportPainter.h"
#include "widgets/report/ReportPreview.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The sales invoice, the invoice list, the cost document and the cost list printouts, and the
// invoice list's spreadsheet.
namespace {

// init copies each of these four template names from the shipped set into the program folder
// before every test; a failed copy fails the test setup.
const QStringList Templates = {InvoicePrinting::InvoiceTemplate, InvoicePrinting::ListTemplate,
                               DocumentPrinting::DocumentTemplate, DocumentPrinting::CostsTemplate};

// Builds a small logo in memory for the profile's logo column: a 120 by 120 transparent image with
// a filled circle and a triangle drawn over it, encoded as PNG bytes.
QByteArray pngLogo()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so it is destroyed, ending the painting, before the
        // image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE2, 0x00, 0x1A));
        p.drawEllipse(4, 4, 112, 112);
        p.setBrush(QColor(0xF0, 0xC0, 0x60));
        p.drawPolygon(QPolygon({QPoint(20, 90), QPoint(60, 30), QPoint(100, 90)}));
    }
    // The buffer writes straight into bytes, so after save the array holds the whole PNG file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The yard: its profile, customers 1 and 2, articles 1 and 2, cost groups 1 and 2 with costs 10, 11
// and 20.
void insertYard()
{
    // The profile row is inserted with the logo bound as a parameter, because binary data cannot
    // be written into the statement text.
    Sql::exec(
        QStringLiteral(
            "INSERT INTO Settings (COMP_Name, COMP_EcoNo, COMP_MeliCode, COMP_State, COMP_City, COMP_Post, "
            "COMP_TEL, COMP_FAX, COMP_EMAIL, COMP_URL, COMP_Address, COMP_Description, COMP_Logo) VALUES "
            "('شرکت شن و ماسه البرز کوه', '411155556666', '10103456789', 'البرز', 'کرج', '3198765432', "
            "'026-34456789', '026-34456790', 'info@alborzsand.ir', 'www.alborzsand.ir', "
            "'کیلومتر ۱۲ جاده ماهدشت، روبروی پمپ بنزین', 'بار پس از توزین تحویل می شود.', ?)"),
        {pngLogo()});
    // Customer 2 has only a name and its first phone, and the telephone and list tests rely on its
    // other columns being NULL. Article 1 is priced 1000 and article 2 is priced 500; the example
    // invoice's fees repeat these prices.
    const char *statements[] = {
        "INSERT INTO Customers (CUST_ID, CUST_Name, CUST_ECO_Code, CUST_MeliCode, CUST_State, CUST_City, "
        "CUST_ZIP, CUST_Address, CUST_Phone1, CUST_Phone2, CUST_FAX) VALUES "
        "(1, 'شرکت ساختمانی پارس بتن نوین', '411122223333', '10101234567', 'تهران', 'شهریار', '3351234567', "
        "'خیابان ولیعصر، کوچه سوم، پلاک ۱۲', '021-66554433', '0912-1234567', '021-66554434'), "
        "(2, 'علی محمدی', NULL, NULL, NULL, NULL, NULL, NULL, '0935-7654321', NULL, NULL)",
        "INSERT INTO Articles (ARTC_Code, ARTC_Name, ARTC_Scale, ARTC_Price) VALUES "
        "(1, 'ماسه شسته', 'تن', 1000), (2, 'شن نخودی', 'تن', 500)",
        "INSERT INTO CostsGroup (CSTG_ID, CSTG_Description) VALUES (1, 'ماشین آلات'), (2, 'اداری')",
        "INSERT INTO Costs (COST_ID, COST_Name, COST_CSTG_ID) VALUES (10, 'گازوئیل', 1), (11, 'لاستیک', 1), "
        "(20, 'لوازم التحریر', 2)",
    };
    // The remaining inserts run together in one transaction that is committed once they have all
    // run.
    Transaction transaction;
    for (const char *sql : statements)
        Sql::exec(QString::fromUtf8(sql));
    transaction.commit();
}

// Inserts an invoice header and then its lines in the order given. The tax is always 9 percent and
// the mode is '1' for both the header and the lines. The stored total is taken as given and not
// computed from the lines, so callers pass the figure the lines produce, for example 1090 for one
// line of 1000 plus 9 percent.
void addInvoice(int number, const QString &date, int customer, const QString &sellMode, double total,
                const QList<QVariantList> &lines = {}, const QString &comment = QString())
{
    Sql::exec(
        QStringLiteral(
            "INSERT INTO InvoiceList (ILST_Index, ILST_Date, ILST_TaxPrecent, ILST_SellMode, "
            "ILST_Comment, ILST_TotalPrice, ILST_Mode, ILST_CUST_Code) VALUES (?, ?, 9, ?, ?, ?, '1', ?)"),
        {number, date, sellMode, comment, total, customer});
    // Lines are numbered from 1 in the order given, and linesAndTotalsOnPages checks that these
    // numbers come out in the same order across pages.
    int row = 1;
    // Each entry must hold at least four values, since indexes 0 to 3 are read with at().
    for (const QVariantList &line : lines) // article, quantity, fee, discount
        Sql::exec(
            QStringLiteral("INSERT INTO Invoice (Inv_ILST_Index, Inv_Row, Inv_ArticleCode, Inv_QTY, Inv_Fee, "
                           "Inv_Discount, Inv_ILST_Mode) VALUES (?, ?, ?, ?, ?, ?, '1')"),
            {number, row++, line.at(0), line.at(1), line.at(2), line.at(3)});
}

// The invoice of the example: 2 x 1000 less 100 and 1 x 500, VAT 9.
void addExampleInvoice(int number, const QString &sellMode)
{
    addInvoice(number, QStringLiteral("1403/02/15"), 1, sellMode, 2616, {{1, 2, 1000, 100}, {2, 1, 500, 0}},
               QStringLiteral("تحویل در محل کارگاه"));
}

// Inserts one line of a cost document, and several lines may share a document number. The external
// cost number, date and description are fixed for every line, which is where the 8812 token
// checked in pdfSmoke comes from.
void addDocumentLine(int id, int number, const QString &date, int group, int cost, double price,
                     const QString &description)
{
    Sql::exec(
        QStringLiteral("INSERT INTO Documents (DOC_ID, DOC_No, DOC_Date, DOC_CSTG_ID, DOC_COST_ID, "
                       "DOC_Description, DOC_Price, DOC_ECost_No, DOC_ECost_Date, DOC_EDoc_Description) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, '8812', '1403/03/01', 'فاکتور فروشنده')"),
        {id, number, date, group, cost, description, price});
}

QString textNamed(const ReportDocument &doc, const QString &name)
{
    for (int page = 0; page < doc.pageCount(); ++page) {
        const QStringList texts = textsNamed(doc, page, name);
        if (!texts.isEmpty())
            return texts.first();
    }
    return QStringLiteral("<none>");
}

// Builds the expected amount in words: the AmountToWords result for the digits, trimmed of
// surrounding spaces, followed by a space and the unit word, as the PriceText and
// TotalCreditorText fields are compared against it.
QString words(const char *digits)
{
    return AmountToWords(QLatin1String(digits)).trimmed() + QStringLiteral(" ریال");
}

// One part of the workbook (a zip file).
QString workbookPart(const QString &file, const QString &part)
{
    // unzip -p writes the named member to standard output, so the XML is read as text without
    // unpacking it to disk; this needs the unzip program on the path.
    return commandOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
}

} // namespace

// Each test function gets its own program folder, held in m_folder, made in init and dropped in
// cleanup, so no data carries over between tests or between data rows.
class TestInvoicePrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        // The whole run fails at once if the application fonts cannot be loaded.
        QVERIFY(LoadAppFonts());
        Screens::registerAll(); // as the program does: the list screen prints through it
    }

    void init()
    {
        // A new folder and connection are made for every test, and the templates are copied only
        // after the folder exists; QFile::copy needs the target folder and refuses to overwrite an
        // existing file.
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        for (const QString &name : Templates)
            QVERIFY(QFile::copy(shippedTemplate(name), AppPath + name));
        insertYard();
        // Scripts are cleared here and again in cleanup, so answers or recorded previews from one
        // test never reach the next.
        DialogService::clearScript();
        TkvMessageBox::clearScript();
    }
    void cleanup()
    {
        DialogService::clearScript();
        TkvMessageBox::clearScript();
        // The folder is released only after the scripts are cleared.
        m_folder.reset();
    }

    // The example invoice: line amounts, the total row, the payable amount in words and the tick of
    // its payment terms; seller and buyer from the profile and the customer.
    void invoiceExample_data()
    {
        // Each row gives the stored sell mode and what the cash and credit boxes should print: "0"
        // ticks cash, "1" ticks credit, and an empty mode ticks neither.
        QTest::addColumn<QString>("sellMode");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("credit");
        QTest::newRow("cash") << "0" << InvoicePrinting::Tick << "";
        QTest::newRow("non-cash") << "1"
                                  << "" << InvoicePrinting::Tick;
        QTest::newRow("unknown") << ""
                                 << ""
                                 << "";
    }
    void invoiceExample()
    {
        QFETCH(QString, sellMode);
        QFETCH(QString, cash);
        QFETCH(QString, credit);
        addExampleInvoice(7, sellMode);
        const ReportDocument doc = layOut(InvoicePrinting::invoiceRequest(QStringLiteral("7")));
        // The whole example fits on one landscape A4 page, 297 by 210 millimetres.
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.paperSize(0), QSizeF(297, 210));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("ARTC_Name")),
                 QStringList({QStringLiteral("ماسه شسته"), QStringLiteral("شن نخودی")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("LineTotal")),
                 QStringList({QStringLiteral("2,000"), QStringLiteral("500")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("AfterDiscount")),
                 QStringList({QStringLiteral("1,900"), QStringLiteral("500")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("Tax")),
                 QStringList({QStringLiteral("171"), QStringLiteral("45")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("GrandTotal")),
                 QStringList({QStringLiteral("2,071"), QStringLiteral("545")}));
        // The totals are looked up with textNamed over all pages, so they would be found even on a
        // later page than the lines. They sum to 2,500, 100, 2,400, 216 and 2,616.
        const QStringList totals = {
            textNamed(doc, QStringLiteral("SumLineTotal")), textNamed(doc, QStringLiteral("SumDiscount")),
            textNamed(doc, QStringLiteral("SumAfterDiscount")), textNamed(doc, QStringLiteral("SumTax")),
            textNamed(doc, QStringLiteral("SumGrandTotal"))};
        QCOMPARE(totals, QStringList({QStringLiteral("2,500"), QStringLiteral("100"), QStringLiteral("2,400"),
                                      QStringLiteral("216"), QStringLiteral("2,616")}));
        QCOMPARE(textNamed(doc, QStringLiteral("PriceText")), words("2616"));
        QCOMPARE(textNamed(doc, QStringLiteral("SellModeCash")), cash);
        QCOMPARE(textNamed(doc, QStringLiteral("SellModeCredit")), credit);
        QCOMPARE(textNamed(doc, QStringLiteral("ILST_Index")), QStringLiteral("7"));
        QCOMPARE(textNamed(doc, QStringLiteral("ILST_Date")), QStringLiteral("1403/02/15"));
        QCOMPARE(textNamed(doc, QStringLiteral("SellerName")), QStringLiteral("شرکت شن و ماسه البرز کوه"));
        QCOMPARE(textNamed(doc, QStringLiteral("BuyerName")), QStringLiteral("شرکت ساختمانی پارس بتن نوین"));
        // Buyer phones join phone 1, the fax and phone 2 with " - " in that order, which differs
        // from the order the list screen uses.
        QCOMPARE(textNamed(doc, QStringLiteral("BuyerPhones")),
                 QStringLiteral("021-66554433 - 021-66554434 - 0912-1234567"));
        QCOMPARE(textNamed(doc, QStringLiteral("SellerPhones")), QStringLiteral("026-34456789 - 026-34456790"));
        QCOMPARE(textNamed(doc, QStringLiteral("ILST_Comment")), QStringLiteral("تحویل در محل کارگاه"));
        QCOMPARE(textNamed(doc, QStringLiteral("COMP_Description")),
                 QStringLiteral("بار پس از توزین تحویل می شود."));
    }

    // Numbers the customer or the profile lack leave no dash behind.
    void missingTelephonesLeaveNoDashes()
    {
        // With the profile's telephone NULL only its fax remains, and customer 2 has only its
        // first phone, so each field must print one number and no separator.
        Sql::exec(QStringLiteral("UPDATE Settings SET COMP_TEL = NULL"));
        addInvoice(8, QStringLiteral("1403/02/16"), 2, QStringLiteral("0"), 1090, {{1, 1, 1000, 0}}, QString());
        const ReportDocument doc = layOut(InvoicePrinting::invoiceRequest(QStringLiteral("8")));
        QCOMPARE(textNamed(doc, QStringLiteral("BuyerPhones")), QStringLiteral("0935-7654321"));
        QCOMPARE(textNamed(doc, QStringLiteral("SellerPhones")), QStringLiteral("026-34456790"));
    }

    // Up to twelve lines the invoice and its totals, words and signatures share one A4 page; a
    // longer one never leaves the totals alone at the top of a page: its last lines go with them.
    void linesAndTotalsOnPages_data()
    {
        // A row gives the line count and the expected page count. A count of -1 marks cases where
        // the page total is not fixed, and only the line order and the totals are checked.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        for (const int lines : {1, 6, 12})
            QTest::addRow("%d lines", lines) << lines << 1;
        for (const int lines : {13, 16, 30, 45})
            QTest::addRow("%d lines", lines) << lines << -1;
    }
    void linesAndTotalsOnPages()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        QList<QVariantList> rows;
        // Lines alternate between articles 1 and 2, each 1 x 1000 with no discount, so the stored
        // total is 1090 per line: 1000 plus 9 percent.
        for (int i = 0; i < lines; ++i)
            rows << QVariantList{1 + i % 2, 1, 1000, 0};
        addInvoice(20, QStringLiteral("1403/02/16"), 1, QStringLiteral("0"), 1090.0 * lines, rows);
        const ReportDocument doc = layOut(InvoicePrinting::invoiceRequest(QStringLiteral("20")));
        if (pages > 0)
            QCOMPARE(doc.pageCount(), pages);
        QStringList printed;
        // Every page must carry at least one line, which catches a page holding only the totals.
        // Joined together, the row numbers must run from 1 to lines with no gaps or repeats.
        for (int page = 0; page < doc.pageCount(); ++page) {
            const QStringList numbers = textsNamed(doc, page, QStringLiteral("Inv_Row"));
            QVERIFY2(!numbers.isEmpty(), qPrintable(QStringLiteral("page %1 has no lines").arg(page + 1)));
            printed << numbers;
        }
        QStringList expected;
        for (int i = 1; i <= lines; ++i)
            expected << QString::number(i);
        QCOMPARE(printed, expected);
        const int last = doc.pageCount() - 1;
        // Exactly one grand total appears, and it is on the last page.
        QCOMPARE(textsNamed(doc, last, QStringLiteral("SumGrandTotal")).size(), 1);
        // Nothing drawn below the page's printable area.
        const PlacedPage page = doc.page(last);
        // The bound of 205 has a thousandth added to allow for floating-point rounding of item
        // positions.
        for (const PlacedItem &item : page.items)
            QVERIFY2(item.rect.bottom() <= 205.001, qPrintable(item.text));
        // To look at them: KV_PRINT_FOLDER=/tmp/prints build/tests/test_report_invoiceprint linesAndTotalsOnPages
        const QString folder = qEnvironmentVariable("KV_PRINT_FOLDER");
        // PDFs are written only when the variable is set, and a failed write then fails the test.
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(ReportPainter::writePdf(folder + QStringLiteral("/invoice-%1-lines.pdf").arg(lines), doc, nullptr));
        }
    }

    // An invoice without lines prints 0 and "صفر ریال"; a line whose article is gone prints with its
    // code and counts; a number that names no invoice is reported and nothing is shown.
    void unusualInvoices()
    {
        // Invoice 8 has no lines and a stored total of 0.
        addInvoice(8, QStringLiteral("1403/02/16"), 2, QStringLiteral("0"), 0);
        ReportDocument doc = layOut(InvoicePrinting::invoiceRequest(QStringLiteral("8")));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(textNamed(doc, QStringLiteral("SumGrandTotal")), QStringLiteral("0"));
        QCOMPARE(textNamed(doc, QStringLiteral("PriceText")), QStringLiteral("صفر ریال"));
        QCOMPARE(textNamed(doc, QStringLiteral("BuyerName")), QStringLiteral("علی محمدی"));

        // Article 99 is not in Articles, yet the line still prints its code, and 1 x 1000 plus 9
        // percent gives 1,090.
        addInvoice(9, QStringLiteral("1403/02/16"), 2, QStringLiteral("1"), 1090, {{99, 1, 1000, 0}});
        doc = layOut(InvoicePrinting::invoiceRequest(QStringLiteral("9")));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("Inv_ArticleCode")), QStringList{QStringLiteral("99")});
        QCOMPARE(textNamed(doc, QStringLiteral("SumGrandTotal")), QStringLiteral("1,090"));
        QCOMPARE(textNamed(doc, QStringLiteral("PriceText")), words("1090"));

        // The message-box answer is scripted and DialogService is switched to scripted mode before
        // printing. This way the not-found message is answered and recorded, and any preview would
        // be recorded instead of shown. Invoice 404 does not exist, so one message naming it and
        // no preview are expected.
        TkvMessageBox::scriptAnswers({true});
        DialogService::setScripted(true);
        InvoicePrinting::printInvoice(QStringLiteral("404"), nullptr);
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QVERIFY(TkvMessageBox::scriptedUses().first().message.contains(QStringLiteral("404")));
        QVERIFY(DialogService::previews().isEmpty());
    }

    // The invoice list screen prints the invoices it shows under a period, their sum in the footer,
    // and the selected invoice.
    void invoiceListScreenPrints()
    {
        // Invoices 7 and 8 fall inside the filter period, invoice 9 falls after it and invoice 10
        // is in the previous year, so the grid shows two rows.
        addExampleInvoice(7, QStringLiteral("0"));
        addInvoice(8, QStringLiteral("1403/05/01"), 2, QStringLiteral("1"), 1200000);
        addInvoice(9, QStringLiteral("1403/06/20"), 1, QStringLiteral("1"), 350500);
        addInvoice(10, QStringLiteral("1402/12/29"), 1, QStringLiteral("0"), 99);
        TfrmInvoices screen;
        screen.ApplyInvoiceFilter(PeriodFilter::SelectedDate, QStringLiteral("1403/01/01"),
                                  QStringLiteral("1403/05/31"));
        QCOMPARE(screen.grid()->rowCount(), 2);
        // Row 0 is invoice 8, which the single-invoice print at the end must pick up; the list
        // shows 8 before 7.
        screen.grid()->selectRow(0);
        DialogService::setScripted(true);
        screen.findChild<TkvButton *>(QStringLiteral("btnInvoiceListPrint"))->click();
        QCOMPARE(DialogService::previews().size(), 1);
        const ReportDocument &list = DialogService::lastPreview();
        QCOMPARE(list.pageName, QStringLiteral("pgInvoiceList"));
        QCOMPARE(textsNamed(list, 0, QStringLiteral("ILST_Index")),
                 QStringList({QStringLiteral("8"), QStringLiteral("7")}));
        QCOMPARE(textsNamed(list, 0, QStringLiteral("Line")),
                 QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        // List phones join phone 1, phone 2 and then the fax, an order that differs from the
        // invoice's.
        QCOMPARE(textsNamed(list, 0, QStringLiteral("Phones")),
                 QStringList({QStringLiteral("0935-7654321"),
                              QStringLiteral("021-66554433 - 0912-1234567 - 021-66554434")}));
        // The footer sum is 1,200,000 + 2,616 = 1,202,616.
        QCOMPARE(textsNamed(list, 0, QStringLiteral("SumTotalPrice")),
                 QStringList{QStringLiteral("1,202,616")});

        // The second print adds to the recorded previews, so the count reaches 2 and lastPreview
        // is the single invoice.
        screen.findChild<TkvButton *>(QStringLiteral("btnInvoicePrint"))->click();
        QCOMPARE(DialogService::previews().size(), 2);
        QCOMPARE(DialogService::lastPreview().pageName, QStringLiteral("pgInvoice"));
        QCOMPARE(textNamed(DialogService::lastPreview(), QStringLiteral("ILST_Index")), QStringLiteral("8"));
    }

    // The exported workbook read back: always the same file beside the program, a right-to-left sheet
    // headed by the list's title and period, the header row without the hidden customer number, one
    // row per listed invoice, amounts as numbers with separators and their sum; then opened.
    void exportedWorkbook()
    {
        addExampleInvoice(7, QStringLiteral("0"));
        addInvoice(8, QStringLiteral("1403/05/01"), 2, QStringLiteral("1"), 1200000);
        // Invoice 9 is dated 1402 and falls outside the 1403 period, which leaves invoices 8 and
        // 7.
        addInvoice(9, QStringLiteral("1402/06/20"), 1, QStringLiteral("1"), 350500);
        TfrmInvoices screen;
        screen.ApplyInvoiceFilter(PeriodFilter::SelectedDate, QStringLiteral("1403/01/01"),
                                  QStringLiteral("1403/12/29"));
        screen.grid()->selectRow(0);
        DialogService::setScripted(true);
        screen.findChild<TkvButton *>(QStringLiteral("btnExportExcel"))->click();
        // The export finishes asynchronously, and QTRY_VERIFY keeps processing events until
        // GridExport is idle; only then is the file complete.
        QTRY_VERIFY(!GridExport::isBusy());
        const QString file = AppPath + InvoiceExport::FileName;
        // In scripted mode, opening with the system is only recorded, so the list holds exactly
        // the written file, and no error message is shown.
        QCOMPARE(DialogService::openedWithSystem(), QStringList{file});
        QVERIFY(TkvMessageBox::scriptedUses().isEmpty());

        const QString sheet = workbookPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(sheet.contains(QStringLiteral("rightToLeft=\"1\"")), qPrintable(sheet));
        // The title, the period, the header, two invoices and their sum.
        QCOMPARE(sheet.count(QStringLiteral("<row ")), 6);
        QVERIFY(sheet.contains(QStringLiteral("1403/01/01 تا 1403/12/29")));
        // The seven listed columns and the tax office's state: the customer number is left out.
        QVERIFY(sheet.contains(QStringLiteral("r=\"H4\"")));
        // Header cells sit on row 4: a cell at H4 and none at I4 means eight columns, A to H,
        // which matches the eight col entries checked below.
        QVERIFY(!sheet.contains(QStringLiteral("r=\"I4\"")));
        // The amount column holds numbers (no string type), with the separators' format.
        const QRegularExpression amount(QStringLiteral("<c r=\"G5\" s=\"(\\d+)\"><v>1200000</v></c>"));
        // Invoice 8 comes first on row 5 with 1200000 in column G. The captured style index must
        // also format invoice 7's 2616 on row 6, and the sum 1202616 sits on row 7, so the six row
        // elements end at row number 7.
        const QRegularExpressionMatch match = amount.match(sheet);
        QVERIFY2(match.hasMatch(), qPrintable(sheet));
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"G6\" s=\"") + match.captured(1) +
                               QStringLiteral("\"><v>2616</v></c>")));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"G7\" s=\"\\d+\"><v>1202616</v></c>"))));
        QCOMPARE(sheet.count(QStringLiteral("<col ")), 8);
        const QString styles = workbookPart(file, QStringLiteral("xl/styles.xml"));
        // The separators' number format and the font name must both appear in the styles part.
        QVERIFY(styles.contains(QStringLiteral("formatCode=\"#,###,##0\"")));
        QVERIFY(styles.contains(QStringLiteral("Vazirmatn")));
        // The header titles, a date and a customer name from the rows, and the title and value of
        // the tax-system column must all appear as text.
        for (const char *text :
             {"شماره فاکتور", "تاریخ", "نام مشتری", "مبلغ کل", "1403/05/01", "علی محمدی", "سامانه مودیان", "ارسال نشده"})
            QVERIFY2(sheet.contains(QString::fromUtf8(text)), text);
        // The title of the hidden customer-number column must not be written.
        QVERIFY(!sheet.contains(QStringLiteral("شماره مشتری")));
        // The sheet name must appear in the workbook part.
        QVERIFY(workbookPart(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("فاکتورها")));

        // A file that cannot be written: a message, the old file left alone, nothing opened.
        DialogService::clearScript();
        // clearScript also drops the scripted mode and the recorded opening, so scripted mode is
        // turned on again before the second export.
        DialogService::setScripted(true);
        // The old file is removed first so that a folder can take its path.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file)); // a folder of that name cannot be replaced by the file
        // The expected error message is answered in advance.
        TkvMessageBox::scriptAnswers({true});
        screen.findChild<TkvButton *>(QStringLiteral("btnExportExcel"))->click();
        QTRY_VERIFY(!GridExport::isBusy());
        // Exactly one message must appear, and it must name the file.
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QVERIFY(TkvMessageBox::scriptedUses().first().message.contains(InvoiceExport::FileName));
        QVERIFY(DialogService::openedWithSystem().isEmpty());
        QVERIFY(QFileInfo(file).isDir());
        // No hidden file whose name starts with .kvxls may be left in the program folder after the
        // failed write.
        QCOMPARE(QDir(AppPath).entryList({QStringLiteral(".kvxls*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The document: every line with its cost and group, the total and its words; a line whose cost
    // is gone prints with its codes and counts; an unknown number is reported.
    void costDocument()
    {
        addDocumentLine(1, 5, QStringLiteral("1403/03/02"), 1, 10, 1000000, QStringLiteral("گازوئیل لودر"));
        addDocumentLine(2, 5, QStringLiteral("1403/03/02"), 2, 20, 250000, QStringLiteral("کاغذ"));
        addDocumentLine(3, 6, QStringLiteral("1403/03/05"), 1, 11, 700000, QStringLiteral("لاستیک"));
        ReportDocument doc = layOut(DocumentPrinting::documentRequest(QStringLiteral("5")));
        // Cost documents print on portrait A4, 210 by 297.
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.paperSize(0), QSizeF(210, 297));
        QCOMPARE(textNamed(doc, QStringLiteral("DOC_No")), QStringLiteral("5"));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("COST_Name")),
                 QStringList({QStringLiteral("گازوئیل"), QStringLiteral("لوازم التحریر")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("DOC_Price")),
                 QStringList({QStringLiteral("1,000,000"), QStringLiteral("250,000")}));
        // The total is 1,000,000 + 250,000 = 1,250,000.
        QCOMPARE(textNamed(doc, QStringLiteral("SumPrice")), QStringLiteral("1,250,000"));
        QCOMPARE(textNamed(doc, QStringLiteral("TotalCreditorText")), words("1250000"));

        // Group 7 and cost 77 exist in neither table, yet the line still prints both codes and
        // adds 5,000, giving 1,255,000.
        addDocumentLine(4, 5, QStringLiteral("1403/03/02"), 7, 77, 5000, QStringLiteral("هزینه حذف شده"));
        doc = layOut(DocumentPrinting::documentRequest(QStringLiteral("5")));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("DOC_COST_ID")),
                 QStringList({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("77")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("DOC_CSTG_ID")),
                 QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7")}));
        QCOMPARE(textNamed(doc, QStringLiteral("SumPrice")), QStringLiteral("1,255,000"));
        QCOMPARE(textNamed(doc, QStringLiteral("TotalCreditorText")), words("1255000"));

        TkvMessageBox::scriptAnswers({true});
        DialogService::setScripted(true);
        // printDocument takes the parent first and the number second, the reverse of printInvoice.
        DocumentPrinting::printDocument(nullptr, QStringLiteral("404"));
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QVERIFY(TkvMessageBox::scriptedUses().first().message.contains(QStringLiteral("404")));
        QVERIFY(DialogService::previews().isEmpty());
    }

    // The list screen prints its cost's documents only, and its customer's invoices.
    void listScreenReports()
    {
        addDocumentLine(1, 5, QStringLiteral("1403/03/02"), 1, 10, 1000000, QStringLiteral("گازوئیل لودر"));
        addDocumentLine(2, 5, QStringLiteral("1403/03/02"), 2, 20, 250000, QStringLiteral("کاغذ"));
        addDocumentLine(3, 6, QStringLiteral("1403/03/05"), 1, 10, 300000, QStringLiteral("گازوئیل"));
        addExampleInvoice(7, QStringLiteral("0"));
        addInvoice(8, QStringLiteral("1403/05/01"), 2, QStringLiteral("1"), 1200000);
        DialogService::setScripted(true);

        // PickKind and the selected code are global values, and they are set before the TList is
        // constructed.
        PickKind = Pick::CostDocuments;
        SelectedCostID = QStringLiteral("10");
        {
            // Each TList lives in its own block, so it is destroyed before its preview is
            // inspected and before the next kind is set.
            TList list;
            list.findChild<TkvButton *>(QStringLiteral("btnPrint"))->click();
        }
        QCOMPARE(DialogService::previews().size(), 1);
        // The preview is copied rather than bound by reference, because doc is reassigned for the
        // second print.
        ReportDocument doc = DialogService::lastPreview();
        QCOMPARE(doc.pageName, QStringLiteral("pgCostsList"));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("DOC_No")),
                 QStringList({QStringLiteral("5"), QStringLiteral("6")}));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("COST_Name")),
                 QStringList({QStringLiteral("گازوئیل"), QStringLiteral("گازوئیل")}));
        QCOMPARE(textNamed(doc, QStringLiteral("SumPrice")), QStringLiteral("1,300,000"));
        QCOMPARE(textNamed(doc, QStringLiteral("SelectedCost")),
                 QStringLiteral("لیست اسناد هزینه « گازوئیل »"));

        PickKind = Pick::CustomerInvoices;
        // Customer 2 owns only invoice 8, so the list holds one row and its footer sum is
        // 1,200,000.
        SelectedCustomerCode = QStringLiteral("2");
        {
            TList list;
            list.findChild<TkvButton *>(QStringLiteral("btnPrint"))->click();
        }
        QCOMPARE(DialogService::previews().size(), 2);
        doc = DialogService::lastPreview();
        QCOMPARE(doc.pageName, QStringLiteral("pgInvoiceList"));
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("ILST_Index")), QStringList{QStringLiteral("8")});
        QCOMPARE(textsNamed(doc, 0, QStringLiteral("SumTotalPrice")),
                 QStringList{QStringLiteral("1,200,000")});
    }

    // The real output of the four templates: paper, page count and the text that extracts reliably.
    void pdfSmoke()
    {
        // The test is skipped when pdfinfo is missing; pdftotext is also used but has no check of
        // its own.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils is not installed");
        addExampleInvoice(7, QStringLiteral("0"));
        // Invoices 8 to 69 alternate between customers 2 and 1, with totals of 1000 times their
        // number. Invoice 69's 69,000 must therefore appear, and the 63 invoices in all are
        // expected to fill two list pages.
        for (int n = 8; n < 70; ++n)
            addInvoice(n, QStringLiteral("1403/04/10"), 1 + n % 2, QStringLiteral("1"), 1000 * n);
        addDocumentLine(1, 5, QStringLiteral("1403/03/02"), 1, 10, 1000000, QStringLiteral("گازوئیل لودر"));
        addDocumentLine(2, 5, QStringLiteral("1403/03/02"), 2, 20, 250000, QStringLiteral("کاغذ"));
        // Each case pairs a request with the page count and the paper line pdfinfo should report,
        // and with the strings pdftotext must find.
        struct Case
        {
            QString name;
            ReportRequest request;
            QString pages;
            QString paper;
            QStringList tokens;
        };
        // The invoice is landscape, 842 x 595 points, while the other three reports are portrait.
        const QList<Case> cases = {
            {QStringLiteral("invoice"),
             InvoicePrinting::invoiceRequest(QStringLiteral("7")),
             QStringLiteral("1"),
             QStringLiteral("842 x 595 pts (A4)"),
             {QStringLiteral("2,616"), QStringLiteral("2,400"), QStringLiteral("1403/02/15"),
              QStringLiteral("026-34456789")}},
            {QStringLiteral("list"),
             InvoicePrinting::listRequest(InvoiceStore::list(
                 {PeriodFilter::All, QString(), QString(), {1403, QStringLiteral("1403/04/10")}})),
             QStringLiteral("2"),
             QStringLiteral("595 x 842 pts (A4)"),
             {QStringLiteral("69,000"), QStringLiteral("www.alborzsand.ir")}},
            {QStringLiteral("document"),
             DocumentPrinting::documentRequest(QStringLiteral("5")),
             QStringLiteral("1"),
             QStringLiteral("595 x 842 pts (A4)"),
             {QStringLiteral("1,250,000"), QStringLiteral("1403/03/02"), QStringLiteral("8812")}},
            {QStringLiteral("costs"),
             DocumentPrinting::costsRequest({QString(), QString(), QString(), QStringLiteral("10")}),
             QStringLiteral("1"),
             QStringLiteral("595 x 842 pts (A4)"),
             {QStringLiteral("1,000,000"), QStringLiteral("info@alborzsand.ir")}},
        };
        for (const Case &c : cases) {
            const ReportDocument doc = layOut(c.request);
            const QString pdf = AppPath + c.name + QStringLiteral(".pdf");
            QString error;
            QVERIFY2(ReportPainter::writePdf(pdf, doc, &error), qPrintable(error));
            const QString info = commandOutput(QStringLiteral("pdfinfo"), {pdf});
            // The page count is matched up to the line end, so "1" cannot match a larger count
            // that begins with 1.
            QVERIFY2(
                info.contains(QRegularExpression(QStringLiteral("Pages:\\s+") + c.pages + QLatin1Char('\n'))),
                qPrintable(c.name + info));
            QVERIFY2(info.contains(c.paper), qPrintable(c.name + info));
            const QString text = commandOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            for (const QString &token : c.tokens)
                QVERIFY2(text.contains(token), qPrintable(c.name + QLatin1Char(' ') + token));
        }
    }

    // To look at the printouts: the invoice list screen and the list screen in a real window print
    // through the real preview, which stays up KV_GALLERY_SECONDS, and export PDFs and the workbook
    // into KV_PRINT_FOLDER:
    //   Xvfb :99 -screen 0 1600x1000x24 &
    //   DISPLAY=:99 KV_PRINT_FOLDER=/tmp/prints KV_GALLERY_SECONDS=4 build/tests/test_report_invoiceprint
    //   lookAtPrints
    void lookAtPrints()
    {
        const QString folder = qEnvironmentVariable("KV_PRINT_FOLDER");
        // The test runs only when the output folder is set.
        if (folder.isEmpty())
            QSKIP("set KV_PRINT_FOLDER to print the invoice, the lists and the document to PDF there");
        QDir().mkpath(folder);
        addExampleInvoice(7, QStringLiteral("0"));
        // Invoices 8 to 59 are spread over days 01 to 28 of the month and alternate customers and
        // sell modes. Their totals are 1000 times the square of their number, which gives wide
        // amounts; invoice 59, for example, totals 3,481,000.
        for (int n = 8; n < 60; ++n)
            addInvoice(n, QStringLiteral("1403/04/%1").arg(1 + n % 28, 2, 10, QLatin1Char('0')), 1 + n % 2,
                       QString::number(n % 2), 1000 * n * n);
        addDocumentLine(1, 5, QStringLiteral("1403/03/02"), 1, 10, 1000000, QStringLiteral("گازوئیل لودر"));
        addDocumentLine(2, 5, QStringLiteral("1403/03/02"), 2, 20, 250000, QStringLiteral("کاغذ"));
        addDocumentLine(3, 6, QStringLiteral("1403/03/09"), 1, 10, 1850000,
                        QStringLiteral("گازوئیل بیل مکانیکی"));
        // The wait is at least one second, even when the variable is missing or 0.
        const int seconds = qMax(1, qEnvironmentVariableIntValue("KV_GALLERY_SECONDS"));
        // For a given file name, exportTo builds the handler that runs when the preview window
        // comes up. The handler waits, scripts the next file name, exports the PDF, clears the
        // script again and closes the preview.
        auto exportTo = [folder, seconds](const QString &name) {
            return [folder, seconds, name](QWidget *widget) {
                auto *preview = qobject_cast<ReportPreview *>(widget);
                QTest::qWait(seconds * 1000); // time for a screenshot of the preview
                DialogService::setNextFileName(folder + QLatin1Char('/') + name);
                preview->exportPdf();
                DialogService::clearScript();
                preview->reject();
            };
        };
        TfrmInvoices screen;
        screen.resize(1400, 800);
        screen.show();
        // Invoice 7 is selected by its number, so the single-invoice print shows the example.
        screen.grid()->selectValue(QStringLiteral("ILST_Index"), 7.0);
        {
            // Each handler lives in its own block. seen() confirms that a window with that object
            // name came up and was handled while the click ran.
            ModalHandler handler(QStringLiteral("frmReportPreview"), exportTo(QStringLiteral("invoice.pdf")));
            screen.findChild<TkvButton *>(QStringLiteral("btnInvoicePrint"))->click();
            QVERIFY(handler.seen());
        }
        {
            ModalHandler handler(QStringLiteral("frmReportPreview"),
                                 exportTo(QStringLiteral("invoicelist.pdf")));
            screen.findChild<TkvButton *>(QStringLiteral("btnInvoiceListPrint"))->click();
            QVERIFY(handler.seen());
        }
        DialogService::setScripted(true); // the workbook is copied out instead of opened
        screen.findChild<TkvButton *>(QStringLiteral("btnExportExcel"))->click();
        // The test waits until the asynchronous export is done before the file is copied out.
        QTRY_VERIFY(!GridExport::isBusy());
        DialogService::clearScript();
        // QFile::copy does not overwrite, so a workbook from an earlier run is removed first.
        QFile::remove(folder + QLatin1Char('/') + InvoiceExport::FileName);
        QVERIFY(QFile::copy(AppPath + InvoiceExport::FileName,
                            folder + QLatin1Char('/') + InvoiceExport::FileName));
        {
            ModalHandler handler(QStringLiteral("frmReportPreview"),
                                 exportTo(QStringLiteral("document.pdf")));
            // printDocument is called directly with the invoice screen as the parent.
            DocumentPrinting::printDocument(&screen, QStringLiteral("5"));
            QVERIFY(handler.seen());
        }
        PickKind = Pick::CostDocuments;
        SelectedCostID = QStringLiteral("10");
        TList list;
        list.resize(1400, 800);
        list.show();
        {
            ModalHandler handler(QStringLiteral("frmReportPreview"), exportTo(QStringLiteral("costs.pdf")));
            list.findChild<TkvButton *>(QStringLiteral("btnPrint"))->click();
            QVERIFY(handler.seen());
        }
        // All four PDFs must exist in the folder at the end.
        for (const char *name : {"invoice.pdf", "invoicelist.pdf", "document.pdf", "costs.pdf"})
            QVERIFY(QFile::exists(folder + QLatin1Char('/') + QLatin1String(name)));
    }
};

// QTEST_MAIN creates the application and runs every private slot in declaration order. The moc
// include supplies the meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(TestInvoicePrint)
#include "tst_invoiceprint.moc"
