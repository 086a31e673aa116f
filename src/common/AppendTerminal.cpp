#include "common/AppendTerminal.h"

#include "common/TextBox.h"

namespace {
std::function<TextBox&()>& provider()
{
    static std::function<TextBox&()> p;
    return p;
}

TextBox& terminalBox()
{
    static TextBox detached;
    return provider() ? provider()() : detached;
}
} // namespace

void SetTerminalBoxProvider(std::function<TextBox&()> p)
{
    provider() = std::move(p);
}

void AppendTerminal(TextBox& box, QString& text)
{
    if (box.length() >= 16384) box.setText(box.text().mid(4096));
    int replace = 0; // characters at the end of the box selected for replacement
    for (int i = text.indexOf(QChar(8)); i >= 0; i = text.indexOf(QChar(8))) {
        if (i == 0) {
            replace = box.length() > 0 ? 1 : 0;
            text.remove(0, 1);
        } else {
            text.remove(i - 1, 2);
        }
    }
    text.remove(QChar(10));
    text.replace(QChar(13), QLatin1String("\r\n"));
    if (replace) box.replaceTail(replace, text);
    else box.append(text);
}

void AppendTerminal(const QString& text)
{
    QString t = text;
    AppendTerminal(terminalBox(), t);
}
