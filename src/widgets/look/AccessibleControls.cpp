#include "widgets/look/AccessibleControls.h"

#include "widgets/grid/DataGridAccessible.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/kvButton.h"
#include "widgets/look/GlyphLabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextDocumentFragment>

namespace {

// A control read as one piece: its caption labels are drawing, not children of their own.
class ControlAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

class ButtonAccessible : public ControlAccessible
{
public:
    explicit ButtonAccessible(TkvButton *button) : ControlAccessible(button, QAccessible::Button) {}

    TkvButton *button() const { return static_cast<TkvButton *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!button()->accessibleName().isEmpty())
                return button()->accessibleName();
            const QString name = Glyphs::plainText(button()->caption());
            return name.isEmpty() ? button()->toolTip() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return s;
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && button()->isEnabled())
            button()->click();
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action != pressAction() || button()->shortcut().isEmpty())
            return {};
        return {button()->shortcut().toString(QKeySequence::NativeText)};
    }
};

class LabelAccessible : public ControlAccessible
{
public:
    explicit LabelAccessible(GlyphLabel *label) : ControlAccessible(label, QAccessible::StaticText) {}

    GlyphLabel *label() const { return static_cast<GlyphLabel *>(object()); }
    bool clickable() const { return label()->isButtonLike() || label()->hotTextColor().isValid(); }

    QAccessible::Role role() const override
    {
        if (label()->isButtonLike())
            return QAccessible::Button;
        return clickable() ? QAccessible::Link : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!label()->accessibleName().isEmpty())
                return label()->accessibleName();
            // A glyph says nothing: the hint names it.
            if (label()->isButtonLike() && !label()->toolTip().isEmpty())
                return label()->toolTip();
            const QString text = Glyphs::plainText(label()->caption());
            return text.isEmpty() ? label()->toolTip() : text;
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return clickable() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && clickable() && label()->isEnabled())
            label()->click();
    }
};

QAccessibleInterface *controlFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TkvButton"))
        return new ButtonAccessible(static_cast<TkvButton *>(object));
    if (className == QLatin1String("GlyphLabel"))
        return new LabelAccessible(static_cast<GlyphLabel *>(object));
    if (className == QLatin1String("DataGridView"))
        return new DataGridAccessible(static_cast<QTableView *>(object));
    return nullptr;
}

bool isBox(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget);
}

// The box a layout item stands for: the widget itself, or the first box of a nested row (a code box
// with its search button) or of a composite box (the plate's four parts).
QWidget *boxOf(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (QWidget *widget = item->widget()) {
        if (isBox(widget))
            return widget;
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
            widget->inherits("TkvButton"))
            return nullptr;
        for (QWidget *child : widget->findChildren<QWidget *>()) {
            if (isBox(child))
                return widget; // the composite box is named as one
        }
        return nullptr;
    }
    if (QLayout *layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget *box = boxOf(layout->itemAt(i)))
                return box;
        }
    }
    return nullptr;
}

// The item after `label` in the layout that holds it: the next cell of a grid row, the field of a
// form row, the next item of a row.
QWidget *boxBeside(QLayout *layout, QLabel *label)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == label) {
            if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                return boxOf(grid->itemAtPosition(row, column + columns));
            }
            if (auto *form = qobject_cast<QFormLayout *>(layout)) {
                int row = 0;
                QFormLayout::ItemRole role = QFormLayout::LabelRole;
                form->getItemPosition(i, &row, &role);
                return role == QFormLayout::LabelRole ? boxOf(form->itemAt(row, QFormLayout::FieldRole)) : nullptr;
            }
            // In a row only a box right beside it: a heading over a section names no box.
            if (qobject_cast<QBoxLayout *>(layout) && i + 1 < layout->count() && layout->itemAt(i + 1)->widget())
                return boxOf(layout->itemAt(i + 1));
            return nullptr;
        }
        if (QLayout *nested = item->layout()) {
            if (QWidget *box = boxBeside(nested, label))
                return box;
        }
    }
    return nullptr;
}

QString plainLabelText(const QLabel *label)
{
    QString text = label->inherits("GlyphLabel") ? Glyphs::plainText(static_cast<const GlyphLabel *>(label)->caption())
                   : label->textFormat() == Qt::PlainText ? label->text()
                                                          : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
        text = text.left(text.size() - 1).trimmed();
    return text;
}

// Ties a label to the box beside it: the label's buddy, and the box's accessible name unless it
// has one. A screen reader then reads "کد مشتری" on the box, not only its placeholder.
void tie(QLabel *label)
{
    QWidget *holder = label->parentWidget();
    if (label->buddy() || !holder || !holder->layout())
        return;
    QWidget *box = boxBeside(holder->layout(), label);
    const QString name = plainLabelText(label);
    if (!box || name.isEmpty())
        return;
    label->setBuddy(box);
    if (box->accessibleName().isEmpty())
        box->setAccessibleName(name);
}

// Ties each label when it first shows.
class LabelTier : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto *label = qobject_cast<QLabel *>(watched))
                tie(label);
        }
        return false;
    }
};

} // namespace

namespace AccessibleControls {

void install()
{
    static LabelTier *tier = nullptr;
    QAccessible::installFactory(controlFactory);
    if (!tier) {
        tier = new LabelTier(qApp);
        qApp->installEventFilter(tier);
    }
}

void tieLabels(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        tie(label);
}

} // namespace AccessibleControls
