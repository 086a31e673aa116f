/*
 * Explains in one activity line why the selected quote service cannot fetch quotes. It checks, in
 * order, that the row is an internet service, that the row has a name, that the name has a stock
 * quote page and that the page has an address. It stops at the first problem and returns an empty
 * string when there is none.
 */
#include "update/QuoteServiceCheck.h"

#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"

namespace {
// The activity line: the service, what speaks against it, what follows, and
// where to choose another.
QString ProblemLine(const QString& name, int row, const QString& what, const QString& consequence)
{
    // A row without a name is named by its number instead, e.g. row 7 gives "The selected quote
    // service (row 7)".
    const QString service = name.isEmpty() ? QStringLiteral("The selected quote service (row %1)").arg(row)
                                           : QStringLiteral("Quote service \"%1\"").arg(name);
    return service + QLatin1Char(' ') + what + QStringLiteral(", so ") + consequence +
           QStringLiteral(". Choose another Default Stock Server in Settings > Options > Quote Server.");
}
} // namespace

QString QuoteServiceProblem()
{
    const int row = g_iQuoteService;
    // A row outside 0 to kQuoteServiceRows - 1 gets an empty name, so the table is never indexed
    // out of range.
    const QString name = row >= 0 && row < kQuoteServiceRows ? g_QuoteServices[static_cast<std::size_t>(row)].Name
                                                             : QString();
    // Checked before the name, so any row below kFirstInternetQuoteService, including a negative
    // one, reports "is no longer offered".
    if (row < kFirstInternetQuoteService)
        return ProblemLine(name, row, QStringLiteral("is no longer offered"), QStringLiteral("Update fetches nothing"));
    const QString cannot = QStringLiteral("no quote can be fetched through it");
    if (name.isEmpty()) return ProblemLine(name, row, QStringLiteral("is not in server.dat"), cannot);
    QServers::Item_t page;
    // A RuntimeError from the lookup is reported as a missing page, so the function never lets an
    // error out.
    try {
        page = g_StockQuoteServers.Item(name);
    } catch (const RuntimeError&) {
        return ProblemLine(name, row, QStringLiteral("has no stock quote page in servers.dat"), cannot);
    }
    // An address of only blanks counts as missing.
    if (page->URL.trimmed().isEmpty())
        return ProblemLine(name, row, QStringLiteral("has no quote page address in servers.dat"), cannot);
    return QString();
}
