#include "platform/MessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <cstdio>

namespace {
MessageBoxHandler& handlerSlot()
{
    static MessageBoxHandler h;
    return h;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> buttonsFor(int buttons)
{
    switch (buttons) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore: return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

int defaultIndex(int style)
{
    if (style & vbDefaultButton3) return 2;
    if (style & vbDefaultButton2) return 1;
    return 0;
}
} // namespace

int MessageBoxRequest::defaultAnswer() const
{
    const auto specs = buttonsFor(buttons());
    int i = defaultIndex(style);
    if (i >= specs.size()) i = 0;
    return specs[i].answer;
}

QString AppTitle()
{
    return QStringLiteral("Quorvane");
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    handlerSlot() = std::move(handler);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    MessageBoxRequest req{prompt, style, title.isEmpty() ? AppTitle() : title};
    if (handlerSlot()) return handlerSlot()(req);

    // Without a widget application there is nobody to ask: say it on stderr and
    // take the default answer rather than block.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(req.title), qPrintable(req.prompt));
        return req.defaultAnswer();
    }

    QMessageBox box;
    box.setWindowTitle(req.title);
    // Prompts often quote the user's own text or a file name: show them as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(req.prompt);
    switch (req.icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto specs = buttonsFor(req.buttons());
    for (const auto& s : specs) box.addButton(s.button);
    int def = defaultIndex(style);
    if (def >= specs.size()) def = 0;
    box.setDefaultButton(specs[def].button);
    if (specs.size() == 1) box.setEscapeButton(specs[0].button);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& s : specs)
        if (s.button == clicked) return s.answer;
    // Closed with the window's own close button: the escape answer.
    for (const auto& s : specs)
        if (s.answer == vbCancel || s.answer == vbNo) return s.answer;
    return specs[0].answer;
}

// ---- common dialogs

namespace {
FileDialogHandler& fileHandlerSlot()
{
    static FileDialogHandler h;
    return h;
}
PrintDialogHandler& printHandlerSlot()
{
    static PrintDialogHandler h;
    return h;
}
} // namespace

void SetFileDialogHandler(FileDialogHandler handler)
{
    fileHandlerSlot() = std::move(handler);
}

void SetPrintDialogHandler(PrintDialogHandler handler)
{
    printHandlerSlot() = std::move(handler);
}

QString FileDialog(const FileDialogRequest& request)
{
    if (fileHandlerSlot()) return fileHandlerSlot()(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QString();
    QFileDialog dialog(nullptr, request.title.isEmpty() ? AppTitle() : request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

bool PrintDialog(QPrinter& printer, const QString& title)
{
    if (printHandlerSlot()) return printHandlerSlot()(printer, title);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    return dialog.exec() == QDialog::Accepted;
}

// ---- input box and beep

namespace {
InputBoxHandler& inputHandlerSlot()
{
    static InputBoxHandler h;
    return h;
}
std::function<void()>& beepHandlerSlot()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void SetInputBoxHandler(InputBoxHandler handler)
{
    inputHandlerSlot() = std::move(handler);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const InputBoxRequest request{prompt, title.isEmpty() ? AppTitle() : title, defaultText};
    if (inputHandlerSlot()) return inputHandlerSlot()(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QString();
    QInputDialog dialog;
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.textValue();
}

void SetBeepHandler(std::function<void()> handler)
{
    beepHandlerSlot() = std::move(handler);
}

void Beep()
{
    if (beepHandlerSlot()) {
        beepHandlerSlot()();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}
