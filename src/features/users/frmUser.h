#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class TkvButton;
class DataGrid;
class TkvMessageBox;
class UserEntryPanel;

// User management ("frmUser"): every user in a list with their photos, and the entry panel that adds a
// user or replaces the one taken into edit. Passwords never reach the list; an edit starts with both
// password boxes empty and keeps the stored password unless a new one is typed twice.
class TfrmUser : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmUser(QWidget *parent = nullptr);

    void InitUserGrid();
    void LoadUsers();

    // Whether the entry panel adds (0) or replaces the user taken into edit (1).
    int editMode() const { return m_editMode; }
    // The picture file the next save stores; empty when it stores none.
    QString imageFilePath() const { return ImageFilePath; }

public Q_SLOTS:
    void btnEditClick();
    void btnDeleteClick();
    void btnInsertImageClick();
    void btnSaveClick();
    void btnCloseClick();

private:
    bool checkEntry();
    bool storeUser(); // false when the store refused (a warning was shown)
    void resetEntry();
    void setEditMode(int mode);
    void removeEditPhotoFile();

    TkvMessageBox *msgBox = nullptr;
    DataGrid *sgUsers = nullptr;
    TkvButton *btnEdit = nullptr;
    TkvButton *btnDelete = nullptr;
    UserEntryPanel *pnlEntry = nullptr;

    QString USERID;          // login name of the user under edit, as it was when the edit began
    int USERNo = 0;          // USER_No of the user under edit, written by every save
    QString ImageFilePath;   // the picture file to store with the next save
    QByteArray m_photo;      // that picture's bytes, as measured when it was chosen (or as stored)
    QString m_editPhotoFile; // the copy of the edited user's photo this screen wrote into TempPath
    // The panel's own mode: EditMode is shared with other screens and reset by the main menu, which
    // must not turn a pending update into an add.
    int m_editMode = 0;
};
