#pragma once
// The two quote-server files of the program folder: server.dat, the table of
// quote services (into g_QuoteServices), and servers.dat, the quote page
// definitions (into g_StockQuoteServers and g_OptionQuoteServers). Both are
// field streams read with FieldReader; a failure is shown in a message box and
// leaves what was read before it in place. The message gives the error, the
// file's path and, for a damaged file, the line and field and what is wrong
// there (or where the file ends early).
#include <QString>
#include <QtGlobal>

class RuntimeError;

// Reads server.dat: the date into g_sServerListDate, then the services into
// rows 0, 1, ... of g_QuoteServices (logins untouched). g_iQuoteServiceCount
// is always the number of rows actually filled, also after a failure, so no
// caller walks past them.
void LoadServerList(const QString& Path);

// Reads servers.dat: the date into g_sServerDefinitionsDate, the stock block
// into g_StockQuoteServers (each copying the login of its quote-service row)
// and the option block into g_OptionQuoteServers. A stock definition whose
// quote-service row lies outside the table is refused (error 9). Run it after
// LoadServerList.
void LoadServerDefinitions(const QString& Path);

// Reads server.dat and servers.dat as the two loaders do, but into tables of
// its own: nothing the program uses changes and no message is shown. True
// when both read without an error; else why (when given) says what the loader
// would have said, in one line: the error, then where in the file and what is
// wrong (the files checked are temporary ones, so their paths are left out).
bool CheckServerFiles(const QString& ListPath, const QString& DefinitionsPath, QString* why = nullptr);

// Turns a Capabilities word into its six flags. 0, 1 and 2 are whole values
// (nothing; stocks; stocks and options); 3 and above are bit flags; a negative
// word leaves the six flags as the caller passed them.
void DecodeServerCapabilities(qint16 Mask, bool& Incompatible, bool& Stocks, bool& Options, bool& Futures,
                              bool& MutualFunds, bool& NeedsLogin);

// The error's own line of the message shown for a failure while reading one
// of the two files (fileName "server.dat" or "servers.dat").
QString ServerFileErrorText(const QString& fileName, const RuntimeError& error);
