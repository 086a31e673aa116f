#include "common/ui/WindowServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cstdio>

#include "common/AppendTerminal.h"
#include "common/ui/frmTerminal.h"
#include "platform/MessageBox.h"

bool HaveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

namespace {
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

// The narrowest a box may be so that the window manager shows its title whole:
// the title at the larger of the application's and the title-bar font, plus
// room for the title bar's icon and its minimise, maximise and close buttons
// (each about as wide as the bar is high, which is some line heights).
int TitleWidth(const QString& title)
{
    int width = 0;
    for (const QFont& font : {QApplication::font(), QApplication::font("QMdiSubWindowTitleBar")}) {
        const QFontMetrics fm(font);
        width = std::max(width, fm.horizontalAdvance(title) + 8 * fm.height());
    }
    return width;
}

// QMessageBox sizes itself to its text and leaves little room for its title, so
// a short message got a title cut to its first letter.
void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins m = grid->contentsMargins();
    const int width = TitleWidth(box.windowTitle()) - m.left() - m.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int ShowMessageBox(const MessageBoxRequest& req)
{
    // Without a widget application there is nobody to ask: say it on stderr and
    // take the default answer rather than block.
    if (!HaveWidgets()) {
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
    const int defaultAnswer = req.defaultAnswer();
    for (const auto& s : specs) {
        box.addButton(s.button);
        if (s.answer == defaultAnswer) box.setDefaultButton(s.button);
    }
    if (specs.size() == 1) box.setEscapeButton(specs[0].button);
    KeepTitleWhole(box);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& s : specs)
        if (s.button == clicked) return s.answer;
    // Closed with the window's own close button: the escape answer.
    for (const auto& s : specs)
        if (s.answer == vbCancel || s.answer == vbNo) return s.answer;
    return specs[0].answer;
}

QString ShowFileDialog(const FileDialogRequest& request)
{
    if (!HaveWidgets()) return QString();
    QFileDialog dialog(nullptr, request.title.isEmpty() ? AppTitle() : request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

bool ShowPrintDialog(QPrinter& printer, const QString& title)
{
    if (!HaveWidgets()) return false;
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    return dialog.exec() == QDialog::Accepted;
}
QString ShowInputBox(const InputBoxRequest& request)
{
    if (!HaveWidgets()) return QString();
    QInputDialog dialog;
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.textValue();
}

void SoundBeep()
{
    if (HaveWidgets()) QApplication::beep();
}
} // namespace

void InstallWindowServices(bool onlyWhereMissing)
{
    if (!onlyWhereMissing || !HasMessageBoxDisplay()) {
        SetMessageBoxDisplay(ShowMessageBox);
        SetFileDialogDisplay(ShowFileDialog);
        SetPrintDialogDisplay(ShowPrintDialog);
        SetInputBoxDisplay(ShowInputBox);
        SetBeepDisplay(SoundBeep);
    }
    SetTerminalBoxProvider([]() -> TextBox& {
        // A program without a widget application has no window to load.
        static TextBox windowless;
        return HaveWidgets() ? LoadTerminal()->box() : windowless;
    });
}
