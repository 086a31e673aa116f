/*
 * Sends every box, file dialog, print dialog, input box and beep through two slots for its kind.
 * The handler slot is asked first, then the display slot, then a fallback that needs no window.
 * The slots are function-local statics, so they exist on first use. Each setter moves a function
 * into its slot, and an empty function clears that slot. The handlers take precedence, so tests
 * never reach the windows installed at start-up.
 */
#include "platform/MessageBox.h"

#include <QList>
#include <cstdio>

namespace {
// A slot for the test handler and one for the window that shows the box.
template <class F>
struct Seam {
    F handler;
    F display;
};

Seam<MessageBoxHandler>& boxes()
{
    static Seam<MessageBoxHandler> s;
    return s;
}
Seam<FileDialogHandler>& fileDialogs()
{
    static Seam<FileDialogHandler> s;
    return s;
}
Seam<PrintDialogHandler>& printDialogs()
{
    static Seam<PrintDialogHandler> s;
    return s;
}
Seam<InputBoxHandler>& inputBoxes()
{
    static Seam<InputBoxHandler> s;
    return s;
}
Seam<std::function<void()>>& beeps()
{
    static Seam<std::function<void()>> s;
    return s;
}

// The answers of a style's buttons, left to right.
QList<int> answersFor(int buttons)
{
    // Takes only the button bits (buttons() masks with 7); 0, 6 and 7 all give the single OK.
    switch (buttons) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}
} // namespace

int MessageBoxRequest::defaultAnswer() const
{
    const QList<int> answers = answersFor(buttons());
    int i = 0;
    // Button3 is tested first, so a style carrying both bits picks the third button.
    if (style & vbDefaultButton3) i = 2;
    else if (style & vbDefaultButton2) i = 1;
    // A default past the last button falls back to the first: vbYesNo + vbDefaultButton3 gives i =
    // 2 with two answers, so vbYes.
    if (i >= answers.size()) i = 0;
    return answers[i];
}

QString AppTitle()
{
    return QStringLiteral("Quorvane");
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    boxes().handler = std::move(handler);
}

void SetMessageBoxDisplay(MessageBoxHandler display)
{
    boxes().display = std::move(display);
}

bool HasMessageBoxDisplay()
{
    return static_cast<bool>(boxes().display);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    // The title is filled in before the handler sees it, so a handler records the caption a window
    // would show.
    const MessageBoxRequest req{prompt, style, title.isEmpty() ? AppTitle() : title};
    if (boxes().handler) return boxes().handler(req);
    if (boxes().display) return boxes().display(req);
    // Nobody to ask: say it on stderr and take the default answer rather than block.
    std::fprintf(stderr, "%s: %s\n", qPrintable(req.title), qPrintable(req.prompt));
    return req.defaultAnswer();
}

// ---- common dialogs

void SetFileDialogHandler(FileDialogHandler handler)
{
    fileDialogs().handler = std::move(handler);
}

void SetFileDialogDisplay(FileDialogHandler display)
{
    fileDialogs().display = std::move(display);
}

void SetPrintDialogHandler(PrintDialogHandler handler)
{
    printDialogs().handler = std::move(handler);
}

void SetPrintDialogDisplay(PrintDialogHandler display)
{
    printDialogs().display = std::move(display);
}

QString FileDialog(const FileDialogRequest& request)
{
    if (fileDialogs().handler) return fileDialogs().handler(request);
    if (fileDialogs().display) return fileDialogs().display(request);
    // An empty path, the same answer as a cancel.
    return QString();
}

bool PrintDialog(QPrinter& printer, const QString& title)
{
    if (printDialogs().handler) return printDialogs().handler(printer, title);
    if (printDialogs().display) return printDialogs().display(printer, title);
    return false;
}

// ---- input box and beep

void SetInputBoxHandler(InputBoxHandler handler)
{
    inputBoxes().handler = std::move(handler);
}

void SetInputBoxDisplay(InputBoxHandler display)
{
    inputBoxes().display = std::move(display);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const InputBoxRequest request{prompt, title.isEmpty() ? AppTitle() : title, defaultText};
    if (inputBoxes().handler) return inputBoxes().handler(request);
    if (inputBoxes().display) return inputBoxes().display(request);
    return QString();
}

void SetBeepHandler(std::function<void()> handler)
{
    beeps().handler = std::move(handler);
}

void SetBeepDisplay(std::function<void()> display)
{
    beeps().display = std::move(display);
}

void Beep()
{
    // The handler replaces the display instead of adding to it, so beeps a test counts are never
    // sounded.
    if (beeps().handler) beeps().handler();
    else if (beeps().display) beeps().display();
}
