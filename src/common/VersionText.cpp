/*
 * Builds the version text from the QUORVANE_VERSION_* values, which must be defined when this is
 * compiled.
 */
#include "common/VersionText.h"

QString BuildVersionString(int major, int minor, int revision)
{
    // The revision is zero-padded to four digits, so 2, 5, 37 gives 2.5.0037.
    return QString::number(major) + "." + QString::number(minor) + "." +
           QString::number(revision).rightJustified(4, '0');
}

QString GetVersionString()
{
    // Built on the first call and reused afterwards.
    static const QString text =
        BuildVersionString(QUORVANE_VERSION_MAJOR, QUORVANE_VERSION_MINOR, QUORVANE_VERSION_REVISION);
    return text;
}

int VersionMajor()
{
    return QUORVANE_VERSION_MAJOR;
}

int VersionMinor()
{
    return QUORVANE_VERSION_MINOR;
}
