#include "shell/frmAbout.h"

#include "app/AppFolders.h"
#include "widgets/look/AppFonts.h"
#include "widgets/frames/DialogService.h"
#include "widgets/look/Look.h"
#include "widgets/look/kvButton.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/look/LogoView.h"
#include "widgets/look/Pictures.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/GuardedSlot.h"
#include "app/AppInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(15));

    TkvButton *btnClose = nullptr;
    QWidget *pnlTitle = ScreenParts::titleBar(this, QStringLiteral("խ درباره ما ..."), &btnClose);
    guardedConnect(btnClose, &TkvButton::OnClick, this, &TfrmAbout::btnCloseClick);

    auto *logo = new LogoView(QSize(350, 126), this);

    auto *description = new QLabel(this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: #4B4B4B;"));
    description->setText(QStringLiteral(
        "نرم افزار فاکتور شن و ماسه برای دفتر فروش معادن و کارگاه های شن و ماسه ساخته شده است: "
        "ثبت حواله برای هر کامیون بارگیری شده روی باسکول، صدور فاکتور فروش با مالیات بر ارزش افزوده "
        "(دستی یا از حواله های باز مشتری)، ثبت اسناد هزینه، نگهداری مشتریان، کالاها، گروه های هزینه و "
        "هزینه ها، چاپ حواله و فاکتور و گزارش ها، خروجی اکسل و پشتیبان گیری از اطلاعات.\n\n"
        "همه اطلاعات در یک پرونده پایگاه داده در پوشه DataBase کنار برنامه نگهداری می شود."));

    auto *version = new QLabel(QStringLiteral("نسخه \u2066%1\u2069").arg(AppInfo::Version), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setStyleSheet(QStringLiteral("color: #4B4B4B; font-weight: bold;"));

    auto *folderLink = new GlyphLabel(QStringLiteral("باز کردن پوشه برنامه"), this);
    folderLink->setObjectName(QStringLiteral("lblProgramFolder"));
    folderLink->setTextColor(QColor(0x15, 0x1C, 0x55));
    folderLink->setHotTextColor(QColor(0x07, 0x4A, 0xE5));
    folderLink->setCursor(Qt::PointingHandCursor);
    guardedConnect(folderLink, &GlyphLabel::clicked, this, [] {
        InitAppFolders();
        DialogService::openWithSystem(AppPath);
    });


    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTitle);
    layout->addLayout(body, 1);
    layout = body;
    layout->addSpacing(20);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(description);
    layout->addWidget(folderLink, 0, Qt::AlignRight | Qt::AlignAbsolute);
    layout->addStretch();
}

void TfrmAbout::btnCloseClick()
{
    ReleaseScreen(this);
}
