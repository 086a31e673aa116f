#pragma once
// The portfolio document (*.pgr): the portfolio table and nearly every
// setting, written and read from the one table of groups and fields
// (DocumentFields.h). Windows-1252 text, CR LF line ends, comma-separated
// fields; texts in double quotes, passwords scrambled.
#include <QString>

// Writes the whole document to path. scrambledQSPassword is the legacy
// quote-service password already scrambled by the caller (ScrambleText of
// g_sQSPassword; ScrambleText throws ScrambleError for a character it cannot
// store, which the caller reports). The file is replaced only once the whole
// document has been written (a temporary file renamed into place) and is
// readable by its owner only. A text the document cannot hold (a double quote,
// a character without a Windows-1252 byte, a password the scrambling cannot
// store) or a failing file refuses the save with a message box (for a failing
// file, its error, the file's path and why) and leaves the previous file and
// g_bDocumentModified as they were. On success clears g_bDocumentModified and
// returns true.
bool SavePortfolioFile(const QString& path, const QString& scrambledQSPassword);
// The same with g_sQSPassword scrambled here: a password the scrambling cannot
// store refuses the save with a message box like any other text.
bool SavePortfolioFile(const QString& path);

// How a load ended.
enum class DocumentLoad {
    Current,  // a current document was read
    Older,    // an older program's document (it may end early): what it held was read, the
              // document is marked changed
    Missing,  // the file does not exist: the settings are kept, the document is marked changed
    Failed,   // the file could not be read: it cannot be opened, is empty, holds a value that
              // does not convert (or a count or index outside its table), or ends early
              // though this version (or a later one) wrote it or before its version line.
              // The document loaded before is still loaded and unchanged; the caller puts
              // back the g_sDocumentPath it had before
};

// Reads the document at path into the portfolio table and the settings and
// applies the load-time rules: older documents, the dial-up availability
// check, the proxy settings pushed into g_HTTP, the main window's caption,
// menus, quote viewer and status panel (through DocumentView). Failures are
// reported in a message box that names the file and says why it cannot be
// read. The caller sets g_sDocumentPath to path first.
DocumentLoad LoadPortfolioFile(const QString& path);


// True when a document can hold the text as it is: no double quote (texts are
// written between double quotes, with no escape) and only characters of the
// Windows-1252 set. Windows refuse other texts where they are typed.
bool DocumentCanStoreText(const QString& text);
