#pragma once
// The two outside quote pages that are not described by servers.dat: the page on
// which the market indices are read, and the quote-and-headline page of one
// ticker. The site of each is a per-user setting (section "Settings") with a
// shipped default, so a user or a test can point it elsewhere.
#include <QString>

// Setting keys and their shipped values (scheme and host, optionally a port).
inline constexpr char kIndexSiteKey[] = "IndexSite";
inline constexpr char kQuoteSiteKey[] = "QuoteSite";
inline constexpr char kDefaultIndexSite[] = "http://www.bluegate.example";
inline constexpr char kDefaultQuoteSite[] = "http://quotes.amberline.example";

// The index page: the index site followed by "/cgi-bin/getquote.dll?ticker=csco".
QString IndexPageAddress();

// The quote-and-headline page of one ticker without the ticker: the quote site
// followed by "/q?d=v1&s=".
QString QuotePagePrefix();
