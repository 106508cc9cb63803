#include "settings/BackupSchedulePanel.h"

#include "app/Access.h"
#include "app/HandOver.h"
#include "util/HijriDate.h"
#include "widgets/frames/DialogService.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/look/kvButton.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QList<std::pair<BackupSchedule::When, QString>> &whenChoices()
{
    static const QList<std::pair<BackupSchedule::When, QString>> choices = {
        {BackupSchedule::When::Off, QStringLiteral("خاموش")},
        {BackupSchedule::When::Daily, QStringLiteral("روزی یک بار (اولین خروج هر روز)")},
        {BackupSchedule::When::Exit, QStringLiteral("در هر خروج از برنامه")},
        {BackupSchedule::When::Hours, QStringLiteral("هر چند ساعت در حین کار")},
    };
    return choices;
}

} // namespace

BackupSchedulePanel::BackupSchedulePanel(TkvMessageBox *box, QWidget *parent) : QWidget(parent), msgBox(box)
{
    setObjectName(QStringLiteral("pnlBackupSchedule"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);


    edtScheduleDir = new QLineEdit(this);
    edtScheduleDir->setObjectName(QStringLiteral("edtScheduleDir"));
    edtScheduleDir->setReadOnly(true);
    edtScheduleDir->setPlaceholderText(QStringLiteral("مسیر پشتیبان خودکار (دیسک دوم یا USB) ..."));
    edtScheduleDir->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    btnScheduleDir = ScreenParts::toolButton("btnScheduleDir", QStringLiteral("انتخاب مسیر Բ"), this);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edtScheduleDir, 1);
    folderRow->addWidget(btnScheduleDir);
    column->addLayout(folderRow);

    cbbBackupWhen = new QComboBox(this);
    cbbBackupWhen->setObjectName(QStringLiteral("cbbBackupWhen"));
    cbbBackupWhen->setAccessibleName(QStringLiteral("زمان پشتیبان گیری خودکار"));
    for (const auto &[when, caption] : whenChoices())
        cbbBackupWhen->addItem(caption, int(when));
    spnBackupHours = new QSpinBox(this);
    spnBackupHours->setObjectName(QStringLiteral("spnBackupHours"));
    spnBackupHours->setRange(1, 24);
    spnBackupHours->setSuffix(QStringLiteral(" ساعت"));
    spnBackupHours->setAccessibleName(QStringLiteral("فاصله پشتیبان ها به ساعت"));
    btnScheduleSave = ScreenParts::toolButton("btnScheduleSave", QStringLiteral("ذخیره ΁"), this);
    auto *whenRow = new QHBoxLayout;
    whenRow->addWidget(cbbBackupWhen, 1);
    whenRow->addWidget(spnBackupHours);
    whenRow->addWidget(btnScheduleSave);
    column->addLayout(whenRow);

    guardedConnect(btnScheduleDir, &TkvButton::OnClick, this, &BackupSchedulePanel::btnScheduleDirClick);
    guardedConnect(btnScheduleSave, &TkvButton::OnClick, this, &BackupSchedulePanel::btnScheduleSaveClick);
    connect(cbbBackupWhen, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        spnBackupHours->setEnabled(edited().when == BackupSchedule::When::Hours);
    });

    m_stored = BackupSchedule::load();
    edtScheduleDir->setText(QDir::toNativeSeparators(m_stored.folder));
    cbbBackupWhen->setCurrentIndex(qMax(0, cbbBackupWhen->findData(int(m_stored.when))));
    spnBackupHours->setValue(m_stored.hours);
    spnBackupHours->setEnabled(m_stored.when == BackupSchedule::When::Hours);
    showLastBackup();
}

BackupSchedule::Settings BackupSchedulePanel::edited() const
{
    BackupSchedule::Settings settings;
    settings.folder = QDir::fromNativeSeparators(edtScheduleDir->text().trimmed());
    settings.when = BackupSchedule::When(cbbBackupWhen->currentData().toInt());
    settings.hours = spnBackupHours->value();
    return settings;
}

void BackupSchedulePanel::btnScheduleDirClick()
{
    const QString folder = DialogService::chooseFolder(this, QStringLiteral("مسیر پشتیبان های خودکار"),
                                                       QStringLiteral("پوشه ای روی دیسک دوم یا حافظه USB را انتخاب کنید:"));
    if (!folder.isEmpty())
        edtScheduleDir->setText(QDir::toNativeSeparators(folder));
}

void BackupSchedulePanel::btnScheduleSaveClick()
{
    const QString warning = QStringLiteral("هشدار");
    if (!Access::isManager(CurrentUserRoll)) {
        msgBox->Execute(maWarning, warning, Access::settingsManagersOnlyMessage(), QStringLiteral("متوجه شدم"), QString());
        return;
    }
    const BackupSchedule::Settings settings = edited();
    if (settings.when != BackupSchedule::When::Off && settings.folder.isEmpty()) {
        msgBox->Execute(maWarning, warning, QStringLiteral("برای پشتیبان گیری خودکار ابتدا مسیر آن را انتخاب کنید."),
                        QStringLiteral("متوجه شدم"), QString());
        return;
    }
    QString error;
    if (!BackupSchedule::save(settings, &error)) {
        msgBox->Execute(maWarning, warning, error, QStringLiteral("متوجه شدم"), QString());
        return;
    }
    m_stored = settings;
    showLastBackup();
    msgBox->Execute(maConfirm, QStringLiteral("پیام"), QStringLiteral("زمان بندی پشتیبان گیری ذخیره شد."),
                    QStringLiteral("متشکرم"), QString());
}

void BackupSchedulePanel::showLastBackup()
{
    // Two rows fit beside the profile on a laptop's screen: where the last good backup stands is
    // the folder box's tip (the home screen warns when it is old or the folder is gone).
    QString state;
    const QDateTime last = BackupSchedule::lastGood(m_stored);
    if (m_stored.folder.isEmpty())
        state = QStringLiteral("پوشه ای برای پشتیبان گیری خودکار انتخاب نشده است.");
    else if (BackupSchedule::warning(m_stored) == BackupSchedule::Warning::FolderMissing)
        state = QStringLiteral("مسیر پشتیبان در دسترس نیست.");
    else if (!last.isValid())
        state = QStringLiteral("هنوز پشتیبانی در این مسیر نیست.");
    else
        state = QStringLiteral("آخرین پشتیبان: %1 ساعت %2")
                    .arg(THijriDate::DateText(last.date()), last.time().toString(QStringLiteral("HH:mm")));
    edtScheduleDir->setToolTip(state);
    edtScheduleDir->setAccessibleDescription(state);
}
