// The Weblane library's entry points: self-registration of its three classes
// in the per-user class registry, and their class objects.
#include <QFileInfo>
#include <dlfcn.h>

#include "HTTP/CCookie.h"
#include "HTTP/CHTTP.h"
#include "HTTP/Cookies.h"
#include "HTTP/ObjectCount.h"
#include "HTTP/WeblaneExport.h"
#include "common/ui/WindowServices.h"
#include "common/ui/frmTerminal.h"
#include "platform/ClassRegistry.h"
#include "platform/SettingsStore.h"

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

const char kLibId[] = "{06CB989A-A611-4C4C-A6F8-E9E8A803D777}";
const char kHelpText[] = "Velmora Software HTTP";
const char kFileVersion[] = "1.00.0013";

bool sameId(const char* a, const char* b)
{
    return a && b && qstricmp(a, b) == 0;
}

void* createCHTTP(const char* iid)
{
    if (!sameId(iid, ICHTTP::IID)) return nullptr;
    return static_cast<ICHTTP*>(new CHTTP());
}

void* createCookies(const char* iid)
{
    if (!sameId(iid, ICookies::IID)) return nullptr;
    return static_cast<ICookies*>(new Cookies());
}

void* createCCookie(const char* iid)
{
    if (!sameId(iid, ICCookie::IID)) return nullptr;
    return static_cast<ICCookie*>(new CCookie());
}

struct ClassInfo {
    const char* progId;
    const char* clsid;
    const char* name;
    ClassFactory factory;
};

const ClassInfo kClasses[] = {
    {ICHTTP::ProgID, ICHTTP::CLSID, "CHTTP", {&createCHTTP}},
    {ICookies::ProgID, ICookies::CLSID, "Cookies", {&createCookies}},
    {ICCookie::ProgID, ICCookie::CLSID, "CCookie", {&createCCookie}},
};

QString libraryFile()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&createCHTTP), &info) || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}
} // namespace

extern "C" WEBLANE_API HRESULT DllRegisterServer()
{
    const QString file = libraryFile();
    if (file.isEmpty()) return SELFREG_E_CLASS;
    for (const ClassInfo& c : kClasses) {
        const ClassEntry entry{QString::fromLatin1(c.progId), QString::fromLatin1(c.clsid),
                               QString::fromLatin1(c.name), QString::fromLatin1(kHelpText)};
        if (!RegisterClassEntry(entry, file)) return SELFREG_E_CLASS;
    }
    const QString typeLib = QString::fromLatin1(kLibId);
    SaveSetting(QStringLiteral("Classes"), typeLib, QStringLiteral("Name"), QStringLiteral("Weblane"));
    SaveSetting(QStringLiteral("Classes"), typeLib, QStringLiteral("Version"), QStringLiteral("8.0"));
    SaveSetting(QStringLiteral("Classes"), typeLib, QStringLiteral("HelpString"), QString::fromLatin1(kHelpText));
    SaveSetting(QStringLiteral("Classes"), typeLib, QStringLiteral("FileVersion"), QString::fromLatin1(kFileVersion));
    SaveSetting(QStringLiteral("Classes"), typeLib, QStringLiteral("File"), file);
    return S_OK;
}

extern "C" WEBLANE_API HRESULT DllUnregisterServer()
{
    for (const ClassInfo& c : kClasses) UnregisterClassEntry(QString::fromLatin1(c.progId));
    DeleteSetting(QStringLiteral("Classes"), QString::fromLatin1(kLibId));
    return S_OK;
}

extern "C" WEBLANE_API HRESULT DllGetClassObject(const char* clsid, const char* iid, void** ppv)
{
    if (!ppv) return E_FAIL;
    *ppv = nullptr;
    if (!sameId(iid, IID_IClassFactory)) return E_NOINTERFACE;
    for (const ClassInfo& c : kClasses) {
        if (sameId(clsid, c.clsid)) {
            *ppv = const_cast<ClassFactory*>(&c.factory);
            return S_OK;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" WEBLANE_API HRESULT DllCanUnloadNow()
{
    return LiveObjects() == 0 ? S_OK : S_FALSE;
}
