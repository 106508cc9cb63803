#pragma once

// The program's own controls as the desktop's accessibility interface sees them: the flat button
// (TkvButton) is a button named by its caption, a clickable label (GlyphLabel) a link, or a button
// when it is a glyph only (the title bars' close, minimise and maximise, named by their hint), and
// each offers the press action. The glyph characters never reach a screen reader. A grid's view
// (DataGridView) is a table whose header cells report where their sections really are.
class QWidget;

namespace AccessibleControls {

// Installs the interface factory and ties every label, when it first shows, to the box beside it
// in its layout (QLabel::setBuddy, and the box's accessible name from the label's text); the
// application object does, once, when it is made.
void install();

// Ties the labels under root at once (what showing does).
void tieLabels(QWidget *root);

} // namespace AccessibleControls
