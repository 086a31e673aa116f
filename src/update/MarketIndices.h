#pragma once
// The steps of the update cycle that deal with the market as a whole and with
// headlines: the index page read into the "Markets" frame, the index part of
// the alphanumeric page, and the headline run over the portfolio's stocks.
#include <QString>
#include <QStringList>

// Fetches the index page and writes the value and change of the Dow, the NASDAQ
// and the S&P 500 into the "Markets" frame, with "Markets at hh:mm" as its
// caption. An empty page makes the three values "n/a". True when the page came
// back with text. Raises RuntimeError when the program has no HTTP client.
bool GetMarketIndices();

// The index part of the page, from the frame's labels: "DOW 10512.33+12.3, "
// and the same for "NASD " and "SP500 ", each only when its switch is on, each
// ending in ", ". A value that is missing ("n/a") is paged without a change.
QString IndexPageString();

// The headline run: the headlines of the first Count tickers of Tickers (those
// without "Disable News Retrieval") into the headline store, then the stories
// older than the document's number of days removed. Stops at a cancel or a
// socket error (without removing anything). Reports through the progress
// window and the activity line; lets no error out.
void GetNews(const QStringList& Tickers, int Count);

// "###%": a fraction as a whole percentage with a percent sign (1 of 3 is "33%").
QString ProgressPercent(int k, int count);
