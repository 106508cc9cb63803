#pragma once

#include <QColor>

class QApplication;
class QWidget;

// The program's colours, in one place so every window agrees.
namespace Look {

inline const QColor Red = QColor(0xE2, 0x00, 0x1A);        // title bars, hot buttons, icons
inline const QColor PaleRed = QColor(0xFF, 0xA6, 0xB1);    // close glyph at rest, pressed buttons
inline const QColor HomeButton = QColor(0xFF, 0x80, 0x8F); // the home screen's square buttons
inline const QColor Background = QColor(0xEF, 0xEF, 0xEF); // main window and screens
inline const QColor DialogBackground = QColor(0xF5, 0xF5, 0xF5);
inline const QColor Text = QColor(0x4B, 0x4B, 0x4B);
// Message text and a locked box's grey text: 5.4:1 and more on the backgrounds.
inline const QColor MessageText = QColor(0x61, 0x61, 0x61);
// The text of a control that is off (a date box of a stored order): 4.7:1 on Background.
inline const QColor DisabledText = QColor(0x6A, 0x6A, 0x6A);
inline const QColor Blue = QColor(0x26, 0xA0, 0xDA); // selection, welcome greeting
inline const QColor White = QColor(Qt::white);
inline const QColor ButtonFace = QColor(0xE8, 0xE8, 0xE8); // a raised button on a white panel

// The application's palette with readable text on controls that are off.
void applyReadableDisabledText(QApplication *app);

// Paints the widget's whole background in one colour (panels, bars, windows).
void fill(QWidget *widget, const QColor &color);
// The colour of a label's text (its palette's, not a style sheet's).
void setTextColor(QWidget *widget, const QColor &color);

} // namespace Look
