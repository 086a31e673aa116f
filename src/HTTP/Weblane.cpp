// The Weblane library's entry points: self-registration of its three classes
// in the per-user class registry, and their class objects.
#include <iterator>

#include "HTTP/CCookie.h"
#include "HTTP/CHTTP.h"
#include "HTTP/Cookies.h"
#include "HTTP/ObjectCount.h"
#include "HTTP/WeblaneExport.h"
#include "common/ui/WindowServices.h"
#include "common/ui/frmTerminal.h"
#include "platform/ClassRegistry.h"

using namespace com;

namespace {
// The library's own copy of the traffic window has its own caption, and
// closing it concerns nothing outside it. Its boxes show in the windows the
// program installed, or in its own when the program has none.
struct LibraryLoad {
    LibraryLoad()
    {
        ConfigureTerminal(QStringLiteral("HTTP Data"), false);
        InstallWindowServices(true);
    }
} s_libraryLoad;

void* createCHTTP(const char* iid)
{
    if (!SameId(iid, ICHTTP::IID)) return nullptr;
    return static_cast<ICHTTP*>(new CHTTP());
}

void* createCookies(const char* iid)
{
    if (!SameId(iid, ICookies::IID)) return nullptr;
    return static_cast<ICookies*>(new Cookies());
}

void* createCCookie(const char* iid)
{
    if (!SameId(iid, ICCookie::IID)) return nullptr;
    return static_cast<ICCookie*>(new CCookie());
}

const ClassFactory kCHTTPFactory{&createCHTTP};
const ClassFactory kCookiesFactory{&createCookies};
const ClassFactory kCCookieFactory{&createCCookie};

const ServerClass kClasses[] = {
    {ICHTTP::ProgID, ICHTTP::CLSID, "CHTTP", &kCHTTPFactory},
    {ICookies::ProgID, ICookies::CLSID, "Cookies", &kCookiesFactory},
    {ICCookie::ProgID, ICCookie::CLSID, "CCookie", &kCCookieFactory},
};

const ServerLibrary kLibrary{"{06CB989A-A611-4C4C-A6F8-E9E8A803D777}",
                             "Weblane",
                             "8.0",
                             "Velmora Software HTTP",
                             "1.00.0013",
                             kClasses,
                             static_cast<int>(std::size(kClasses)),
                             reinterpret_cast<const void*>(&createCHTTP)};
} // namespace

QV_SERVER_ENTRY_POINTS(WEBLANE_API, kLibrary, LiveObjects)
