// A bulletin of the version service in the message window.
#include "screens/Shots.h"
#include "versioncheck/frmMessages.h"

static ShotRegistrar shot("frmMessages", [] {
    auto* w = new frmMessages;
    // The bulletin uses CRLF line ends, an underline row and space-aligned columns, so the picture
    // shows how the window lays out plain multi-line text, including a small table.
    w->setMessage(
        "Velmora Software Bulletin 7\r\n"
        "===========================\r\n"
        "\r\n"
        "The quote pages of Bluegate Markets moved on 02/01/2027.\r\n"
        "Quorvane fetches the new page definitions by itself at the\r\n"
        "next update; choose Update Server Files to fetch them now.\r\n"
        "\r\n"
        "  Service            Stocks  Options  Delay\r\n"
        "  Amberline Quotes   yes     yes      20 min\r\n"
        "  Bluegate Markets   yes     no       15 min\r\n"
        "\r\n"
        "Thank you for using Quorvane.\r\n");
    // Returned unshown; the screenshot program shows it, lets it settle and takes the picture.
    return w;
});
