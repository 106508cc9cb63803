#pragma once

#include <QChar>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

class QFont;
class QLabel;

// Captions keep their full text, including the glyph character that names their icon ("ویرایش ԫ").
// The glyph characters are letters of other scripts (Cyrillic, Armenian, Greek, a few combining
// marks); none of them may reach the screen as a letter. This one table maps each to an icon of the
// bundled icon font, and the labels and buttons draw that icon in the glyph's place.
namespace Glyphs {

struct Entry
{
    char16_t glyph;   // the character in the caption
    char16_t icon;    // its code point in the icon font
    const char *name; // what the icon means: "edit", "delete", "print", ...
};

// Every mapped glyph: first those the captions of the program use, then a few more for actions whose
// captions name no glyph of their own (view, filter, export, ...), found by name with glyph().
const QList<Entry> &table();

// True for a character that is drawn as an icon: any character of the glyph scripts, mapped or not.
bool isGlyph(QChar c);
bool containsGlyph(const QString &text);

// The icon drawn for a glyph; a glyph missing from the table gets a neutral circle (and a warning in
// the log), so no foreign letter shows. A null QChar for a character that is no glyph.
QChar iconFor(QChar glyph);

// The glyph character of a named action ("edit" -> U+052B); a null QChar for an unknown name.
QChar glyph(const QString &name);

// The caption as rich text for a QLabel: blanks and line breaks kept, each glyph replaced by its icon
// in the icon font. A caption without glyphs comes back escaped, as plain rich text. The direction is
// fixed (the application's unless given): an icon is no letter of either direction, so a caption
// that starts with one ("Ѻ لیست محصولات") would otherwise be laid out left to right.
QString toRichText(const QString &caption);
QString toRichText(const QString &caption, Qt::LayoutDirection direction);

// Puts a caption on a label, its glyphs drawn as icons. A caption of glyphs alone (and blanks) becomes
// plain text in the icon font on the base font's size: a rich-text label lays out a whole document,
// which is slow to make and costs the first window its start. Other captions with glyphs become rich
// text; a caption without glyphs, plain text in the text font.
void showCaption(QLabel *label, const QString &caption, const QFont &baseFont);

// The caption with every glyph removed and the blanks around it trimmed: what a screen reader or a
// tooltip should say.
QString plainText(const QString &caption);

// A glyph's icon drawn in one colour, for the places that take a QIcon (tool buttons, tabs).
QIcon icon(QChar glyph, const QColor &color, int pixelSize);
// An icon of the icon font by its own code point.
QIcon fontIcon(char16_t codePoint, const QColor &color, int pixelSize);

} // namespace Glyphs
