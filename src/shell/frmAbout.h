#pragma once

#include <QWidget>

// What the program is, its logo, and where its files are.
class TfrmAbout : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

public Q_SLOTS:
    void btnCloseClick();
};
