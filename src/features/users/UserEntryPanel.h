#pragma once

#include <QScrollArea>

class QComboBox;
class QLabel;
class QLineEdit;
class TkvButton;
class GlyphLabel;

// The entry side of the user screen: login name, e-mail, names, password twice, role and photo,
// with the picture limits noted beside the photo and the save button at the bottom. It only holds
// and shows; the screen decides what a button does.
class UserEntryPanel : public QScrollArea
{
    Q_OBJECT
public:
    explicit UserEntryPanel(QWidget *parent = nullptr);

    static const QColor NormalLabel;  // #808080
    static const QColor RefusedLabel; // #800000, the label of a field that was refused

    static QString saveCaption();   // "ذخیره کاربر جدید ΁"
    static QString updateCaption(); // "بروزرسانی کاربر ΁"

    // The flat command button of this screen: pale, red under the mouse.
    static TkvButton *commandButton(const char *name, const QString &caption, QWidget *parent);

    // Turns a field's label maroon.
    void markRefused(GlyphLabel *label);
    // Empties the six boxes, selects the first role, shows the default avatar, greys the required
    // labels and puts the focus in the login name.
    void reset();
    // The photo box shows this picture, or the default avatar for a null one.
    void showPhoto(const QImage &picture);
    bool showsDefaultPhoto() const { return m_defaultPhoto; }

    GlyphLabel *lblUSER_ID = nullptr;
    GlyphLabel *lblUSER_Email = nullptr;
    GlyphLabel *lblUSER_Name = nullptr;
    GlyphLabel *lblUSER_Family = nullptr;
    GlyphLabel *lblUSER_Password = nullptr;
    GlyphLabel *lblUSER_RePassword = nullptr;
    GlyphLabel *lblUSER_Roll = nullptr;
    GlyphLabel *lblUSER_Photo = nullptr;

    QLineEdit *edtUSER_ID = nullptr;
    QLineEdit *edtUSER_Email = nullptr;
    QLineEdit *edtUSER_Name = nullptr;
    QLineEdit *edtUSER_Family = nullptr;
    QLineEdit *edtUSER_Password = nullptr;
    QLineEdit *edtUSER_RePassword = nullptr;
    QComboBox *cmbUSER_Roll = nullptr;
    QLabel *imgUSER_Photo = nullptr;
    TkvButton *btnInsertImage = nullptr;
    TkvButton *btnSave = nullptr;

private:
    GlyphLabel *addLabel(const char *name, const QString &caption);

    QWidget *m_body = nullptr;
    bool m_defaultPhoto = true;
};

// The picture shown for a user without a photo.
QPixmap defaultUserAvatar(const QSize &size);
