/*
 * Exports lists through the screens' own export buttons and reads the files back with outside
 * tools: unzip for the workbook's XML, Python's csv module for CSV, and pdftotext for PDF. init
 * gives each test a fresh program folder, filled by fillYard with one company, two customers, one
 * article and seven orders, and an "out" folder for the files. cleanup clears the scripts and
 * drops the folder. Before each click, the tests hand DialogService the file name to use and
 * TkvMessageBox its answers, and afterwards they read back which message boxes were used. Each
 * export is waited for until GridExport::isBusy is false.
 */
#include "ReportTestSupport.h"
#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "masterdata/RecordTab.h"
#include "masterdata/frmBaseData.h"
#include "orders/frmOrders.h"
#include "util/PeriodFilter.h"
#include "shell/ScreenTable.h"
#include "widgets/frames/DialogService.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridExport.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/kvButton.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Order
{
    int number;
    QString date;
    int customer;
    // empty goes into ORD_NetWeight and full into ORD_FullWeight; HeaviestFirst orders the loads
    // as full minus empty.
    int empty;
    int full;
};

// Builds a date in the current year, so these rows stay inside ThisYear whenever the test runs.
QString thisYear(const char *monthDay)
{
    return QString::number(PeriodFilter::todayNow().year) + QLatin1Char('/') + QLatin1String(monthDay);
}

// Five orders of this year (their loads all differ) and two of last year, which "ThisYear" leaves out.
QList<Order> orders()
{
    // Last year's two orders have loads of 40000 − 10000 = 30000 and 39000 − 10000 = 29000,
    // heavier than any of this year's, so a filter that let them through would put them at the
    // top.
    const QString lastYear = QString::number(PeriodFilter::todayNow().year - 1) + QStringLiteral("/06/01");
    return {
        {7001, thisYear("01/05"), 1, 12000, 30000}, {7002, thisYear("02/11"), 2, 11000, 20000},
        {7003, thisYear("03/20"), 1, 10000, 35000}, {7004, thisYear("04/02"), 2, 13000, 25000},
        {7005, thisYear("05/17"), 1, 9000, 16000},  {8001, lastYear, 1, 10000, 40000},
        {8002, lastYear, 2, 10000, 39000},
    };
}

// This year's order numbers, heaviest load first, and the loads' sum: the list sorted by "وزن کل".
const QStringList HeaviestFirst = {QStringLiteral("7003"), QStringLiteral("7001"), QStringLiteral("7004"),
                                   QStringLiteral("7002"), QStringLiteral("7005")};
// The loads of orders 7001 to 7005, in number order: 30000 − 12000, 20000 − 11000, 35000 − 10000,
// 25000 − 13000, and 16000 − 9000. Their sum is 71000, which the PDF shows as "71,000".
const qint64 LoadSum = 18000 + 9000 + 25000 + 12000 + 7000;

// A customer name a CSV file must keep whole: Persian, a comma, quotes and a line break.
const QString AwkwardName = QStringLiteral("شرکت \"آلفا\", شعبه ۲\nانبار شمالی");

void fillYard()
{
    Sql::exec(QStringLiteral("INSERT INTO Settings (COMP_Name, COMP_TEL) VALUES ('شن و ماسه البرز', '026-3445')"));
    // Customer 2's name is bound as a parameter, so its quotes and comma reach the database as
    // written.
    Sql::exec(QStringLiteral("INSERT INTO Customers (CUST_ID, CUST_Name, CUST_Phone1) VALUES (1, 'علی محمدی', "
                             "'0912'), (2, ?, '021-6655')"),
              {AwkwardName});
    Sql::exec(QStringLiteral("INSERT INTO Articles (ARTC_Code, ARTC_Name, ARTC_Scale, ARTC_Price) VALUES "
                             "(1, 'ماسه شسته', 'کیلوگرم', 1000)"));
    // Every order gets the same time, plate parts and article 1, and none is invoiced; only the
    // number, date, weights and customer differ.
    for (const Order &o : orders())
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Time, ORD_Car_P1, ORD_Car_P2, "
                                 "ORD_Car_P3, ORD_Car_P4, ORD_Article_Code, ORD_NetWeight, ORD_FullWeight, "
                                 "ORD_CUST_Code, ORD_Invoiced) VALUES (?, ?, '08:00:00', '12', 'ب', '345', '67', "
                                 "1, ?, ?, ?, 'FALSE')"),
                  {o.number, o.date, o.empty, o.full, o.customer});
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // After a minute without finishing, or on a nonzero exit code, stderr is only logged. Whatever
    // stdout holds is still returned, so the caller fails on the content instead.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning().noquote() << program << "failed:" << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A CSV file as Python's csv module reads it.
