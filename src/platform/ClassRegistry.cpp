/*
 * Keeps a per-user record of classes in the settings store under "Classes", keyed both by program
 * identifier and by normalised class identifier, and turns a program identifier into a live object
 * through the entry points of the library that serves it. CreateObjectByProgId reads the record
 * and re-registers from the program's own library (found through LibrarySearchFolders and
 * LibraryFileForProgId) when the record is missing, names a file that has gone, or names another
 * file. It then resolves DllGetClassObject, gets the class factory and calls CreateInstance. Every
 * library is cached by absolute path and is never unloaded. On the library side,
 * RegisterServerLibrary writes the same records, and ServerClassObject answers factory requests
 * from a static ServerLibrary table.
 */
#include "platform/ClassRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QRegularExpression>
#include <dlfcn.h>

#include "platform/SettingsStore.h"

namespace com {

namespace {
// The store's application name for the class records.
const QString kClasses = QStringLiteral("Classes");

// Libraries stay loaded for the life of the process: their objects, Qt meta
// objects and static data may be referenced long after the last object goes.
// Only the handles are let go at the end (deleting a QLibrary unloads nothing).
struct LoadedLibraries {
    // Keyed by absolute file path; each value is a successfully loaded handle owned by this table.
    QHash<QString, QLibrary*> libs;
    LoadedLibraries() = default;
    LoadedLibraries(const LoadedLibraries&) = delete;
    LoadedLibraries& operator=(const LoadedLibraries&) = delete;
    ~LoadedLibraries() { qDeleteAll(libs); }
};

QHash<QString, QLibrary*>& loaded()
{
    // A function-local static is built on first use, so a call made during another file's static
    // initialisation still finds a constructed table.
    static LoadedLibraries table;
    return table.libs;
}

QLibrary* loadLibrary(const QString& path, QString* error)
{
    // Relative spellings of one file from the same working folder map to one key, so the file gets
    // one handle.
    const QString key = QFileInfo(path).absoluteFilePath();
    if (QLibrary* lib = loaded().value(key)) return lib;
    auto* lib = new QLibrary(key);
    if (!lib->load()) {
        // The message is taken before the handle is deleted. A failed load is not cached, so a
        // later call tries again.
        if (error) *error = lib->errorString();
        delete lib;
        return nullptr;
    }
    loaded().insert(key, lib);
    return lib;
}

// Null when the library cannot load, with error already set by loadLibrary, or when it lacks the
// symbol.
QFunctionPointer entry(const QString& path, const char* name, QString* error)
{
    QLibrary* lib = loadLibrary(path, error);
    if (!lib) return nullptr;
    QFunctionPointer f = lib->resolve(name);
    if (!f && error) *error = QStringLiteral("%1 has no entry point %2").arg(path, QLatin1String(name));
    return f;
}

QString normalisedClsid(const QString& clsid)
{
    // For example " {ab-12} " becomes "{AB-12}". Records written and lookups made through this
    // form meet on the same key whatever case a caller uses.
    return clsid.trimmed().toUpper();
}

void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

bool sameFile(const QString& a, const QString& b)
{
    // A canonical path resolves links and is empty for a file that does not exist, so a missing
    // file never counts as the same file.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Set by tests to stand for the folders of the program's own libraries.
QStringList& libraryFoldersOverride()
{
    static QStringList folders;
    return folders;
}
} // namespace

bool RegisterClassEntry(const ClassEntry& entry, const QString& libraryPath)
{
    // Both identifiers are needed for the two-way records; nothing is written when either is
    // empty.
    if (entry.progId.isEmpty() || entry.clsid.isEmpty()) return false;
    const QString clsid = normalisedClsid(entry.clsid);
    // The program-identifier record holds only the class identifier; the class-identifier record
    // holds the rest, including the library.
    SaveSetting(kClasses, entry.progId, QStringLiteral("CLSID"), clsid);
    SaveSetting(kClasses, clsid, QStringLiteral("ProgID"), entry.progId);
    SaveSetting(kClasses, clsid, QStringLiteral("Class"), entry.className);
    SaveSetting(kClasses, clsid, QStringLiteral("Description"), entry.description);
    // Stored as an absolute path so that later lookups do not depend on the working folder.
    SaveSetting(kClasses, clsid, QStringLiteral("InprocServer"), QFileInfo(libraryPath).absoluteFilePath());
    return true;
}

void UnregisterClassEntry(const QString& progId)
{
    // The class identifier is read before anything is deleted, because deleting the
    // program-identifier record first would lose it.
    const QString clsid = ClsidFromProgId(progId);
    if (!clsid.isEmpty()) DeleteSetting(kClasses, clsid);
    DeleteSetting(kClasses, progId);
}

QString ClsidFromProgId(const QString& progId)
{
    if (progId.isEmpty()) return QString();
    // The program identifier is used as given, with no trimming or case change.
    return GetSetting(kClasses, progId, QStringLiteral("CLSID"));
}

QString ProgIdFromClsid(const QString& clsid)
{
    if (clsid.isEmpty()) return QString();
    return GetSetting(kClasses, normalisedClsid(clsid), QStringLiteral("ProgID"));
}

QString ServerOfClass(const QString& clsid)
{
    if (clsid.isEmpty()) return QString();
    return GetSetting(kClasses, normalisedClsid(clsid), QStringLiteral("InprocServer"));
}

void SetLibrarySearchFolders(const QStringList& folders)
{
    libraryFoldersOverride() = folders;
}

QStringList LibrarySearchFolders()
{
    // A non-empty test list replaces the default list entirely.
    if (!libraryFoldersOverride().isEmpty()) return libraryFoldersOverride();
    QStringList folders;
#ifdef QUORVANE_LIBRARY_DIR
    // The build-time folder comes first. LibraryFileForProgId takes the first folder that has the
    // file, so this order decides which copy wins.
    folders << QStringLiteral(QUORVANE_LIBRARY_DIR);
#endif
    // The application folder is known only once an application object exists; without one it is
    // skipped.
    if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
    // The folder of this runtime: the libraries are installed beside it.
    Dl_info info{};
    // dladdr on a function defined here yields the file of the shared object containing this code.
    if (dladdr(reinterpret_cast<void*>(&LibrarySearchFolders), &info) && info.dli_fname)
        folders << QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    // removeDuplicates keeps the first occurrence, so the search order is preserved.
    folders.removeDuplicates();
    return folders;
}

QString LibraryFileForProgId(const QString& progId)
{
    // Only a plain name chooses a file: "Weblane.CHTTP" -> libweblane.so.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The text before the first dot: "Weblane.CHTTP" gives "Weblane", and "Weblane" with no dot
    // gives itself. "../x.Y" gives "..", which the pattern rejects, as it rejects an empty name.
    const QString library = progId.section('.', 0, 0);
    if (!plain.match(library).hasMatch()) return QString();
    const QString file = QStringLiteral("lib%1.so").arg(library.toLower());
    for (const QString& folder : LibrarySearchFolders()) {
        const QFileInfo fi(QDir(folder).filePath(file));
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    return QString();
}

HRESULT RegisterServer(const QString& libraryPath, QString* error)
{
    auto fn = reinterpret_cast<DllRegisterServerFn>(entry(libraryPath, "DllRegisterServer", error));
    // E_FAIL covers both a library that will not load and a missing entry point; entry() has
    // already filled error.
    if (!fn) return E_FAIL;
    return fn();
}

HRESULT UnregisterServer(const QString& libraryPath, QString* error)
{
    auto fn = reinterpret_cast<DllUnregisterServerFn>(entry(libraryPath, "DllUnregisterServer", error));
    if (!fn) return E_FAIL;
    return fn();
}

HRESULT CanUnloadServer(const QString& libraryPath)
{
    auto fn = reinterpret_cast<DllCanUnloadNowFn>(entry(libraryPath, "DllCanUnloadNow", nullptr));
    // Resolving through entry() loads the library if it is not loaded yet. S_FALSE when the entry
    // point cannot be found, so it is never reported as unloadable.
    if (!fn) return S_FALSE;
    return fn();
}

void* CreateObjectByProgId(const QString& progId, const char* iid, QString* error)
{
    QString clsid = ClsidFromProgId(progId);
    QString server = ServerOfClass(clsid);
    // The program uses the library of its own build or installation. A class
    // that is not registered, whose registered file has gone, or that names
    // another file (the library of another build, recorded by that build's
    // program in the same per-user store) is registered from its own library.
    const QString own = LibraryFileForProgId(progId);
    // ServerOfClass returns empty for an empty class identifier, so an unknown program identifier
    // fails all three tests together.
    const bool usable = !clsid.isEmpty() && !server.isEmpty() && QFileInfo(server).isFile();
    // Only a known own library can override a registration; with no own library found, a usable
    // existing registration is kept.
    const bool elsewhere = usable && !own.isEmpty() && !sameFile(server, own);
    if (!usable || elsewhere) {
        // With no own library there is nothing to register from, so the class cannot be repaired.
        if (own.isEmpty()) {
            setError(error, QStringLiteral("Class not registered: %1").arg(progId));
            return nullptr;
        }
        QString why;
        if (!Succeeded(RegisterServer(own, &why))) {
            setError(error, QStringLiteral("Cannot register %1: %2").arg(own, why));
            return nullptr;
        }
        // The records are read again because the library's DllRegisterServer has just rewritten
        // them.
        clsid = ClsidFromProgId(progId);
        server = ServerOfClass(clsid);
        if (clsid.isEmpty() || server.isEmpty()) {
            setError(error, QStringLiteral("Class not registered: %1").arg(progId));
            return nullptr;
        }
    }
    QString why;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(entry(server, "DllGetClassObject", &why));
    if (!getClassObject) {
        setError(error, QStringLiteral("Cannot load %1: %2").arg(server, why));
        return nullptr;
    }
    void* factory = nullptr;
    // The class identifier travels as Latin-1 text, and the library matches it without regard to
    // case through SameId.
    const QByteArray id = clsid.toLatin1();
    // A call that succeeds but leaves the factory null is also treated as unavailable.
    if (!Succeeded(getClassObject(id.constData(), IID_IClassFactory, &factory)) || !factory) {
        setError(error, QStringLiteral("Class not available: %1").arg(progId));
        return nullptr;
    }
    // The factory is the library's static table entry, so it is not released here. Only the
    // returned object belongs to the caller.
    void* object = static_cast<ClassFactory*>(factory)->CreateInstance(iid);
    if (!object) setError(error, QStringLiteral("%1 does not support the interface %2").arg(progId, QLatin1String(iid)));
    return object;
}

bool SameId(const char* a, const char* b)
{
    // False when either is null; qstricmp compares ignoring ASCII case.
    return a && b && qstricmp(a, b) == 0;
}

HRESULT RegisterServerLibrary(const ServerLibrary& lib)
{
    Dl_info info{};
    // addressInLibrary locates the library's own file, which is recorded as the server of every
    // class.
    if (!dladdr(lib.addressInLibrary, &info) || !info.dli_fname) return SELFREG_E_CLASS;
    const QString file = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    const QString help = QString::fromLatin1(lib.helpText);
    // Stops at the first class that fails to record; classes recorded before it stay in the store.
    for (int i = 0; i < lib.classCount; ++i) {
        const ServerClass& c = lib.classes[i];
        const ClassEntry entry{QString::fromLatin1(c.progId), QString::fromLatin1(c.clsid),
                               QString::fromLatin1(c.name), help};
        if (!RegisterClassEntry(entry, file)) return SELFREG_E_CLASS;
    }
    // The type library record is keyed by the library's libId, separately from the class records.
    const QString typeLib = QString::fromLatin1(lib.libId);
    SaveSetting(kClasses, typeLib, QStringLiteral("Name"), QString::fromLatin1(lib.name));
    SaveSetting(kClasses, typeLib, QStringLiteral("Version"), QString::fromLatin1(lib.version));
    SaveSetting(kClasses, typeLib, QStringLiteral("HelpString"), help);
    SaveSetting(kClasses, typeLib, QStringLiteral("FileVersion"), QString::fromLatin1(lib.fileVersion));
    SaveSetting(kClasses, typeLib, QStringLiteral("File"), file);
    return S_OK;
}

HRESULT UnregisterServerLibrary(const ServerLibrary& lib)
{
    for (int i = 0; i < lib.classCount; ++i) UnregisterClassEntry(QString::fromLatin1(lib.classes[i].progId));
    DeleteSetting(kClasses, QString::fromLatin1(lib.libId));
    return S_OK;
}

HRESULT ServerClassObject(const ServerLibrary& lib, const char* clsid, const char* iid, void** ppv)
{
    // The out pointer is cleared first, so the caller sees null on every failure path below.
    if (!ppv) return E_FAIL;
    *ppv = nullptr;
    // Only the class-factory interface is handed out here.
    if (!SameId(iid, IID_IClassFactory)) return E_NOINTERFACE;
    for (int i = 0; i < lib.classCount; ++i) {
        if (SameId(clsid, lib.classes[i].clsid)) {
            *ppv = const_cast<ClassFactory*>(lib.classes[i].factory);
            return S_OK;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace com
