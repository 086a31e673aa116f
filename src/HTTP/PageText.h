#pragma once
// Page-to-text functions behind CHTTP's text methods. The scrapers count
// pieces after a key, so the piece boundaries of StripTags are a contract.
#include <QString>
#include <optional>

// The visible text runs of a page: the text before the first tag as it is,
// then every non-empty run between a ">" and the next "<" (CR, TAB and LF
// removed), each after a TAB when withTabs. Text after the last ">" is dropped.
QString StripTags(const QString& buffer, bool withTabs);

// The text without CR, TAB and LF (any length).
QString RemoveControlChars(const QString& text);

// Where the header line that starts with name (in any letter case, for
// example "Location:") begins, searching from position from; -1 when no line
// starts so. Header names are found only at the start of a line, so that
// "X-Last-Modified:" is not "Last-Modified:".
qsizetype FindHeaderLine(const QString& header, QStringView name, qsizetype from = 0);

// The value of the first header field named key (found in any letter case at
// the start of a line): the text after the key up to the next CR, untrimmed.
QString GetHeaderField(const QString& key, const QString& header);

// The date part of a header's "Last-Modified:" field: between the first ","
// and "GMT", untrimmed; empty without the field or without "GMT".
QString LastModifiedDateOf(const QString& header);

// Removes the span from the first sStart to the next sEnd after it (markers
// kept when bExclusive), every such span when bRemoveAll. Without sStart in
// the text the text comes back unchanged; with sStart but no sEnd after it,
// empty. An empty sStart starts the span at the second character.
QString RemoveStringBetween(const QString& sStart, const QString& sEnd, const QString& sText,
                            std::optional<bool> bExclusive, std::optional<bool> bRemoveAll);
