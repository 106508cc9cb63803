#include "masterdata/RecordTab.h"

#include "app/HandOver.h"
#include "util/NumberText.h"
#include "widgets/look/AppFonts.h"
#include "widgets/entry/FormParts.h"
#include "widgets/look/Look.h"
#include "widgets/frames/RoleGate.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridExport.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/Shortcuts.h"

#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const int EntryPanelWidth = 340;
const int SecondColumnWidth = 300;
// More fields than this beside their labels take a second column.
const int FieldsInOneColumn = 9;
const QString Warning = QStringLiteral("هشدار");
} // namespace

RecordTab::RecordTab(RecordTabSetup setup, TkvMessageBox *messageBox, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), msgBox(messageBox)
{
    setLayoutDirection(Qt::RightToLeft);
    setObjectName(m_setup.objectName);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_setup.gridName);
    addButtons();

    QWidget *panel = buildPanel();
    QWidget *side = panel;
    if (m_setup.panel == RecordTabSetup::Panel::LabelsBeside) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(m_setup.scrollName);
        m_scroll->setWidget(panel);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        side = m_scroll;
    }
    side->setFixedWidth(EntryPanelWidth + (fieldColumns() - 1) * SecondColumnWidth);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(4);
    for (TkvButton *button : m_buttons)
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    // The tab's list to a spreadsheet, CSV or PDF, titled as the tab reads.
    TkvButton *exportButton = FormParts::toolButton("btnExport", GridExport::caption(), this);
    buttonRow->addWidget(exportButton);
    GridExport::connectButton(exportButton, m_grid, [this] {
        GridExport::Subject subject;
        subject.title = m_setup.title;
        for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                if (const int index = tabs->indexOf(this); index >= 0)
                    subject.title = tabs->tabText(index);
                break;
            }
        }
        return subject;
    });
    auto *listSide = new QVBoxLayout;
    listSide->setSpacing(6);
    listSide->addLayout(buttonRow);
    listSide->addWidget(m_grid, 1);

    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(10);
    page->addWidget(side); // first is rightmost, right to left
    page->addLayout(listSide, 1);

    m_grid->setColumns(m_setup.columns);
    m_grid->setRows(RowSet{});
}

void RecordTab::addButtons()
{
    for (const TabButton &b : m_setup.buttons) {
        TkvButton *button = FormParts::toolButton(b.name, b.caption, this);
        switch (b.action) {
        case TabButton::Edit:
            guardedConnect(button, &TkvButton::OnClick, this, &RecordTab::edit);
            break;
        case TabButton::Search:
            guardedConnect(button, &TkvButton::OnClick, this, &RecordTab::search);
            break;
        case TabButton::Delete:
            guardedConnect(button, &TkvButton::OnClick, this, &RecordTab::remove);
            break;
        case TabButton::OpenList:
            guardedConnect(button, &TkvButton::OnClick, this,
                    [this, kind = b.listKind, slot = b.listSlot] { openList(kind, slot); });
            break;
        }
        m_buttons << button;
    }
}

