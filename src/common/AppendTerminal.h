#pragma once
// Appends traffic text to a transcript box: applies backspaces, makes every
// line end one CR LF, and keeps the box at 16384 characters or fewer (a box
// that has reached 16384 loses its first 4096 before the text goes in; a
// piece too long for the rest loses whole 4096-character steps at the front).
#include <QString>
#include <functional>

class TextBox;

// The text argument is changed as the box receives it (backspaces applied,
// line feeds normalised).
void AppendTerminal(TextBox& box, QString& text);

// The size rule of a transcript box, for writers that prepare their text
// themselves: a box that holds kTranscriptLimit characters or more loses its
// first kTranscriptCutStep before anything is added (TrimTranscriptBefore);
// when the new text would take it past the limit, whole steps go at the front
// of box and text together until the rest fits (TranscriptOverflowCut gives
// how many characters go, counted from the front of the box).
constexpr int kTranscriptLimit = 16384;
constexpr int kTranscriptCutStep = 4096;
void TrimTranscriptBefore(TextBox& box);
qsizetype TranscriptOverflowCut(qsizetype boxLength, qsizetype textLength);
// The same into the traffic window's box.
void AppendTerminal(const QString& text);

// Where the traffic window keeps its text: the window side installs a function
// that loads the window (hidden) and gives its box. Until then, or after an empty
// function, a box without a window collects the text.
void SetTerminalBoxProvider(std::function<TextBox&()> provider);

// Makes every line end CR LF: a CR without LF gets one (and a leading LF a CR
// in front), then every LF from the third character on without a CR before
// it gets one.
QString FixLineEnds(const QString& text);

// Appends a received piece as a traffic window shows it: the same as
// AppendTerminal(box, FixLineEnds(data) + CR LF), made without building the
// parts of a long piece that the size rule would cut at once.
void EchoTerminal(TextBox& box, const QString& data);
