#include "taxqueue/frmTaxQueue.h"

#include "app/HandOver.h"
#include "data/TaxQueueStore.h"
#include "tax/TaxCredentials.h"
#include "tax/TaxSender.h"
#include "widgets/look/AppFonts.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/frames/DialogService.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/grid/GridLook.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/frames/kvMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString Warning = QStringLiteral("هشدار");
const QString Understood = QStringLiteral("متوجه شدم");

const GridColumns &columns()
{
    static const GridColumns all = {
        {QStringLiteral("ردیف"), QStringLiteral("TQ_ID"), 70},
        {QStringLiteral("شماره فاکتور"), QStringLiteral("TQ_ILST_Index"), 110},
        {QStringLiteral("نوع"), QStringLiteral("Subject"), 80},
        {QStringLiteral("شماره مالیاتی"), QStringLiteral("TQ_TaxID"), 210},
        {QStringLiteral("وضعیت"), QStringLiteral("Status"), 420},
        {QStringLiteral("تلاش ها"), QStringLiteral("TQ_Tries"), 70},
        {QStringLiteral("تلاش بعدی"), QStringLiteral("TQ_NextTry"), 160},
    };
    return all;
}

QString credentialsText()
{
    return TaxCredentials::installed() ? QStringLiteral("کلید خصوصی و گواهی امضا: انتخاب شده است")
                                       : QStringLiteral("کلید خصوصی و گواهی امضا: انتخاب نشده است");
}

} // namespace

TfrmTaxQueue::TfrmTaxQueue(QWidget *parent) : QWidget(parent)
{
    msgBox = ScreenParts::prepareScreen(this, QStringLiteral("frmTaxQueue"), 14);
    QWidget *title = ScreenParts::titleBar(this, QStringLiteral("ӵ ارسال به سامانه مودیان"), &btnClose);
    guardedConnect(btnClose, &TkvButton::OnClick, this, &TfrmTaxQueue::btnCloseClick);

    btnTaxSendAgain = ScreenParts::toolButton("btnTaxSendAgain", QStringLiteral("ارسال دوباره Ӓ"), this);
    btnTaxCredentials = ScreenParts::toolButton("btnTaxCredentials",
                                                QStringLiteral("کلید و گواهی امضا ԫ"), this);
    guardedConnect(btnTaxSendAgain, &TkvButton::OnClick, this, &TfrmTaxQueue::btnTaxSendAgainClick);
    guardedConnect(btnTaxCredentials, &TkvButton::OnClick, this, &TfrmTaxQueue::btnTaxCredentialsClick);
    lblTaxCredentials = new QLabel(this);
    lblTaxCredentials->setObjectName(QStringLiteral("lblTaxCredentials"));
    lblTaxCredentials->setFont(AppFonts::melisa(13));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(10, 6, 10, 6);
    tools->addWidget(btnTaxSendAgain); // first is rightmost
    tools->addWidget(btnTaxCredentials);
    tools->addSpacing(20);
    tools->addWidget(lblTaxCredentials);
    tools->addStretch();

    sgTaxQueue = new DataGrid(this);
    sgTaxQueue->setObjectName(QStringLiteral("sgTaxQueue"));
    sgTaxQueue->setColumns(columns());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(tools);
    layout->addWidget(sgTaxQueue, 1);

    if (TaxSender *sender = TaxSender::instance())
        guardedConnect(sender, &TaxSender::changed, this, &TfrmTaxQueue::reload);
    ApplyGridLook(this);
    reload();
}

void TfrmTaxQueue::reload()
{
    const QVariant current = sgTaxQueue->selectedRow() >= 0
                                 ? sgTaxQueue->value(sgTaxQueue->selectedRow(), QStringLiteral("TQ_ID"))
                                 : QVariant();
    sgTaxQueue->setRows(TaxQueueStore::list());
    if (!current.isNull())
        sgTaxQueue->selectValue(QStringLiteral("TQ_ID"), current);
    lblTaxCredentials->setText(credentialsText());
}

bool TfrmTaxQueue::managerOnly()
{
    if (CurrentUserRoll == 0)
        return true;
    msgBox->Execute(maWarning, Warning,
                    QStringLiteral("ارسال به سامانه مودیان فقط برای مدیران سیستم قابل دسترسی می باشد."),
                    Understood, QString());
    return false;
}

void TfrmTaxQueue::btnTaxSendAgainClick()
{
    const int row = sgTaxQueue->selectedRow();
    if (row < 0 || !managerOnly())
        return;
    const StoreResult result =
        TaxQueueStore::sendAgain(qint64(sgTaxQueue->value(row, QStringLiteral("TQ_ID")).toDouble()));
    if (result.status == StoreResult::InUse) {
        msgBox->Execute(
            maWarning, Warning,
            QStringLiteral(
                "این بسته در سامانه مودیان ثبت شده، در حال بررسی است یا بسته دیگری جای آن را گرفته "
                "است و دوباره فرستاده نمی شود."),
            Understood, QString());
        return;
    }
    if (!result.ok()) {
        msgBox->Execute(maWarning, Warning, storeWarningText(result, QStringLiteral("ردیف")), Understood,
                        QString());
        return;
    }
    reload();
    TaxSender::nudge();
}

void TfrmTaxQueue::btnTaxCredentialsClick()
{
    if (!managerOnly())
        return;
    const QString key = DialogService::openFileName(this, QStringLiteral("کلید خصوصی (PEM)"), QString(),
                                                    QStringLiteral("کلید خصوصی \u2066(*.pem *.key);;همه فایل ها \u2066(*)"));
    if (key.isEmpty())
        return;
    const QString certificate =
        DialogService::openFileName(this, QStringLiteral("گواهی امضا (PEM)"), QString(),
                                    QStringLiteral("گواهی امضا \u2066(*.pem *.crt *.cer);;همه فایل ها \u2066(*)"));
    if (certificate.isEmpty())
        return;
    const QString problem = TaxCredentials::install(key, certificate);
    if (!problem.isEmpty()) {
        msgBox->Execute(maWarning, Warning, problem, Understood, QString());
        return;
    }
    msgBox->Execute(maInfo, QStringLiteral("پیام"), QStringLiteral("کلید خصوصی و گواهی امضا نگه داشته شد."),
                    Understood, QString());
    reload();
    TaxSender::nudge();
}

void TfrmTaxQueue::btnCloseClick()
{
    ReleaseScreen(this);
}
