#include "shell/frmHome.h"

#include "shell/BackupWarning.h"

#include "app/AppInfo.h"
#include "app/HandOver.h"
#include "dashboard/DashboardPanel.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/Look.h"
#include "widgets/look/LogoView.h"
#include "widgets/look/Pictures.h"
#include "widgets/frames/RoleGate.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/Shortcuts.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QSize LogoSize(350, 126);
const int BackgroundPictureHeight = 200; // the design height the logo is centred on

// A quick-action button: its icon over a short caption, pale red, red under the mouse or with the
// keyboard focus; Enter presses it as Space does.
class QuickButton : public QToolButton
{
public:
    QuickButton(const char *name, QChar glyph, const QString &caption, const QString &hint,
                const QKeySequence &key, QWidget *parent)
        : QToolButton(parent)
    {
        setObjectName(QLatin1String(name));
        setToolTip(Shortcuts::hint(hint, key));
        setAccessibleName(hint);
        setFixedSize(104, 92);
        setFont(AppFonts::melisa(11, true));
        setIcon(Glyphs::icon(glyph, Qt::white, 40));
        setIconSize(QSize(40, 40));
        setText(caption);
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
        setFocusPolicy(Qt::StrongFocus);
        applyColor(false);
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QToolButton::enterEvent(event);
        applyColor(true);
    }
    void leaveEvent(QEvent *event) override
    {
        QToolButton::leaveEvent(event);
        applyColor(hasFocus());
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QToolButton::focusInEvent(event);
        applyColor(true);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QToolButton::focusOutEvent(event);
        applyColor(underMouse());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }

private:
    void applyColor(bool hot)
    {
        // White on the pale red reads too faintly for a caption: the caption is dark until the
        // button turns red.
        setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; }")
                          .arg((hot ? Look::Red : Look::HomeButton).name(),
                               hot ? QStringLiteral("white") : QStringLiteral("#4A0010")));
    }
};

} // namespace

TfrmHome::TfrmHome(QWidget *parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(15));

    imgLogo = new LogoView(LogoSize, this);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    buttons->addStretch();
    auto *order = new QuickButton("btnOrder", QChar(0x058F), QStringLiteral("حواله"),
                                  QStringLiteral("صدور حواله"), Shortcuts::NewOrder, pnlButtons);
    auto *document = new QuickButton("btnDocumentsAdd", QChar(0x044A), QStringLiteral("سند هزینه"),
                                     QStringLiteral("صدور سند هزینه"), Shortcuts::NewDocument, pnlButtons);
    auto *invoice = new QuickButton("btnInvoiceAdd", QChar(0x07DE), QStringLiteral("فاکتور فروش"),
                                    QStringLiteral("صدور فاکتور فروش"), Shortcuts::NewInvoice, pnlButtons);
    buttons->addWidget(order);
    buttons->addWidget(document);
    buttons->addWidget(invoice);
    guardedConnect(order, &QToolButton::clicked, this, &TfrmHome::btnOrderClick);
    guardedConnect(document, &QToolButton::clicked, this, &TfrmHome::btnDocumentsAddClick);
    guardedConnect(invoice, &QToolButton::clicked, this, &TfrmHome::btnInvoiceAddClick);

    // Left of the buttons: the backup warning when it shows, and the dashboard under it.
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *column = new QVBoxLayout(pnlMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlBackupWarning = new BackupWarning(pnlMain);
    pnlBackupWarning->setFixedHeight(48);
    auto *warningRow = new QHBoxLayout;
    warningRow->setContentsMargins(8, 8, 16, 0);
    warningRow->addWidget(pnlBackupWarning);
    column->addLayout(warningRow);
    pnlDashboard = new DashboardPanel(pnlMain);
    column->addWidget(pnlDashboard, 1);
    imgLogo->hide();
}

void TfrmHome::btnOrderClick()
{
    newOrder(this);
}

void TfrmHome::btnDocumentsAddClick()
{
    newDocument();
}

void TfrmHome::btnInvoiceAddClick()
{
    newInvoice();
}

void TfrmHome::newOrder(QWidget *opener)
{
    if (!RoleGate::check())
        return;
    OrderFormMode = FormMode::New;
    Screens::openDialog(QStringLiteral("frmOrder"), opener);
}

void TfrmHome::newDocument()
{
    if (!RoleGate::check())
        return;
    DocumentFormMode = FormMode::New;
    ShowFrame(QStringLiteral("frmDocumentsDetails"));
}

void TfrmHome::newInvoice()
{
    if (!RoleGate::check())
        return;
    InvoiceFormMode = FormMode::New;
    ShowFrame(QStringLiteral("frmInvoice"));
}

void TfrmHome::centreLogo()
{
    const int top = height() / 2 - BackgroundPictureHeight / 2 - LogoSize.height() / 2 - 20;
    imgLogo->move(width() / 2 - LogoSize.width() / 2, qMax(0, top));
}

void TfrmHome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    centreLogo();
    pnlBackupWarning->refresh();
    // The keyboard starts on the first quick action, where Enter records an order.
    if (auto *first = pnlButtons->findChild<QToolButton *>(QStringLiteral("btnOrder")))
        first->setFocus(Qt::OtherFocusReason);
}

void TfrmHome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centreLogo();
    // The button column at the right edge, the dashboard beside it.
    pnlButtons->setGeometry(width() - 120, 0, 120, height());
    pnlMain->setGeometry(0, 0, width() - 120, height());
}

void TfrmHome::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.size() != size())
        m_background = Pictures::background(size());
    painter.drawPixmap(0, 0, m_background);
}
