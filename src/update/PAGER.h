#pragma once
// Paging through the modem: cutting a text into pages, alphanumeric pages with
// the Telocator Alphanumeric Protocol (TAP) with retries, forwarding new mail to
// the pager, numeric pages, and the two layouts of formatted pages. Outcomes are
// activity lines; the last step's code is left in g_iPagingState.
#include <QString>

class SerialComm;
struct MailMessage;

// Cuts the text into g_sPageBuffer / g_iPageCount, g_iPagerMaxLength characters a
// page. The text is changed as the pager will see it: each CR becomes a blank and
// the character after it a backspace. A page length below 1 makes the whole text one page.
void SplitIntoPages(QString& text);
// The same cut with any part length (SMTP parts). Returns false when the text
// needed more parts than the buffer's 50 (the rest is not placed).
bool SplitIntoParts(QString& text, int partLength);

// The page text that forwards one mail row: with quote service 1 its date and
// text, else (with "Page Email Headers" on) its date, sender and subject. False
// when mail is not to be paged at all.
bool MailPageText(const MailMessage& m, QString& text);

// Pages the message (and new mail) with the retries of the line settings. On
// success the message becomes the result text ("Pager: Message Sent ...") and
// true comes back.
bool SendPage(SerialComm& port, QString& message);
// Pages the new mail messages with retries; returns at once when there is nothing to page.
void PageEmailMessages(SerialComm& port);
// True when PageEmailMessages has new mail to page (it would call the pager).
bool EmailPagesWaiting();
// One TAP call after a successful dial: the message's pages, then new mail.
void TapSendPages(SerialComm& port, const QString& message);
// One TAP call after a successful dial: new mail only.
void TapSendEmailPages(SerialComm& port);

// Numeric pages: dials the pager's number followed by each page of the buffer.
// True when every page went out.
bool SendDigitalPages(SerialComm& port);

// The comma-separated items of text, one per line of lineLength characters
// (the first line has offset characters that cannot be used), padded with blanks.
// A comma between two digits belongs to a number and cuts nothing.
QString LayoutPageLines(int offset, int lineLength, const QString& text);
// The comma-separated items of text, trimmed, separated by line feeds (a comma
// between two digits belongs to a number).
QString LayoutPageLineFeeds(const QString& text);