QList<QStringList> csvRows(const QString &file)
{
    // utf-8-sig drops a leading byte order mark, and newline='' lets the reader keep line breaks
    // inside quoted fields. The rows come back to this process as JSON.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f))))\n");
    // The interpreter is the one KV_PYTHON names; an empty or broken output gives an empty list.
    const QJsonArray rows = QJsonDocument::fromJson(run(QStringLiteral(KV_PYTHON), {QStringLiteral("-c"), script, file}).toUtf8()).array();
    QList<QStringList> result;
    for (const QJsonValue &row : rows) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        result << cells;
    }
    return result;
}

// The first sheet of a workbook: each row's cells by column (A = 0), values as the XML holds them,
// with "s" (a string) or "n" (a number) and the cell's style in front: "n7:12000".
QMap<int, QMap<int, QString>> sheetCells(const QString &file)
{
    const QString xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Capture 1 holds the column letters, 2 the row number, 3 the style index if there is one, 4
    // the inline-string marker, and 5 the cell's inner XML, which is empty for a self-closing
    // cell.
    static const QRegularExpression cellPattern(
        QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"(?: s=\"(\\d+)\")?( t=\"inlineStr\")?(?:/>|>(.*?)</c>)"));
    static const QRegularExpression text(QStringLiteral("<(?:v|t[^>]*)>(.*?)</(?:v|t)>"));
    QMap<int, QMap<int, QString>> cells;
    for (const QRegularExpressionMatch &m : cellPattern.globalMatch(xml)) {
        int column = 0;
        // The letters are read as base 26 with A = 1: "A" gives 1 and "AB" gives 1 * 26 + 2 = 28,
        // stored below as 0 and 27.
        for (const QChar c : m.captured(1))
            column = column * 26 + (c.unicode() - 'A' + 1);
        QString value = text.match(m.captured(5)).captured(1);
        // "&amp;" is replaced last, so text such as "&amp;lt;" becomes "&lt;" and not "<".
        value.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Only inline strings are marked "s"; every other cell is marked "n", including one with
        // no type at all.
        const QString kind = m.captured(4).isEmpty() ? QStringLiteral("n") : QStringLiteral("s");
        // Row keys are the sheet's own row numbers, starting at 1; column keys start at 0.
        cells[m.captured(2).toInt()][column - 1] = kind + m.captured(3) + QLatin1Char(':') + value;
    }
    return cells;
}

QString valueOf(const QString &cell)
{
    // Takes what follows the first colon. An empty string, which a missing cell gives, stays
    // empty.
    return cell.mid(cell.indexOf(QLatin1Char(':')) + 1);
}

} // namespace

class TestListExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Lies inside m_folder, so it goes when init makes a new folder.
    QString m_out; // where the files go

    // Exports through the screen's button to `name` in the output folder, answering the closing
    // question "open the file?" with no; the path written.
    QString exportThrough(TkvButton *exportButton, const QString &name)
    {
        const QString path = m_out + QLatin1Char('/') + name;
        // The one false answer is for the closing question that follows a successful export.
        DialogService::setNextFileName(path);
        TkvMessageBox::scriptAnswers({false});
        exportButton->click();
        // QTRY_VERIFY_WITH_TIMEOUT returns from the function it sits in when it fails, so it runs
        // inside a void lambda. A timeout is recorded, the lambda returns, and the path is still
        // returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!GridExport::isBusy(), 30000); }();
        return path;
    }

    void sortByLoadHeaviestFirst(TfrmOrders &screen)
    {
        // The load's column is looked up by its field, so the clicks reach it wherever it sits.
        const int load = screen.grid()->columnOfField(QStringLiteral("LoadWeight"));
        QHeaderView *header = screen.grid()->view()->horizontalHeader();
        Q_EMIT header->sectionClicked(load); // ascending
        Q_EMIT header->sectionClicked(load); // descending
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fonts must load and every screen must be registered once, before any test builds a
        // screen.
        QVERIFY(LoadAppFonts());
        Screens::registerAll();
    }

    void init()
    {
        // A new folder for each test, connected and filled, so no test sees another's rows or
        // files.
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        HandOver::reset();
        CurrentUserRoll = 0;
        fillYard();
        m_out = m_folder->path() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(m_out));
        // The scripts are cleared before each test as well as after it, so answers left over from
        // a failed test are never used by the next one.
        DialogService::clearScript();
        TkvMessageBox::clearScript();
    }
    void cleanup()
    {
        DialogService::clearScript();
        TkvMessageBox::clearScript();
        m_folder.reset();
    }

    // The order list of this year, sorted by load, heaviest first, in each form: exactly its rows in
    // that order (not the orders of other years, not the list's own date order), and the loads' sum.
    void orderListUnderFilterAndSort_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "orders.xlsx";
        QTest::newRow("csv") << "orders.csv";
        QTest::newRow("pdf") << "orders.pdf";
    }
    void orderListUnderFilterAndSort()
    {
        QFETCH(QString, name);
        TfrmOrders screen;
        // The filter and the sort are set through the screen, as a user would set them, before the
        // export.
        screen.ApplyOrderFilter(PeriodFilter::ThisYear);
        sortByLoadHeaviestFirst(screen);
        const QString file = exportThrough(screen.exportButton(), name);
        // When the file is missing, the messages the program produced are printed to show why.
        QVERIFY2(QFileInfo::exists(file), qPrintable(scriptedMessages().join(QLatin1Char('\n'))));
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QCOMPARE(TkvMessageBox::scriptedUses().first().mode, maConfirm); // saved; open it?
        QCOMPARE(QDir(m_out).entryList(QDir::Files), QStringList{name}); // no draft beside it

        // The load's column in the grid is used as its column in every file format.
        const int loadColumn = screen.grid()->columnOfField(QStringLiteral("LoadWeight"));
        if (name.endsWith(QLatin1String(".xlsx"))) {
            const QString xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
            // The sheet must be marked right to left.
            QVERIFY(xml.contains(QStringLiteral("rightToLeft=\"1\"")));
            const QMap<int, QMap<int, QString>> cells = sheetCells(file);
            // Rows 1 to 3 hold the title, the period and the sort; the period must start at 01/01
            // of this year.
            QCOMPARE(valueOf(cells[1][0]), QStringLiteral("فروش ها"));
            QVERIFY2(valueOf(cells[2][0]).contains(thisYear("01/01")), qPrintable(valueOf(cells[2][0])));
            QVERIFY(valueOf(cells[3][0]).contains(QStringLiteral("وزن کل"))); // the sort
            const int headerRow = 5;
            // ySplit set to the header's row splits the panes below the header, so the header
            // stays in place when scrolling.
            QVERIFY(xml.contains(QStringLiteral("ySplit=\"%1\"").arg(headerRow)));
            QCOMPARE(valueOf(cells[headerRow][0]), QStringLiteral("شماره حواله"));
            QStringList numbers;
            // Rows 6 to 10 hold the five orders, with the order number in column 0.
            for (int row = headerRow + 1; row <= headerRow + 5; ++row)
                numbers << valueOf(cells[row][0]);
            QCOMPARE(numbers, HeaviestFirst);
            // The first row is order 7003, whose date 03/20 must be written as a string, not a
            // number.
            const QString firstDate = cells[headerRow + 1][1];
            QVERIFY2(firstDate.startsWith(QLatin1Char('s')) && valueOf(firstDate) == thisYear("03/20"), qPrintable(firstDate));
            // Its load, 35000 − 10000 = 25000, must be a number cell.
            const QString weight = cells[headerRow + 1][loadColumn];
            QVERIFY2(weight.startsWith(QLatin1Char('n')) && valueOf(weight) == QLatin1String("25000"), qPrintable(weight));
            // Row 11 is the sum row, with the label in column 0 and 71000 in the load column, and
            // no row comes after it.
            const QString sum = cells[headerRow + 6][loadColumn];
            QCOMPARE(valueOf(sum), QString::number(LoadSum));
            QCOMPARE(valueOf(cells[headerRow + 6][0]), QStringLiteral("جمع"));
            QVERIFY(!cells.contains(headerRow + 7));
            const QString styles = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/styles.xml")});
            // The workbook's styles must include a number format with thousands grouping.
            QVERIFY(styles.contains(QStringLiteral("formatCode=\"#,###,##0\"")));
        } else if (name.endsWith(QLatin1String(".csv"))) {
            QFile raw(file);
            QVERIFY(raw.open(QIODevice::ReadOnly));
            // The file must begin with the UTF-8 byte order mark.
            QVERIFY(raw.read(3) == QByteArray("\xEF\xBB\xBF"));
            const QList<QStringList> rows = csvRows(file);
            // Six rows: the header and the five orders. CSV carries no sum row, so the sum is
            // added up here.
            QCOMPARE(rows.size(), 6);
            QCOMPARE(rows[0][0], QStringLiteral("شماره حواله"));
            QStringList numbers;
            qint64 sum = 0;
            for (int row = 1; row < rows.size(); ++row) {
                numbers << rows[row][0];
                sum += rows[row][loadColumn].toLongLong();
            }
            QCOMPARE(numbers, HeaviestFirst);
            QCOMPARE(sum, LoadSum);
        } else {
            // Persian comes out of pdftotext in pieces; the numbers keep their order, line by line.
            const QStringList lines = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                                          .split(QLatin1Char('\n'));
            // pdftotext with "-" writes to stdout. at gets, for each number in HeaviestFirst
            // order, the first line that contains it.
            QList<int> at;
            for (const QString &number : HeaviestFirst) {
                // indexOf with a regular expression needs the whole line to match, hence ".*" on
                // both sides; \b keeps a number from matching inside a longer one.
                const int line = int(lines.indexOf(QRegularExpression(QStringLiteral(".*\\b%1\\b.*").arg(number))));
                QVERIFY2(line >= 0, qPrintable(number));
                at << line;
            }
            // No number's line may come before the line of a heavier order.
            QVERIFY2(std::is_sorted(at.cbegin(), at.cend()), qPrintable(lines.join(QLatin1Char('\n'))));
            const QString text = lines.join(QLatin1Char('\n'));
            // Last year's orders must not appear anywhere in the text.
            QVERIFY(!text.contains(QStringLiteral("8001")) && !text.contains(QStringLiteral("8002")));
            QVERIFY2(text.contains(QStringLiteral("71,000")), qPrintable(text));
        }
    }

    // The customers tab to CSV: a name with Persian, a comma, quotes and a line break comes back whole.
    void awkwardTextSurvivesCsv()
    {
        TfrmBaseData screen;
        // The screen is sized and shown, and the tab's export button is found by its object name.
        screen.resize(1300, 700);
        screen.show();
        RecordTab *tab = screen.customerTab();
        const QString file = exportThrough(tab->findChild<TkvButton *>(QStringLiteral("btnExport")),
                                           QStringLiteral("customers.csv"));
        const QList<QStringList> rows = csvRows(file);
        // The header, then customers 1 and 2.
        QCOMPARE(rows.size(), 3);
        const int nameColumn = int(rows[0].indexOf(QStringLiteral("نام مشتری")));
        QVERIFY(nameColumn >= 0);
        // Customer 2's name must come back with its quotes, comma and line break whole.
        QCOMPARE(rows[2][nameColumn], AwkwardName);
        QCOMPARE(rows[1][nameColumn], QStringLiteral("علی محمدی"));
    }

    // Cancelled at once, whatever the thread had done by then: no file, no draft, no message.
    void cancelLeavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "all.xlsx";
        QTest::newRow("csv") << "all.csv";
    }
    void cancelLeavesNothing()
    {
        QFETCH(QString, name);
        TfrmOrders screen;
        screen.ApplyOrderFilter(PeriodFilter::All);
        DialogService::setNextFileName(m_out + QLatin1Char('/') + name);
        // No answers are scripted, and the check on scriptedUses below confirms that no message
        // box was used at all.
        TkvMessageBox::scriptAnswers({});
        screen.exportButton()->click();
        // The progress dialog is looked up by object name straight after the click, and its first
        // push button is taken as the cancel button.
        auto *progress = screen.findChild<QProgressDialog *>(QStringLiteral("dlgExportProgress"));
        QVERIFY(progress);
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        cancel->click();
        QTRY_VERIFY(!GridExport::isBusy());
        // Events still pending are handled before the check, so a message box posted late would
        // still be counted.
        QCoreApplication::processEvents();
        QVERIFY(TkvMessageBox::scriptedUses().isEmpty());
        // Hidden files are listed too, so a leftover draft cannot escape the check through its
        // name.
        QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A file that cannot be written says why and leaves nothing: a folder that is gone, a disk
    // that fills up half-way.
    void failureSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("xlsx, no folder") << "gone/orders.xlsx" << false << "وجود ندارد";
        QTest::newRow("csv, no folder") << "gone/orders.csv" << false << "وجود ندارد";
        QTest::newRow("xlsx, disk full") << "orders.xlsx" << true << "فضای دیسک";
        QTest::newRow("csv, disk full") << "orders.csv" << true << "فضای دیسک";
    }
    void failureSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        // Enough rows that the file outgrows the limit.
        Sql::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                 "INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Article_Code, ORD_NetWeight, "
                                 "ORD_FullWeight, ORD_CUST_Code, ORD_Invoiced, ORD_Driver_Name) "
                                 "SELECT 10000 + i, ?, 1, 10000, 30000, 1, 'FALSE', 'راننده ای با نام بلند' FROM n"),
                  {thisYear("06/01")});
        // The 3000 rows added above share one date and a long driver name, on top of the seven
        // orders, and All takes every row into the list.
        TfrmOrders screen;
        screen.ApplyOrderFilter(PeriodFilter::All);
        // The limit is made only for the disk-full rows, and it is released as soon as the export
        // ends, before the output folder is read.
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk)
            limit = std::make_unique<FileSizeLimit>(20000);
        // The "gone/" rows name a subfolder that was never created under out.
        DialogService::setNextFileName(m_out + QLatin1Char('/') + name);
        // One answer is scripted, for the single message box that reports the failure.
        TkvMessageBox::scriptAnswers({true});
        screen.exportButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!GridExport::isBusy(), 30000);
        limit.reset();
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        const QString message = TkvMessageBox::scriptedUses().first().message;
        // The message must give the row's reason and the file's name without its folder.
        QVERIFY2(message.contains(reason) && message.contains(QFileInfo(name).fileName()), qPrintable(message));
        // Nothing may be left in the folder, hidden or not.
        QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
