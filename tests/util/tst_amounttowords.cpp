#include "util/AmountToWords.h"

#include <QtTest>

class TestAmountToWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void words_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("words");

        const QString nines = QStringLiteral("نهصد و نود و نه");
        QTest::newRow("1250") << "1250" << "يک هزار و دويست و پنجاه ";
        QTest::newRow("blanks around 1250") << "  1250 " << "يک هزار و دويست و پنجاه ";
        QTest::newRow("0") << "0" << "صفر";
        QTest::newRow("00") << "00" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("115 (teen)") << "115" << "يکصد و پانزده ";
        QTest::newRow("10") << "10" << "ده ";
        QTest::newRow("20") << "20" << "بيست ";
        QTest::newRow("100") << "100" << "يکصد ";
        QTest::newRow("1000") << "1000" << "يک هزار";
        QTest::newRow("1001") << "1001" << "يک هزار و يک ";
        QTest::newRow("2071") << "2071" << "دو هزار و هفتاد و يک ";
        QTest::newRow("1000000") << "1000000" << "يک ميليون";
        QTest::newRow("1000000500") << "1000000500" << "يک ميليارد و پانصد ";
        QTest::newRow("fifteen nines")
            << "999999999999999"
            << nines + QStringLiteral(" تريليون و ") + nines + QStringLiteral(" ميليارد و ") + nines +
                   QStringLiteral(" ميليون و ") + nines + QStringLiteral(" هزار و ") + nines +
                   QStringLiteral(" ");
        QTest::newRow("sixteen digits") << "1000000000000000" << AmountToWordsError;
        QTest::newRow("minus") << "-5" << AmountToWordsError;
        QTest::newRow("separator") << "1,000" << AmountToWordsError;
        QTest::newRow("decimal point") << "12.5" << AmountToWordsError;
        QTest::newRow("letters") << "12a" << AmountToWordsError;
        QTest::newRow("Persian digits") << "۱۲" << AmountToWordsError;
    }

    void words()
    {
        QFETCH(QString, input);
        QFETCH(QString, words);
        QCOMPARE(AmountToWords(input), words);
    }
};

QTEST_GUILESS_MAIN(TestAmountToWords)
#include "tst_amounttowords.moc"
