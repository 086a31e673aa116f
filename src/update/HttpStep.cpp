/*
 * A function-local static holds the innermost step name. Each HttpStep saves the outer name and
 * puts it back when destroyed, so steps must end in the reverse order of their start, as scoped
 * objects do.
 */
#include "update/HttpStep.h"

#include "HTTP/ICHTTP.h"
#include "model/UpdateSettings.h"

namespace {
QString& currentStep()
{
    static QString step;
    return step;
}
} // namespace

HttpStep::HttpStep(const QString& step) : m_outer(currentStep())
{
    currentStep() = step;
}

HttpStep::~HttpStep()
{
    currentStep() = m_outer;
}

QString HttpErrorLine(const QString& sMessage)
{
    const QString& step = currentStep();
    if (step.isEmpty()) return sMessage;
    const QString host = g_HTTP ? g_HTTP->HostName() : QString();
    if (host.isEmpty()) return step + QStringLiteral(": ") + sMessage;
    return step + QStringLiteral(" from ") + host + QStringLiteral(": ") + sMessage;
}
