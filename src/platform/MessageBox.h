#pragma once
// Every message box of the program and of its two libraries goes through MsgBox.
// Needs Qt Core only: the windows that show boxes and dialogs (QMessageBox,
// QFileDialog, QPrintDialog) are installed at start-up by the window side
// (common/ui/WindowServices.h). Tests install a handler that answers from a
// script and records what was asked; it comes before the windows.
#include <QString>
#include <functional>
#include "platform/PlatformExport.h"

// Buttons, icon and default button, added together as one style value.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user chose.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MessageBoxRequest {
    QString prompt;
    int style = vbOKOnly;
    QString title;

    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
    // The answer a user pressing Enter would give.
    QV_PLATFORM_API int defaultAnswer() const;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows the box (or asks the installed handler) and returns the button chosen.
// An empty title gives the program's title. With neither a handler nor a window
// to show it, the box is written to stderr and the default answer taken.
QV_PLATFORM_API int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Installs a handler in place of the real box; an empty handler restores the real box.
QV_PLATFORM_API void SetMessageBoxHandler(MessageBoxHandler handler);
// Installs the window that shows a box (empty: none).
QV_PLATFORM_API void SetMessageBoxDisplay(MessageBoxHandler display);
QV_PLATFORM_API bool HasMessageBoxDisplay();

// The program's title, used as the caption of message boxes.
QV_PLATFORM_API QString AppTitle();

// ---- common dialogs: open, save and print
// The program shows QFileDialog and QPrintDialog (installed with the message box
// window); tests install handlers that answer from a script and record what was
// asked. Without either, a dialog is cancelled.
struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QString filter;        // e.g. "Portfolio Files (*.pgr)"
    QString defaultSuffix; // e.g. "pgr": added to a typed name without one
    QString folder;        // the folder the dialog starts in
    QString fileName;      // the name the dialog starts with
    bool confirmOverwrite = true;  // Save: ask before replacing a file
};
// Returns the chosen path, or "" when the user cancelled.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
QV_PLATFORM_API QString FileDialog(const FileDialogRequest& request);
QV_PLATFORM_API void SetFileDialogHandler(FileDialogHandler handler);
QV_PLATFORM_API void SetFileDialogDisplay(FileDialogHandler display);

class QPrinter;
// Lets the user choose a printer and its settings for the given printer object;
// returns false when the user cancelled. Tests answer without a window (for
// example by pointing the printer at a PDF file).
using PrintDialogHandler = std::function<bool(QPrinter& printer, const QString& title)>;
QV_PLATFORM_API bool PrintDialog(QPrinter& printer, const QString& title = QString());
QV_PLATFORM_API void SetPrintDialogHandler(PrintDialogHandler handler);
QV_PLATFORM_API void SetPrintDialogDisplay(PrintDialogHandler display);

// ---- input box: a prompt and one line of text
// The program shows a QInputDialog (installed with the message box window);
// tests install a handler that answers from a script and records what was
// asked. Without either, the input box is cancelled.
struct InputBoxRequest {
    QString prompt;
    QString title;        // "" gives the program's title
    QString defaultText;
};
// Returns the text typed, or "" when the user cancelled.
using InputBoxHandler = std::function<QString(const InputBoxRequest&)>;
QV_PLATFORM_API QString InputBox(const QString& prompt, const QString& title = QString(),
                                 const QString& defaultText = QString());
QV_PLATFORM_API void SetInputBoxHandler(InputBoxHandler handler);
QV_PLATFORM_API void SetInputBoxDisplay(InputBoxHandler display);

// ---- the system beep (a refused key or a command with nothing to act on)
QV_PLATFORM_API void Beep();
// Tests count beeps; an empty handler restores the real beep. The window side
// installs the real one; without it a beep is silent.
QV_PLATFORM_API void SetBeepHandler(std::function<void()> handler);
QV_PLATFORM_API void SetBeepDisplay(std::function<void()> display);
