#pragma once
// The program folder: the user's data folder for the program, or the folder
// named by QUORVANE_HOME. The startup document, news.dat, server.dat,
// servers.dat and the activity log live there.
#include <QString>

extern QString g_sAppPath;

// Sets g_sAppPath, creates the folder and copies the shipped files into it
// when they are missing. Returns false when the folder cannot be made.
bool InitAppPath();

// The folder of the files shipped with the program.
QString ShippedDataDir();
