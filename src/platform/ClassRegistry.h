#pragma once
// Classes created by name. The program's two libraries (libweblane.so,
// liborvanta.so) are self-registering servers: each exports
//   DllRegisterServer, DllUnregisterServer, DllGetClassObject, DllCanUnloadNow
// with the C signatures below. Registering records every class under its
// program identifier ("Weblane.CHTTP") and its fixed class identifier (a GUID
// in braces) in the per-user settings store, with the library that serves it.
// CreateObject finds the class, loads its library and asks it for a new object
// of the interface the caller wants.
//
// Nothing here needs a symbol of a library: objects cross the boundary as
// interface pointers (abstract classes with virtual members only) and every
// library keeps its own copy of everything else.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "platform/PlatformExport.h"

namespace com {

using HRESULT = qint32;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

inline bool Succeeded(HRESULT hr) { return hr >= 0; }

// The interface a library's DllGetClassObject hands out.
inline constexpr char IID_IClassFactory[] = "{00000001-0000-0000-C000-000000000046}";

// A class object of plain C layout: CreateInstance makes a new object and
// returns it as the interface named by iid, or null when the class has no
// such interface. The caller owns the object and ends it with its Release().
struct ClassFactory {
    void* (*CreateInstance)(const char* iid);
};

// The entry points of a library.
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const char* clsid, const char* iid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();

// One class as a library registers it.
struct ClassEntry {
    QString progId;       // "Weblane.CHTTP"
    QString clsid;        // "{DDAB3E6C-...}"
    QString className;    // "CHTTP"
    QString description;  // the library's help text
};

// Records the class and the library file that serves it.
QV_PLATFORM_API bool RegisterClassEntry(const ClassEntry& entry, const QString& libraryPath);
// Removes what RegisterClassEntry recorded for the program identifier.
QV_PLATFORM_API void UnregisterClassEntry(const QString& progId);
// The class identifier registered for a program identifier (empty when none).
QV_PLATFORM_API QString ClsidFromProgId(const QString& progId);
// The program identifier registered for a class identifier (empty when none).
QV_PLATFORM_API QString ProgIdFromClsid(const QString& clsid);
// The library file registered for a class identifier (empty when none).
QV_PLATFORM_API QString ServerOfClass(const QString& clsid);

// Where the program's own libraries are: the folder of the build that made
// the program, and the program's own folder. Creating an object always uses
// the library found here; a registration naming another file is replaced.
// The library of "Weblane.CHTTP" is libweblane.so.
QV_PLATFORM_API QStringList LibrarySearchFolders();
// Points the search at other folders (tests); empty restores the default.
QV_PLATFORM_API void SetLibrarySearchFolders(const QStringList& folders);
QV_PLATFORM_API QString LibraryFileForProgId(const QString& progId);

// Loads a library (it stays loaded) and calls its DllRegisterServer.
QV_PLATFORM_API HRESULT RegisterServer(const QString& libraryPath, QString* error = nullptr);
QV_PLATFORM_API HRESULT UnregisterServer(const QString& libraryPath, QString* error = nullptr);
// DllCanUnloadNow of a loaded library: S_OK when none of its objects is alive.
QV_PLATFORM_API HRESULT CanUnloadServer(const QString& libraryPath);

// Makes a new object of the class registered under progId and returns the
// interface iid of it, or null (error, when given, receives why). A class
// not registered yet, or registered to a file other than the program's own
// library, is registered from the program's own library first.
QV_PLATFORM_API void* CreateObjectByProgId(const QString& progId, const char* iid, QString* error = nullptr);

// ---- the library side: what a self-registering library records about itself.
// Both libraries implement their four entry points with these.
struct ServerClass {
    const char* progId;           // "Weblane.CHTTP"
    const char* clsid;
    const char* name;             // "CHTTP"
    const ClassFactory* factory;
};
struct ServerLibrary {
    const char* libId;            // the type library's GUID
    const char* name;             // "Weblane"
    const char* version;          // "8.0"
    const char* helpText;         // also the description of every class
    const char* fileVersion;      // "1.00.0013"
    const ServerClass* classes;
    int classCount;
    const void* addressInLibrary; // any function of the library: finds its file
};

// GUIDs compare without regard to case.
QV_PLATFORM_API bool SameId(const char* a, const char* b);
// DllRegisterServer: records every class and the type library with the library's file.
QV_PLATFORM_API HRESULT RegisterServerLibrary(const ServerLibrary& lib);
// DllUnregisterServer: removes what RegisterServerLibrary recorded.
QV_PLATFORM_API HRESULT UnregisterServerLibrary(const ServerLibrary& lib);
// DllGetClassObject: the class object of one of the library's classes.
QV_PLATFORM_API HRESULT ServerClassObject(const ServerLibrary& lib, const char* clsid, const char* iid, void** ppv);

} // namespace com

// Defines a library's four entry points from its ServerLibrary and the
// function that counts its live objects; api makes them visible.
#define QV_SERVER_ENTRY_POINTS(api, library, liveObjects)                                              \
    extern "C" api com::HRESULT DllRegisterServer() { return com::RegisterServerLibrary(library); }     \
    extern "C" api com::HRESULT DllUnregisterServer() { return com::UnregisterServerLibrary(library); } \
    extern "C" api com::HRESULT DllGetClassObject(const char* clsid, const char* iid, void** ppv)      \
    {                                                                                                   \
        return com::ServerClassObject(library, clsid, iid, ppv);                                        \
    }                                                                                                   \
    extern "C" api com::HRESULT DllCanUnloadNow() { return liveObjects() == 0 ? com::S_OK : com::S_FALSE; }

namespace com {

// Ends an object through its own Release(), so the library that made it
// also destroys it.
struct ComRelease {
    template <class T>
    void operator()(T* p) const
    {
        if (p) p->Release();
    }
};
template <class I>
using ComPtr = std::unique_ptr<I, ComRelease>;

// CreateObject<ICHTTP>("Weblane.CHTTP"): the interface class names its IID.
template <class I>
ComPtr<I> CreateObject(const QString& progId, QString* error = nullptr)
{
    return ComPtr<I>(static_cast<I*>(CreateObjectByProgId(progId, I::IID, error)));
}

} // namespace com
