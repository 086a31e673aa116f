#pragma once
// Appends traffic text to a transcript box: keeps the box below 16384
// characters, applies backspaces and makes every line end one CR LF.
#include <QString>

class TextBox;

// The text argument is changed as the box receives it (backspaces applied,
// line feeds normalised).
void AppendTerminal(TextBox& box, QString& text);
// The same into the traffic window, which is loaded hidden when needed.
void AppendTerminal(const QString& text);
