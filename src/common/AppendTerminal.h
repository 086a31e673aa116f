#pragma once
// Appends traffic text to a transcript box: keeps the box below 16384
// characters, applies backspaces and makes every line end one CR LF.
#include <QString>
#include <functional>

class TextBox;

// The text argument is changed as the box receives it (backspaces applied,
// line feeds normalised).
void AppendTerminal(TextBox& box, QString& text);
// The same into the traffic window's box.
void AppendTerminal(const QString& text);

// Where the traffic window keeps its text: the window side installs a function
// that loads the window (hidden) and gives its box. Until then, or after an empty
// function, a box without a window collects the text.
void SetTerminalBoxProvider(std::function<TextBox&()> provider);
