// The Orvanta library's entry points: self-registration of its class in the
// per-user class registry, and its class object.
#include <iterator>

#include "common/ui/WindowServices.h"
#include "platform/ClassRegistry.h"
#include "versioncheck/CWebVersion.h"
#include "versioncheck/OrvantaExport.h"

using namespace com;

namespace {
// The library's boxes show in the windows the program installed, or in its
// own when the program has none.
struct LibraryLoad {
    LibraryLoad() { InstallWindowServices(true); }
} s_libraryLoad;

void* createCWebVersion(const char* iid)
{
    if (!SameId(iid, ICWebVersion::IID)) return nullptr;
    return static_cast<ICWebVersion*>(new CWebVersion());
}

const ClassFactory kCWebVersionFactory{&createCWebVersion};

const ServerClass kClasses[] = {
    {ICWebVersion::ProgID, ICWebVersion::CLSID, "CWebVersion", &kCWebVersionFactory},
};

const ServerLibrary kLibrary{"{6F53EB02-FDA3-4DB2-B7F1-BC868846277D}",
                             "Orvanta",
                             "2.4",
                             "Velmora Software Orvanta",
                             "1.00.0019",
                             kClasses,
                             static_cast<int>(std::size(kClasses)),
                             reinterpret_cast<const void*>(&createCWebVersion)};
} // namespace

QV_SERVER_ENTRY_POINTS(ORVANTA_API, kLibrary, CWebVersion::LiveObjects)
