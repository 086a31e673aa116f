#pragma once
// Newer quote-server files: asking the version checker whether the maker has
// newer copies of server.dat and servers.dat, fetching both from the maker's
// file server, and loading the quote-server files.
#include <QString>

class FTP;

// The file transfer of the running server-file update (nullptr otherwise).
// Its FTPError texts go to the activity box and log.
extern FTP* g_FTP;

// Asks g_Orvanta for newer quote-server files (bForce: ask even when it asked
// today already) and, when it names them, fetches both into temporary files
// of the program folder. Only when both arrived whole and load as server
// files are they renamed into place over server.dat and servers.dat and the
// tables reloaded; otherwise the files on disk and the tables in memory stay
// as they were. The transfer stops on the progress window's Cancel and on
// its time-out. Reports through the progress window and the activity lines;
// true when new files were installed.
bool UpdateServerFiles(bool bForce);

// Makes the two quote page collections anew and reads the program folder's
// server.dat, then servers.dat (a failure is shown by their readers).
void LoadQuoteServers();
