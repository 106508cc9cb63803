#include "app/HandOver.h"

#include <QSignalSpy>
#include <QtTest>

class TestHandOver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { HandOver::reset(); }

    void startingValues()
    {
        QCOMPARE(PickKind, 0);
        QCOMPARE(EditMode, 0);
        QCOMPARE(OrderFormMode, 0);
        QVERIFY(SelectedCustomerCode.isEmpty());
        QVERIFY(!ArticlePicked);
        QVERIFY(!OrdersChanged);
        QVERIFY(CurrentUserPhoto.isNull());
    }

    void raisingEmitsOneQueuedSignal()
    {
        QSignalSpy spy(HandOver::notifier(), &HandOverNotifier::raised);
        CustomerPicked.raise();
        // The flag is up at once; the signal waits for the event loop.
        QVERIFY(CustomerPicked);
        QCOMPARE(spy.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<HandOver::Flag>(), HandOver::Flag::CustomerPicked);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!FilterCustomerPicked);
        QVERIFY(!ArticlePicked);
    }

    // A consumer lowers the flag before it acts and ignores a pick made for another kind.
    void consumerTakesTheFlagForItsKind()
    {
        int picked = 0;
        QObject consumer;
        connect(
            HandOver::notifier(), &HandOverNotifier::raised, &consumer,
            [&picked] {
                if (PickKind == 1 && ArticlePicked.take())
                    ++picked;
            },
            Qt::QueuedConnection);

        PickKind = 2;
        HandOver::raise(HandOver::Flag::ArticlePicked);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(picked, 0);
        QVERIFY(ArticlePicked); // left for whoever owns kind 2's pick

        PickKind = 1;
        SelectedArticleCode = QStringLiteral("12");
        ArticlePicked.raise();
        QTRY_COMPARE(picked, 1);
        QVERIFY(!ArticlePicked);
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
