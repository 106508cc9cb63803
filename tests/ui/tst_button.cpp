#include "widgets/look/AppFonts.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/kvButton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {
void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &event);
}
void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}
QList<int> margins(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toInt();
    return list;
}
} // namespace

class TestButton : public QObject
{
    Q_OBJECT

    // A menu button's colours: flat white, red under the mouse, a separator at the left and the icon
    // glyph at the right.
    static void dressAsMenuButton(TkvButton &button)
    {
        button.setCaption(QStringLiteral("کاربرها"));
        button.setFlat(true);
        button.setColor(Qt::white);
        button.setTextColor(QColor(0x4B, 0x4B, 0x4B));
        button.setHotColor(QColor(0xE2, 0x00, 0x1A));
        button.setHotTextColor(Qt::white);
        button.setDownColor(Qt::gray);
        button.setDownTextColor(Qt::yellow);
        button.setLeftLabelAppearance({QStringLiteral("|"), QColor(0x4B, 0x4B, 0x4B), QColor(0xE2, 0x00, 0x1A),
                                       Qt::darkGray, true, -1});
        button.setRightLabelAppearance(
            {QStringLiteral("ʾ"), QColor(0xE2, 0x00, 0x1A), Qt::white, Qt::darkRed, true, -1});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(LoadAppFonts());
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void defaults()
    {
        TkvButton button;
        QCOMPARE(button.size(), QSize(200, 32));
        QCOMPARE(button.hotColor(), QColor(Qt::white));
        QCOMPARE(button.downColor(), QColor(Qt::white));
        QCOMPARE(button.color(), button.palette().color(QPalette::Button));
        QCOMPARE(button.leftLabelAppearance().Caption, QStringLiteral("»"));
        QVERIFY(button.leftLabelAppearance().Visible);
        QCOMPARE(button.rightLabelAppearance().Caption, QStringLiteral("«"));
        QVERIFY(!button.rightLabelAppearance().Visible);
        QVERIFY(button.animate());
        QCOMPARE(button.animateInterval(), 3);
        QCOMPARE(button.buttonIndex(), 0);
        QVERIFY(!button.isDown());
        QVERIFY(button.findChild<QLabel *>(QStringLiteral("LeftLabel"))->isVisibleTo(&button));
        QVERIFY(!button.findChild<QLabel *>(QStringLiteral("RightLabel"))->isVisibleTo(&button));
    }

    void stateColours_data()
    {
        QTest::addColumn<bool>("hot");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        const QColor red(0xE2, 0x00, 0x1A), grey(0x4B, 0x4B, 0x4B);
        QTest::newRow("normal") << false << false << QColor(Qt::white) << grey << grey << red;
        QTest::newRow("hot") << true << false << red << QColor(Qt::white) << red << QColor(Qt::white);
        QTest::newRow("down") << false << true << QColor(Qt::gray) << QColor(Qt::yellow) << QColor(Qt::darkGray)
                              << QColor(Qt::darkRed);
        QTest::newRow("down under the mouse stays down")
            << true << true << QColor(Qt::gray) << QColor(Qt::yellow) << QColor(Qt::darkGray) << QColor(Qt::darkRed);
    }

    void stateColours()
    {
        QFETCH(bool, hot);
        QFETCH(bool, down);
        QFETCH(QColor, panel);
        QFETCH(QColor, text);
        QFETCH(QColor, left);
        QFETCH(QColor, right);

        TkvButton button;
        dressAsMenuButton(button);
        button.setAnimate(false);
        button.setDown(down);
        if (hot)
            enter(&button);
        QCOMPARE(button.currentColor(), panel);
        QCOMPARE(button.findChild<QWidget *>(QStringLiteral("ButtonPanel"))->palette().color(QPalette::Window), panel);
        QCOMPARE(button.findChild<QLabel *>(QStringLiteral("CaptionLabel"))->palette().color(QPalette::WindowText),
                 text);
        QCOMPARE(button.findChild<QLabel *>(QStringLiteral("LeftLabel"))->palette().color(QPalette::WindowText), left);
        QCOMPARE(button.findChild<QLabel *>(QStringLiteral("RightLabel"))->palette().color(QPalette::WindowText),
                 right);
        leave(&button);
        if (!down)
            QCOMPARE(button.currentColor(), QColor(Qt::white));
    }

    // Refused presses must show: the order dialog's weight buttons while the truck still moves.
    void disabledLooksDisabled()
    {
        TkvButton button;
        dressAsMenuButton(button);
        button.setEnabled(false);
        QCOMPARE(button.currentColor(), QColor(0xDC, 0xDC, 0xDC));
        QCOMPARE(button.findChild<QLabel *>(QStringLiteral("CaptionLabel"))->palette().color(QPalette::WindowText),
                 QColor(0x59, 0x59, 0x59));
        button.setEnabled(true);
        QCOMPARE(button.currentColor(), QColor(Qt::white));
    }

    void pressingShowsTheDownColoursUntilRelease()
    {
        TkvButton button;
        dressAsMenuButton(button);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(button.state(), TkvButton::DownState);
        QCOMPARE(button.currentColor(), QColor(Qt::gray));
        QTest::mouseRelease(&button, Qt::LeftButton);
        QVERIFY(button.state() != TkvButton::DownState);
    }

    void captionSlidesInAndBackInSteps()
    {
        TkvButton button;
        button.setCaption(QStringLiteral("ذخیره ΁"));
        button.setAnimateInterval(1);
        QSignalSpy steps(&button, &TkvButton::captionMarginChanged);
        auto *caption = button.findChild<QLabel *>(QStringLiteral("CaptionLabel"));

        enter(&button);
        QCOMPARE(margins(steps), QList<int>({0})); // the first step at once, the rest from the timer
        QTRY_COMPARE(margins(steps), QList<int>({0, 5, 10}));
        QCOMPARE(caption->contentsMargins().right(), 10); // the reading side of a right-to-left button
        QCOMPARE(caption->contentsMargins().left(), 0);
        QTest::qWait(60);
        QCOMPARE(steps.size(), 3);

        steps.clear();
        leave(&button);
        QTRY_COMPARE(margins(steps), QList<int>({10, 5, 0}));
        QTest::qWait(60);
        QCOMPARE(steps.size(), 3);
        QCOMPARE(button.captionMargin(), 0);

        // Leaving halfway turns back from where the caption is.
        steps.clear();
        button.setAnimateInterval(5);
        enter(&button);
        QTRY_COMPARE(margins(steps), QList<int>({0, 5}));
        leave(&button);
        QTRY_COMPARE(margins(steps), QList<int>({0, 5, 5, 0}));

        // Left to right the left margin moves.
        steps.clear();
        button.setLayoutDirection(Qt::LeftToRight);
        button.setAnimateInterval(1);
        enter(&button);
        QTRY_COMPARE(button.captionMargin(), 10);
        QCOMPARE(caption->contentsMargins().left(), 10);

        TkvButton still;
        still.setAnimate(false);
        QSignalSpy none(&still, &TkvButton::captionMarginChanged);
        enter(&still);
        leave(&still);
        QCOMPARE(none.size(), 0);
    }

    void clickFiresOnClickThenOnButtonClick()
    {
        TkvButton button;
        button.setButtonIndex(7);
        QStringList order;
        connect(&button, &TkvButton::OnClick, this, [&] { order << QStringLiteral("OnClick"); });
        connect(&button, &TkvButton::OnButtonClick, this, [&](TkvButton *sender, int index) {
            QCOMPARE(sender, &button);
            order << QStringLiteral("OnButtonClick %1").arg(index);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(order, QStringList({QStringLiteral("OnClick"), QStringLiteral("OnButtonClick 7")}));

        // Released outside: no click.
        order.clear();
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 10));
        QVERIFY(order.isEmpty());
        QTest::mouseClick(&button, Qt::RightButton);
        QVERIFY(order.isEmpty());
    }

    void glyphsAreDrawnAsIconsAndCaptionsKeepTheirText()
    {
        TkvButton button(QStringLiteral("ویرایش ԫ"));
        QCOMPARE(button.caption(), QStringLiteral("ویرایش ԫ"));
        QCOMPARE(button.property("Caption").toString(), QStringLiteral("ویرایش ԫ"));
        for (QLabel *label : button.findChildren<QLabel *>())
            QVERIFY2(!Glyphs::containsGlyph(label->text()), qPrintable(label->objectName()));
        QVERIFY(button.findChild<QLabel *>(QStringLiteral("CaptionLabel"))
                    ->text()
                    .contains(QStringLiteral("&#xf3eb;")));

        // The side labels follow their appearance at once.
        TCustomApearance right = button.rightLabelAppearance();
        right.Caption = QStringLiteral("ӓ");
        right.Visible = true;
        right.Width = 24;
        button.setRightLabelAppearance(right);
        auto *rightLabel = button.findChild<QLabel *>(QStringLiteral("RightLabel"));
        QVERIFY(rightLabel->isVisibleTo(&button));
        QCOMPARE(rightLabel->width(), 24);
        QCOMPARE(rightLabel->geometry().right(), button.width() - 5 - 1);
        // A glyph alone is plain text in the icon font, no rich-text document.
        QCOMPARE(rightLabel->text(), QString(QChar(0xF2DC)));
        QCOMPARE(rightLabel->textFormat(), Qt::PlainText);
        QCOMPARE(rightLabel->font().family(), AppFonts::iconFamily());

        // A new font reaches every part.
        QFont font = AppFonts::melisa(20, true);
        button.setFont(font);
        for (QLabel *label : button.findChildren<QLabel *>())
            QCOMPARE(label->font().pixelSize(), 20);
        QCOMPARE(rightLabel->font().family(), AppFonts::iconFamily());
    }

    // A button that takes keyboard focus shows it with a red frame, and Enter presses it.
    void keyboardFocusIsVisible()
    {
        QWidget window;
        auto *first = new TkvButton(QStringLiteral("ذخیره"), &window);
        auto *second = new TkvButton(QStringLiteral("حذف"), &window);
        first->move(0, 0);
        second->move(0, 40);
        for (TkvButton *button : {first, second})
            button->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *panel = second->findChild<QFrame *>(QStringLiteral("ButtonPanel"));
        QVERIFY(panel);
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        const QFrame::Shape atRest = panel->frameShape();
        QVERIFY(atRest != QFrame::Box);
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(second->hasFocus());
        QCOMPARE(panel->frameShape(), QFrame::Box);
        QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(0xE2, 0x00, 0x1A));
        QSignalSpy clicks(second, &TkvButton::OnClick);
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        first->setFocus();
        QTRY_COMPARE(panel->frameShape(), atRest);

        // On a red button the frame is white, so it still shows.
        second->setColor(QColor(0xE2, 0x00, 0x1A));
        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
};

QTEST_MAIN(TestButton)
#include "tst_button.moc"
