#pragma once

#include <QWidget>

class QLineEdit;

// The number plate of a truck as four boxes drawn over a blank Iranian plate. Left to right, as on
// the plate itself whatever the window's direction: the national band (flag and "I.R. IRAN"), P1
// (two digits, edtORD_Car_P1), P2 (the letter, edtORD_Car_P2), P3 (three digits, edtORD_Car_P3) and,
// behind a dividing line, the region field headed "ایران" with P4 (the two-digit region code,
// edtORD_Car_P4).
class PlateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit PlateEdit(QWidget *parent = nullptr);

    // Parts 1 to 4.
    QLineEdit *part(int number) const;
    QString text(int number) const;
    void setText(int number, const QString &text);
    void setReadOnly(bool readOnly);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRectF plateRect() const;
    QRectF bandRect() const;
    QRectF regionRect() const;
    QRect partRect(int number) const;

    QLineEdit *m_parts[4] = {};
};
