#pragma once
// Building the controls of the dialog windows: each control is made with its
// name (the QObject name), its caption and its place in twips (1440 to the
// inch) inside its parent, so a window's layout reads as one table of calls.
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dlg {

// Standard heights: one line of text and a command button.
constexpr int kLineHeight = 285;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// Places w at left, top with the given size (twips).
void Place(QWidget* w, int left, int top, int width, int height);

// A label shows its text as written (never as markup).
QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height = kLineHeight);
QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                 int height = kLineHeight);
QRadioButton* Option(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                     int height = kLineHeight);
QLineEdit* Edit(QWidget* parent, const char* name, int left, int top, int width, int height = kLineHeight + 30);
QComboBox* Combo(QWidget* parent, const char* name, int left, int top, int width);
QPushButton* Button(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width = kButtonWidth, int height = kButtonHeight);
QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height);

// Sets the window's inside to a fixed size (twips).
void FixSize(QWidget* window, int width, int height);

// Puts the caret of every text box inside window at the start of its text, so
// that a text longer than its box shows its beginning rather than its end.
void ShowTextStarts(QWidget* window);

// Runs refresh each time the window is shown or comes to the front, so that
// what a long-lived window shows of the settings is current (they may have
// changed while it was hidden or behind the options).
void OnShown(QWidget* window, std::function<void()> refresh);
// Runs fn each time the widget loses the keyboard focus.
void OnFocusOut(QWidget* widget, std::function<void()> fn);

} // namespace dlg
