#pragma once

#include <QWidget>

// A plain window with the application title: what the program shows after start-up until the
// sign-in and the main window take its place.
class StartWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StartWindow(QWidget *parent = nullptr);
};
