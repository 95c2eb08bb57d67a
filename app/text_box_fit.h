#pragma once
// How tall a plain-text box must be to show all of its text, so that a box without scroll bars
// reads whole at any font size.

class QPlainTextEdit;

// The height, frame and margins included, at which the box shows its whole text word-wrapped
// at the given width (the box's own width, frame and margins included); 0 for an empty box.
int plain_text_box_height(const QPlainTextEdit *box, int width);
