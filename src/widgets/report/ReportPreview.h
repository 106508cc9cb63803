#pragma once

#include "reportlayout/ReportDocument.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QSpinBox;

// The print preview of a laid-out report: print (the system's print dialog), zoom, fit, page
// navigation with the page count, page set-up, find, and export to PDF and to JPEG (one picture per
// page). Right to left, read only; Esc closes it. Shown modally through DialogService::showPreview.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(ReportDocument document, const QString &title, QWidget *parent = nullptr);

    QPrintPreviewWidget *view() const { return m_view; }
    const ReportDocument &document() const { return m_document; }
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

private:
    void paintPages(QPrinter *printer);
    void pageChanged();
    QString exportStartPath(const QString &suffix) const;
    void warn(const QString &text);

    ReportDocument m_document;
    QString m_title;
    QPrinter m_printer;
    QPrintPreviewWidget *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QLineEdit *m_findBox = nullptr;
    QLabel *m_findState = nullptr;
};
