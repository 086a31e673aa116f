#include "update/MarketsDisplay.h"

namespace {
MarketsDisplay*& installed()
{
    static MarketsDisplay* frame = nullptr;
    return frame;
}

bool valid(MarketsDisplay::Label which)
{
    return which >= 0 && which < MarketsDisplay::LabelCount;
}
} // namespace

HeadlessMarketsDisplay& HeadlessMarkets()
{
    static HeadlessMarketsDisplay frame;
    return frame;
}

MarketsDisplay& Markets()
{
    return installed() ? *installed() : HeadlessMarkets();
}

void SetMarketsDisplay(MarketsDisplay* frame)
{
    installed() = frame;
}

void HeadlessMarketsDisplay::SetLabel(Label which, const QString& text)
{
    // An index outside 0..LabelCount-1 is dropped on write and reads back as an empty string.
    if (valid(which)) m_labels[which] = text;
}

QString HeadlessMarketsDisplay::LabelText(Label which) const
{
    return valid(which) ? m_labels[which] : QString();
}

void HeadlessMarketsDisplay::Clear()
{
    m_caption = QStringLiteral("Markets");
    for (QString& l : m_labels) l.clear();
}
