#pragma once
// The quote page of the tests and benchmarks and the page definition that reads
// it: name, last price, change, percent change, volume and previous close, each
// in the cell after its key; every other value not offered.
#include <QString>
#include <memory>

#include "model/Qserver.h"

namespace testenv {

// The cells of one quote, as a quote site shows them in its table.
inline QString QuoteCells(const QString& name, const QString& last, const QString& change,
                          const QString& volume = QStringLiteral("1,000"), const QString& percent = QStringLiteral("0.5%"))
{
    return QStringLiteral("<tr><td>Company</td><td>%1</td></tr>"
                          "<tr><td>Last Trade</td><td>4:01PM</td><td><b>%2</b></td></tr>"
                          "<tr><td>Change</td><td>%3</td><td>Pct</td><td>%4</td></tr>"
                          "<tr><td>Volume</td><td>%5</td></tr>"
                          "<tr><td>Prev Close</td><td>100.00</td></tr>")
        .arg(name, last, change, percent, volume);
}

// A page holding only the quote's cells.
inline QString QuotePage(const QString& name, const QString& last, const QString& change,
                         const QString& volume = QStringLiteral("1,000"), const QString& percent = QStringLiteral("0.5%"))
{
    return "<html><body><table>" + QuoteCells(name, last, change, volume, percent) + "</table></body></html>";
}

// The definition that reads those cells; urlPrefix is followed by the ticker.
inline std::shared_ptr<Qserver> QuoteDefinition(const QString& urlPrefix)
{
    auto d = std::make_shared<Qserver>();
    d->URL = urlPrefix;
    d->NameKey = QStringLiteral("Company");
    d->NameOffset = 1;
    d->LastKey = QStringLiteral("Last Trade");
    d->LastOffset = 2;
    d->ChangeKey = QStringLiteral("Change");
    d->ChangeOffset = 1;
    d->PercentChgKey = QStringLiteral("Pct");
    d->PercentChgOffset = 1;
    d->VolumeKey = QStringLiteral("Volume");
    d->VolumeOffset = 1;
    d->PreviousKey = QStringLiteral("Prev Close");
    d->PreviousOffset = 1;
    for (qint16* off : {&d->BidOffset, &d->AskOffset, &d->OpenOffset, &d->DayHighOffset, &d->DayLowOffset,
                        &d->YearHighOffset, &d->YearLowOffset, &d->EPSOffset, &d->PEOffset, &d->InterestOffset,
                        &d->UpdateOffset})
        *off = -1;
    return d;
}

} // namespace testenv
