#pragma once
// The program's version as it shows it.
#include <QString>

// "major.minor.rrrr" of the running program, built once.
QString GetVersionString();
QString BuildVersionString(int major, int minor, int revision);
// The major and minor version numbers of the running program.
int VersionMajor();
int VersionMinor();
