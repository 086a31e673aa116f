/*
 * AddStatusLine trims and appends to the current activity box, logs the message, and copies it
 * into every live StatusLineCapture. The captures form a stack linked through m_outer, with the
 * newest at the head.
 */
#include "common/StatusLine.h"

#include "common/AppendTerminal.h"
#include "common/CLogFile.h"
#include "common/Clock.h"
#include "common/TextBox.h"

CLogFile* g_LogFile = nullptr;

namespace {
TextBox*& registeredBox()
{
    static TextBox* box = nullptr;
    return box;
}
StatusLineCapture*& innermostCapture()
{
    static StatusLineCapture* capture = nullptr;
    return capture;
}
} // namespace

// Construction pushes this capture onto the stack and destruction pops it. So captures must end in
// reverse order of creation, as scoped locals do.
StatusLineCapture::StatusLineCapture() : m_outer(innermostCapture())
{
    innermostCapture() = this;
}

StatusLineCapture::~StatusLineCapture()
{
    innermostCapture() = m_outer;
}

TextBox& StatusBox()
{
    static TextBox detached;
    return registeredBox() ? *registeredBox() : detached;
}

void SetStatusBox(TextBox* box)
{
    registeredBox() = box;
}

void AddStatusLine(const QString& message)
{
    TextBox& box = StatusBox();
    TrimTranscriptBefore(box);
    box.append(message + "   " + NowText() + "\r\n");
    if (g_LogFile) g_LogFile->LogMessage(message, nullptr);
    // Walks outward from the innermost capture, so every nested capture gets the message.
    for (StatusLineCapture* c = innermostCapture(); c; c = c->m_outer) c->m_lines.append(message);
}