QWidget *RecordTab::buildPanel()
{
    auto *panel = new QWidget(m_setup.panel == RecordTabSetup::Panel::LabelsAbove ? this : nullptr);
    panel->setObjectName(m_setup.panelName);
    const bool beside = m_setup.panel == RecordTabSetup::Panel::LabelsBeside;

    // Beside their labels, the fields run in one or two columns, each its own grid so that a tall
    // memo in one column does not stretch the rows of the other.
    auto *rows = new QHBoxLayout;
    rows->setSpacing(16);
    QList<QGridLayout *> fieldGrids;
    for (int c = 0; c < fieldColumns(); ++c) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        auto *stack = new QVBoxLayout;
        stack->addLayout(grid);
        stack->addStretch();
        rows->addLayout(stack, 1);
        fieldGrids << grid;
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    m_entries.reserve(m_setup.fields.size());
    const int rowsPerColumn = int(m_setup.fields.size() + fieldColumns() - 1) / fieldColumns();
    QWidget *previous = nullptr;
    for (const RecordField &field : m_setup.fields) {
        Entry entry;
        entry.field = field;
        const QString name =
            !field.boxName.isEmpty()
                ? field.boxName
                : (field.box == RecordField::Memo ? QStringLiteral("mmo") : QStringLiteral("edt")) + field.column;
        GlyphLabel *label = FormParts::label(QStringLiteral("lbl") + field.column, field.label, panel);
        if (!m_codeLabel)
            m_codeLabel = label;
        QLayout *withUnit = nullptr;
        switch (field.box) {
        case RecordField::Line:
            entry.box = FormParts::lineBox(name, panel, field.hint);
            break;
        case RecordField::Memo:
            entry.box = FormParts::memoBox(name, panel);
            break;
        case RecordField::Amount: {
            entry.box = FormParts::lineBox(name, panel, field.hint);
            withUnit = FormParts::withButton(
                entry.box, FormParts::label(QStringLiteral("lblRial"), QStringLiteral("ریال"), panel));
            static_cast<QHBoxLayout *>(withUnit)->setSpacing(6);
            break;
        }
        case RecordField::Choice:
            entry.box = FormParts::choiceBox(name, panel);
            entry.ids = new QComboBox(panel);
            entry.ids->setObjectName(field.idsName);
            entry.ids->hide();
            break;
        }
        if (beside) {
            // Long panels run in two columns of fields, right then left, so all of them and the save
            // button show on a 1366 x 768 screen.
            const int index = int(m_entries.size());
            QGridLayout *grid = fieldGrids[index / rowsPerColumn];
            const int row = index % rowsPerColumn;
            grid->addWidget(label, row, 0, field.box == RecordField::Memo ? Qt::AlignTop : Qt::AlignVCenter);
            if (withUnit)
                grid->addLayout(withUnit, row, 1);
            else
                grid->addWidget(entry.box, row, 1);
        } else {
            if (!column->isEmpty())
                column->addSpacing(6);
            column->addWidget(label);
            if (withUnit)
                column->addLayout(withUnit);
            else
                column->addWidget(entry.box);
        }
        if (previous)
            setTabOrder(previous, entry.box);
        previous = entry.box;
        m_entries << entry;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        Entry &e = m_entries[i];
        if (!e.ids)
            continue;
        auto *names = static_cast<QComboBox *>(e.box);
        guardedConnect(names, &QComboBox::currentIndexChanged, this,
                [this, i] { selectChoice(m_entries[i], static_cast<QComboBox *>(m_entries[i].box)->currentIndex()); });
        guardedConnect(e.ids, &QComboBox::currentIndexChanged, this,
                [this, i] { selectChoice(m_entries[i], m_entries[i].ids->currentIndex()); });
        guardedConnect(names, &QComboBox::editTextChanged, this,
                [this, i](const QString &text) { choiceEdited(m_entries[i], text); });
    }

    m_save = FormParts::primaryButton(m_setup.saveName, m_setup.saveCaption, panel);
    setTabOrder(previous, m_save);
    guardedConnect(m_save, &TkvButton::OnClick, this, &RecordTab::save);
    m_cancel = FormParts::toolButton("btnCancel", QStringLiteral("انصراف"), panel);
    m_cancel->setFlat(false);
    m_cancel->setToolTip(Shortcuts::hint(QStringLiteral("انصراف از ویرایش و خالی کردن کادرها"), Shortcuts::Back));
    setTabOrder(m_save, m_cancel);
    guardedConnect(m_cancel, &TkvButton::OnClick, this, &RecordTab::cancel);
    // Esc in the panel cancels what is typed there; with nothing to cancel it goes back, as elsewhere.
    for (const Entry &e : std::as_const(m_entries))
        e.box->installEventFilter(this);
    m_save->installEventFilter(this);
    m_cancel->installEventFilter(this);

    auto *layout = new QVBoxLayout(panel);
    if (beside) {
        auto *title = FormParts::label(m_setup.titleName, m_setup.title, panel);
        title->setFont(AppFonts::melisa(16, true));
        title->setTextColor(Look::Red);
        layout->setContentsMargins(4, 4, 12, 4);
        layout->addWidget(title);
        layout->addSpacing(6);
        layout->addLayout(rows);
        layout->addSpacing(8);
        delete column;
    } else {
        delete rows;
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(6);
        layout->addLayout(column);
        layout->addSpacing(4);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    layout->addStretch();
    return panel;
}

int RecordTab::fieldColumns() const
{
    const bool beside = m_setup.panel == RecordTabSetup::Panel::LabelsBeside;
    return beside && m_setup.fields.size() > FieldsInOneColumn ? 2 : 1;
}

QWidget *RecordTab::box(const QString &column) const
{
    for (const Entry &e : m_entries) {
        if (e.field.column == column)
            return e.box;
    }
    return nullptr;
}

RecordTab::Entry *RecordTab::entry(const QString &column)
{
    for (Entry &e : m_entries) {
        if (e.field.column == column)
            return &e;
    }
    return nullptr;
}

QString RecordTab::warnName(const RecordField &field) const
{
    if (!field.warnName.isEmpty())
        return field.warnName;
    for (const GridColumn &column : m_setup.columns) {
        if (column.field == field.column)
            return column.header;
    }
    return field.column;
}

void RecordTab::scrollToTop()
{
    if (m_scroll)
        m_scroll->verticalScrollBar()->setValue(0);
}

QString RecordTab::selectedCode(const DataGrid *grid)
{
    const int row = grid->selectedRow();
    if (row < 0)
        return QString();
    return NumberText::fromValue(grid->value(row, 0)).trimmed();
}

bool RecordTab::sameCode(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const double x = NumberText::parse(a, &okA);
    const double y = NumberText::parse(b, &okB);
    return okA && okB ? x == y : a.trimmed() == b.trimmed();
}

bool RecordTab::ask(const TabMessage &message)
{
    return msgBox->Execute(maWarning, Warning, message.text, message.ok, message.abort);
}

void RecordTab::markCode(const QColor &color)
{
    if (m_setup.markCodeLabel)
        m_codeLabel->setTextColor(color);
}

void RecordTab::tabShow()
{
    if (m_setup.forgetCodeOnShow)
        m_code.clear();
    EditMode = 0;
    m_editing = false;
    unlockCode();
    load(!m_setup.keepPanelOnShow);
    if (m_setup.keepPanelOnShow)
        m_grid->view()->setFocus();
}

void RecordTab::unlockCode()
{
    if (m_setup.codeLockedWhenUsed)
        FormParts::setLocked(m_entries.first().box, false, true);
}

void RecordTab::fillChoices()
{
    for (Entry &e : m_entries) {
        if (!e.ids)
            continue;
        auto *names = static_cast<QComboBox *>(e.box);
        // A reload during an edit keeps the item the edit has chosen.
        const QString chosen = e.ids->currentIndex() >= 0 ? e.ids->currentText() : QString();
        {
            const QSignalBlocker blockIds(e.ids);
            const QSignalBlocker blockNames(names);
            e.ids->clear();
            names->clear();
            const RowSet items = e.field.choices();
            for (const QVariantList &item : items.rows) {
                e.ids->addItem(NumberText::fromValue(item.at(0)));
                names->addItem(NumberText::fromValue(item.at(1)));
            }
        }
        selectChoice(e, m_editing ? e.ids->findText(chosen) : (e.ids->count() > 0 ? 0 : -1));
    }
}

void RecordTab::selectChoice(Entry &e, int index)
{
    auto *names = static_cast<QComboBox *>(e.box);
    const QSignalBlocker blockIds(e.ids);
    const QSignalBlocker blockNames(names);
    e.ids->setCurrentIndex(index);
    if (index >= 0) {
        names->setCurrentIndex(index);
        return;
    }
    // No item chosen, but what the user typed stays in the box.
    const QString typed = names->currentText();
    names->setCurrentIndex(-1);
    names->setEditText(typed);
}

void RecordTab::choiceEdited(Entry &e, const QString &text)
{
    auto *names = static_cast<QComboBox *>(e.box);
    const int current = names->currentIndex();
    if (current >= 0 && names->itemText(current) == text)
        return; // still the chosen item (two may share a name)
    selectChoice(e, names->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void RecordTab::load(bool emptyIt)
{
    if (emptyIt)
        emptyPanel();
    fillChoices();
    m_grid->setColumns(m_setup.columns);
    m_grid->setRows(RowSet{});
    m_grid->setRows(m_setup.list());
}

void RecordTab::emptyPanel()
{
    for (Entry &e : m_entries) {
        if (e.ids)
            selectChoice(e, e.ids->count() > 0 ? 0 : -1);
        else
            FormParts::setTextOf(e.box, QString());
    }
}

RecordValues RecordTab::entered() const
{
    RecordValues values;
    for (const Entry &e : m_entries) {
        if (e.ids)
            values.insert(e.field.column, e.ids->currentIndex() >= 0 ? e.ids->currentText() : QString());
        else
            values.insert(e.field.column, FormParts::textOf(e.box));
    }
    return values;
}

void RecordTab::show(const RecordValues &values)
{
    for (Entry &e : m_entries) {
        if (e.ids)
            selectChoice(e, e.ids->findText(values.value(e.field.column)));
        else
            FormParts::setTextOf(e.box, values.value(e.field.column));
    }
}

void RecordTab::edit()
{
    const QString code = selectedCode(m_grid);
    // A row without a code leaves whatever edit is going on as it is.
    if (code.isEmpty())
        return;
    if (m_setup.roleCheck && !RoleGate::check())
        return;
    m_code = code;
    m_editing = true;
    EditMode = 1;
    if (const std::optional<RecordValues> record = m_setup.get(code)) {
        show(*record);
        m_save->setCaption(m_setup.updateCaption);
    }
    // A record that others name by its code keeps it.
    if (m_setup.codeLockedWhenUsed)
        FormParts::setLocked(m_entries.first().box, m_setup.codeLockedWhenUsed(code), true);
}

void RecordTab::save()
{
    QWidget *codeBox = m_entries.first().box;
    if (!m_setup.codeMissing.text.isEmpty() && FormParts::textOf(codeBox).trimmed().isEmpty()) {
        if (ask(m_setup.codeMissing)) {
            markCode(FormParts::RefusedLabel);
            FormParts::setTextOf(codeBox, QString());
            codeBox->setFocus();
        }
        return;
    }

    const RecordValues values = entered();
    const StoreResult result = m_editing ? m_setup.update(m_code, values) : m_setup.add(values);
    if (result.status == StoreResult::Duplicate) {
        const bool changeCode = ask(m_setup.duplicate);
        // A refused update keeps what was typed and stays in edit, whatever the tab does for a new record.
        if (m_setup.duplicateKeepsEntry || m_editing) {
            if (changeCode) {
                FormParts::setTextOf(codeBox, QString());
                codeBox->setFocus();
            }
            markCode(FormParts::RefusedLabel);
            return;
        }
    } else if (!result.ok()) {
        // Nothing was written: the user corrects the value and presses again.
        const Entry *e = entry(result.field);
        if (e && e->box == codeBox)
            markCode(FormParts::RefusedLabel);
        msgBox->Execute(maWarning, Warning, storeWarningText(result, e ? warnName(e->field) : result.field),
                        QStringLiteral("متوجه شدم"), QString());
        if (e) {
            if (m_scroll)
                m_scroll->ensureWidgetVisible(e->box);
            e->box->setFocus();
        }
        return;
    } else {
        markCode(FormParts::QuietLabel);
    }
    endEdit();
}

bool RecordTab::panelHoldsSomething() const
{
    if (m_editing)
        return true;
    for (const Entry &e : m_entries) {
        if (!e.ids && !FormParts::textOf(e.box).trimmed().isEmpty())
            return true;
    }
    return false;
}

void RecordTab::cancel()
{
    if (m_editing) {
        endEdit();
        return;
    }
    emptyPanel();
    m_entries.first().box->setFocus();
}

bool RecordTab::eventFilter(QObject *watched, QEvent *event)
{
    const bool escape = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
                        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (escape && panelHoldsSomething()) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RecordTab::endEdit()
{
    m_save->setCaption(m_setup.saveCaption);
    EditMode = 0;
    m_editing = false;
    unlockCode();
    load(true);
    scrollToTop();
    m_entries.first().box->setFocus();
}

void RecordTab::remove()
{
    const QString code = selectedCode(m_grid);
    if (code.isEmpty())
        return;
    if (m_setup.roleCheck && !RoleGate::check())
        return;
    if (m_setup.isInUse && m_setup.isInUse(code)) {
        ask(m_setup.inUse);
        return;
    }
    // The question names the record: its code and the name beside it in the grid.
    TabMessage question = m_setup.deleteQuestion;
    const int row = m_grid->selectedRow();
    const QString name = row >= 0 && m_grid->columns().size() > 1 ? m_grid->text(row, 1).trimmed() : QString();
    question.text += name.isEmpty() ? QStringLiteral("\n(کد « %1 »)").arg(code)
                                    : QStringLiteral("\n(کد « %1 »: %2)").arg(code, name);
    if (!ask(question))
        return;
    if (m_setup.remove(code).status == StoreResult::InUse) {
        ask(m_setup.inUse);
        return;
    }
    if (m_editing && sameCode(code, m_code))
        endEdit(); // the record under edit is gone: a later save must not bring it back as an update
    else
        load(!m_editing && !m_setup.keepPanelOnShow); // an edit of another record keeps what was typed
}

void RecordTab::search()
{
    m_grid->toggleFindBar();
}

void RecordTab::openList(int kind, QString *slot)
{
    const QString code = selectedCode(m_grid);
    if (code.isEmpty())
        return;
    PickKind = kind;
    *slot = code;
    ShowFrame(QStringLiteral("List"));
}
