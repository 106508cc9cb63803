#pragma once

#include "reportlayout/ReportDocument.h"
#include "widgets/report/ReportPageView.h"

#include <QDialog>
#include <QPrinter>
#include <QTimer>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class ReportLayout;

// The print preview of a report: print (the system's print dialog), zoom, fit, page navigation with
// the page count, page set-up, find, and export to PDF and to JPEG (one picture per page). Right to
// left, read only; Esc closes it. Shown modally through DialogService::showPreview.
//
// Given a layout that is not finished, it shows the first page at once and lays out the rest a
// slice at a time between the window's events once that page is on the screen; the page count and
// a progress bar grow meanwhile, and closing the window stops the layout. What needs every page
// (print, export, find, the last page) first finishes the layout with a progress window that can
// cancel it.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(ReportDocument document, const QString &title, QWidget *parent = nullptr);
    ReportPreview(std::unique_ptr<ReportLayout> layout, const QString &title, QWidget *parent = nullptr);
    ~ReportPreview() override;

    ReportPageView *view() const { return m_view; }
    // The pages laid out so far; every page once isLaidOut().
    const ReportDocument &document() const;
    bool isLaidOut() const { return !m_layout; }
    int currentPage() const; // from 1

public Q_SLOTS:
    void printReport();
    void pageSetup();
    void exportPdf();
    void exportJpeg();
    // Goes to the next page (after the current one, wrapping) whose text holds the search box's
    // text; false when no page does.
    bool findNext();
    void goToPage(int page);
    // Lays out whatever is left, with a progress window; false when the user cancelled it.
    bool finishLayout();
    void done(int result) override;

Q_SIGNALS:
    // The whole report is laid out (not sent when it was complete from the start).
    void laidOut();

private:
    void build();
    void layOutSlice();
    void layoutEnded();
    void pagesChanged();
    void pageChanged();
    QString exportStartPath(const QString &suffix) const;
    void warn(const QString &text);

    std::unique_ptr<ReportLayout> m_layout; // set while the report is still being laid out
    ReportDocument m_document;
    QString m_title;
    QPrinter m_printer;
    QTimer m_layoutTimer;
    bool m_finishing = false; // finishLayout runs
    ReportPageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QProgressBar *m_layoutProgress = nullptr;
    QAction *m_layoutProgressAction = nullptr;
    QLineEdit *m_findBox = nullptr;
    QLabel *m_findState = nullptr;
};
