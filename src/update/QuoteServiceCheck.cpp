#include "update/QuoteServiceCheck.h"

#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"

namespace {
const QString kChooseAnother =
    QStringLiteral(" Choose another Default Stock Server in Settings > Options > Quote Server.");

// "Quote service "name"", or a description of the row when it has no name.
QString ServiceText(const QString& name, int row)
{
    return name.isEmpty() ? QStringLiteral("The selected quote service (row %1)").arg(row)
                          : QStringLiteral("Quote service \"%1\"").arg(name);
}
} // namespace

QString QuoteServiceProblem()
{
    const int row = g_iQuoteService;
    const bool inTable = row >= 0 && row < kQuoteServiceRows;
    const QString name = inTable ? g_QuoteServices[static_cast<std::size_t>(row)].Name : QString();
    if (row < kFirstInternetQuoteService)
        return ServiceText(name, row) + QStringLiteral(" is no longer offered, so Update fetches nothing.") +
               kChooseAnother;
    if (name.isEmpty())
        return ServiceText(name, row) + QStringLiteral(" is not in server.dat, so no quote can be fetched through it.") +
               kChooseAnother;
    QServers::Item_t page;
    try {
        page = g_StockQuoteServers.Item(name);
    } catch (const RuntimeError&) {
        return ServiceText(name, row) +
               QStringLiteral(" has no stock quote page in servers.dat, so no quote can be fetched through it.") +
               kChooseAnother;
    }
    if (page->URL.trimmed().isEmpty())
        return ServiceText(name, row) +
               QStringLiteral(" has no quote page address in servers.dat, so no quote can be fetched through it.") +
               kChooseAnother;
    return QString();
}
