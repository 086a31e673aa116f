#pragma once
// The outside quote site's quote-and-headline page of one ticker. The site is
// a per-user setting (section "Settings") with a shipped default, so a user
// or a test can point it elsewhere.
#include <QString>

// Setting key and its shipped value (scheme and host, optionally a port).
inline constexpr char kQuoteSiteKey[] = "QuoteSite";
inline constexpr char kDefaultQuoteSite[] = "http://quotes.amberline.example";

// The quote-and-headline page of one ticker without the ticker: the quote site
// followed by "/q?d=v1&s=".
QString QuotePagePrefix();
