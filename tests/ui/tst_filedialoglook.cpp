// The program's file and folder choosers: file kinds and Solar Hijri dates in Persian, paths left to
// right, and a long instruction that leaves the folder box its room.
#include "util/HijriDate.h"
#include "widgets/look/FileDialogLook.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class TestFileDialogLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listInPersianWithSolarHijriDates()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir(QStringLiteral("Backups"));
        QFile file(folder.path() + QStringLiteral("/logo.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
        file.close();

        QFileDialog dialog(nullptr, QStringLiteral("انتخاب"), folder.path());
        FileDialogLook::prepare(dialog);
        auto *list = dialog.proxyModel();
        QVERIFY(list);
        auto *files = qobject_cast<QFileSystemModel *>(list->sourceModel());
        QVERIFY(files);
        QTRY_COMPARE(files->rowCount(files->index(folder.path())), 2);
        const auto cell = [&](const QString &name, int column) {
            return list->mapFromSource(files->index(folder.path() + QLatin1Char('/') + name, column)).data().toString();
        };
        QCOMPARE(cell(QStringLiteral("Backups"), 2), QStringLiteral("پوشه"));
        QCOMPARE(cell(QStringLiteral("logo.png"), 2), QStringLiteral("فایل \u2066png\u2069"));
        QCOMPARE(cell(QStringLiteral("logo.png"), 1), QStringLiteral("3 کیلوبایت"));
        const QDateTime modified = QFileInfo(file).lastModified();
        QCOMPARE(cell(QStringLiteral("logo.png"), 3),
                 THijriDate::DateText(modified.date()) + QLatin1Char(' ') + modified.time().toString(QStringLiteral("HH:mm")));

        // The date and size columns show their texts whole.
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        const QFontMetrics metrics(view->font());
        for (int column : {1, 3})
            QVERIFY2(view->header()->sectionSize(column) > metrics.horizontalAdvance(cell(QStringLiteral("logo.png"), column)),
                     qPrintable(QString::number(column)));
    }

    void longInstructionLeavesTheFolderBoxItsRoom()
    {
        QFileDialog dialog(nullptr, QStringLiteral("مسیر ذخیره فایل ها"), QDir::tempPath());
        dialog.setFileMode(QFileDialog::Directory);
        FileDialogLook::prepare(dialog, QStringLiteral("مسیری را که در آن فایل های شما ذخیره خواهد شد را انتخاب کنید:"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *folderBox = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo"));
        QVERIFY(folderBox);
        QVERIFY2(folderBox->width() >= 250, qPrintable(QString::number(folderBox->width())));
        QCOMPARE(folderBox->layoutDirection(), Qt::LeftToRight);
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->wordWrap());
        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 768);
    }
};

QTEST_MAIN(TestFileDialogLook)
#include "tst_filedialoglook.moc"
