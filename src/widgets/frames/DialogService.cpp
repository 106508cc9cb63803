#include "widgets/frames/DialogService.h"

#include "reportlayout/ReportLayout.h"
#include "widgets/look/FileDialogLook.h"
#include "widgets/look/Glyphs.h"
#include "widgets/report/ReportPreview.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

namespace {
struct Script
{
    bool active = false;
    QStringList fileNames;
    QStringList folders;
    QList<DialogService::Use> uses;
    ReportDocument lastPreview;
};

Script &script()
{
    static Script current;
    return current;
}

QString scriptedAnswer(DialogService::Kind kind, const QString &caption, const QString &argument)
{
    Script &s = script();
    QStringList &queue = kind == DialogService::Folder ? s.folders : s.fileNames;
    const QString answer = queue.isEmpty() ? QString() : queue.takeFirst();
    s.uses.append({kind, caption, argument, answer});
    return answer;
}

QString pictureFilter()
{
    // The patterns are isolated left to right, so the right-to-left chooser keeps "(*.png ...)" whole.
    return QStringLiteral("تصاویر \u2066(*.png *.jpg *.jpeg *.bmp *.gif);;همه فایل ها \u2066(*)");
}
// A chooser of one file, to open or to save; empty when cancelled.
QString chooseFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter, bool save)
{
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    FileDialogLook::prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString chosen = dialog.selectedFiles().first();
    // A name typed without its ending takes the one of the kind chosen in the list.
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    const QRegularExpressionMatch ending = pattern.match(dialog.selectedNameFilter());
    if (save && QFileInfo(chosen).suffix().isEmpty() && ending.hasMatch())
        chosen += ending.captured(1);
    return chosen;
}
} // namespace

QString DialogService::choosePicture(QWidget *parent, const QString &caption, const QString &startFolder)
{
    const QString title = caption.isEmpty() ? QStringLiteral("انتخاب تصویر") : caption;
    if (script().active)
        return scriptedAnswer(PictureFile, title, startFolder);
    return chooseFile(parent, title, startFolder, pictureFilter(), false);
}

QString DialogService::chooseFolder(QWidget *parent, const QString &caption, const QString &instruction,
                                    const QString &startFolder)
{
    if (script().active)
        return scriptedAnswer(Folder, caption, startFolder);
    QFileDialog dialog(parent, caption, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    FileDialogLook::prepare(dialog, instruction);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::cleanPath(dialog.selectedFiles().first());
}

QString DialogService::saveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                                    const QString &filter)
{
    if (script().active)
        return scriptedAnswer(SaveFile, caption, startPath);
    return chooseFile(parent, caption, startPath, filter, true);
}

QString DialogService::openFileName(QWidget *parent, const QString &caption, const QString &startPath,
                                    const QString &filter)
{
    if (script().active)
        return scriptedAnswer(OpenFile, caption, startPath);
    return chooseFile(parent, caption, startPath, filter, false);
}

bool DialogService::openWithSystem(const QString &fileOrAddress)
{
    if (script().active) {
        script().uses.append({OpenWithSystem, QString(), fileOrAddress, QString()});
        return true;
    }
    const QUrl url = QFileInfo::exists(fileOrAddress) ? QUrl::fromLocalFile(QFileInfo(fileOrAddress).absoluteFilePath())
                                                      : QUrl::fromUserInput(fileOrAddress);
    return QDesktopServices::openUrl(url);
}

void DialogService::printPreview(QWidget *parent, const QString &title, const std::function<void(QPrinter *)> &paint)
{
    if (script().active) {
        script().uses.append({PrintPreview, title, QString(), QString()});
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Glyphs::plainText(title));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(Glyphs::plainText(title));
    dialog.setLayoutDirection(Qt::RightToLeft);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *target) {
        if (paint)
            paint(target);
    });
    dialog.exec();
}

void DialogService::showPreview(QWidget *parent, const QString &title, ReportDocument document)
{
    if (script().active) {
        script().uses.append({PrintPreview, title, document.pageName, QString()});
        script().lastPreview = std::move(document);
        return;
    }
    ReportPreview preview(std::move(document), title, parent);
    preview.exec();
}

void DialogService::showPreview(QWidget *parent, const QString &title, std::unique_ptr<ReportLayout> layout)
{
    if (script().active) {
        showPreview(parent, title, layout->run());
        return;
    }
    ReportPreview preview(std::move(layout), title, parent);
    preview.exec();
}

const ReportDocument &DialogService::lastPreview()
{
    return script().lastPreview;
}

void DialogService::setScripted(bool scripted)
{
    script().active = scripted;
}

bool DialogService::isScripted()
{
    return script().active;
}

void DialogService::setNextFileName(const QString &fileName)
{
    script().active = true;
    script().fileNames.append(fileName);
}

void DialogService::setNextFolder(const QString &folder)
{
    script().active = true;
    script().folders.append(folder);
}

QList<DialogService::Use> DialogService::uses()
{
    return script().uses;
}

QStringList DialogService::openedWithSystem()
{
    QStringList opened;
    for (const Use &use : script().uses)
        if (use.kind == OpenWithSystem)
            opened << use.argument;
    return opened;
}

QStringList DialogService::previews()
{
    QStringList titles;
    for (const Use &use : script().uses)
        if (use.kind == PrintPreview)
            titles << use.caption;
    return titles;
}

void DialogService::clearScript()
{
    script() = Script();
}
