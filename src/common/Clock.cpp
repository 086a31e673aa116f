#include "common/Clock.h"

namespace {
std::function<QDateTime()>& nowFunction()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QString DateTimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void SetNowFunction(std::function<QDateTime()> now)
{
    nowFunction() = std::move(now);
}

QDateTime CurrentDateTime()
{
    return nowFunction() ? nowFunction()() : QDateTime::currentDateTime();
}

QString NowText()
{
    return DateTimeText(CurrentDateTime());
}
