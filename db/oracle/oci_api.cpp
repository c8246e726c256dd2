#include "db/oracle/oci_api.h"

#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <mutex>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace db::oracle::oci {

namespace {

#ifdef _WIN32
// Always a full path (the plan holds folders only, see searchPlan). Its own dependencies come
// from its folder and the system's safe folders, never from the current folder or PATH.
void *openLibrary(const QString &path, QString *problem)
{
    const QString native = QDir::toNativeSeparators(path);
    HMODULE h = LoadLibraryExW(reinterpret_cast<LPCWSTR>(native.utf16()), nullptr,
                               LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!h) {
        const DWORD e = GetLastError();
        *problem = e == ERROR_MOD_NOT_FOUND ? path + QStringLiteral(": not found")
                                            : QStringLiteral("Windows error %1").arg(e);
    }
    return reinterpret_cast<void *>(h);
}

void *findSymbol(void *lib, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(lib), name));
}

void closeLibrary(void *lib)
{
    FreeLibrary(static_cast<HMODULE>(lib));
}

QString moduleFolder()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleFolder), &self);
    wchar_t path[MAX_PATH];
    const DWORD n = self ? GetModuleFileNameW(self, path, MAX_PATH) : 0;
    return n ? QFileInfo(QString::fromWCharArray(path, int(n))).absolutePath() : QString();
}
#else
void *openLibrary(const QString &path, QString *problem)
{
    void *h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!h) {
        const char *e = dlerror();
        *problem = e ? QString::fromLocal8Bit(e) : QStringLiteral("unknown error");
    }
    return h;
}

void *findSymbol(void *lib, const char *name)
{
    return dlsym(lib, name);
}

void closeLibrary(void *lib)
{
    dlclose(lib);
}

QString moduleFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&moduleFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}
#endif

// Resolves one function; an object pointer from the loader becomes a function pointer.
template <typename F>
void resolve(void *lib, const char *name, F &slot, QStringList &missing)
{
    void *p = findSymbol(lib, name);
    if (!p)
        missing << QLatin1String(name);
    static_assert(sizeof(F) == sizeof(p));
    std::memcpy(&slot, &p, sizeof p);
}

std::optional<Api> resolveAll(void *lib, QStringList &missing)
{
    Api a{};
    resolve(lib, "OCIEnvNlsCreate", a.EnvNlsCreate, missing);
    resolve(lib, "OCIHandleAlloc", a.HandleAlloc, missing);
    resolve(lib, "OCIHandleFree", a.HandleFree, missing);
    resolve(lib, "OCIDescriptorAlloc", a.DescriptorAlloc, missing);
    resolve(lib, "OCIDescriptorFree", a.DescriptorFree, missing);
    resolve(lib, "OCIErrorGet", a.ErrorGet, missing);
    resolve(lib, "OCILogon2", a.Logon2, missing);
    resolve(lib, "OCILogoff", a.Logoff, missing);
    resolve(lib, "OCIStmtPrepare2", a.StmtPrepare2, missing);
    resolve(lib, "OCIStmtRelease", a.StmtRelease, missing);
    resolve(lib, "OCIStmtExecute", a.StmtExecute, missing);
    resolve(lib, "OCITransRollback", a.TransRollback, missing);
    resolve(lib, "OCIStmtFetch2", a.StmtFetch2, missing);
    resolve(lib, "OCIBindByName2", a.BindByName2, missing);
    resolve(lib, "OCIDefineByPos2", a.DefineByPos2, missing);
    resolve(lib, "OCIAttrGet", a.AttrGet, missing);
    resolve(lib, "OCIParamGet", a.ParamGet, missing);
    resolve(lib, "OCILobGetLength2", a.LobGetLength2, missing);
    resolve(lib, "OCILobRead2", a.LobRead2, missing);
    resolve(lib, "OCIAttrSet", a.AttrSet, missing);
    resolve(lib, "OCIBreak", a.Break, missing);
    resolve(lib, "OCIReset", a.Reset, missing);
    if (!missing.isEmpty())
        return std::nullopt;
    return a;
}

QString describePlace(const SearchPlace &p)
{
    return p.folder.isEmpty() ? p.origin : QStringLiteral("%1 (%2)").arg(p.folder, p.origin);
}

} // namespace

std::vector<QString> libraryNames()
{
#if defined(_WIN32)
    return {QStringLiteral("oci.dll")};
#elif defined(__APPLE__)
    return {QStringLiteral("libclntsh.dylib")};
#else
    // Instant Client zips of some releases carry only the versioned file.
    return {QStringLiteral("libclntsh.so"),      QStringLiteral("libclntsh.so.23.1"),
            QStringLiteral("libclntsh.so.21.1"), QStringLiteral("libclntsh.so.19.1"),
            QStringLiteral("libclntsh.so.18.1"), QStringLiteral("libclntsh.so.12.1")};
#endif
}

QStringList absoluteFolders(const QString &list, QChar separator)
{
    QStringList folders;
    for (const QString &entry : list.split(separator, Qt::SkipEmptyParts)) {
        const QString folder = entry.trimmed();
        if (QDir::isAbsolutePath(folder) && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

namespace {

// The folders of an ld.so.conf file, its includes followed (globs relative to its folder).
void addConfiguredFolders(const QString &file, int depth, QStringList &folders)
{
    QFile conf(file);
    if (depth > 4 || !conf.open(QIODevice::ReadOnly))
        return;
    for (QString line : QString::fromUtf8(conf.read(64 * 1024)).split(u'\n')) {
        line = line.section(u'#', 0, 0).trimmed();
        if (line.startsWith(QStringLiteral("include "))) {
            const QFileInfo pattern(QFileInfo(file).dir(), line.mid(8).trimmed());
            const QDir dir = pattern.dir();
            for (const QString &name : dir.entryList({pattern.fileName()}, QDir::Files, QDir::Name))
                addConfiguredFolders(dir.filePath(name), depth + 1, folders);
        } else if (QDir::isAbsolutePath(line) && !folders.contains(line)) {
            folders << line;
        }
    }
}

} // namespace

QStringList systemLibraryFolders(const QString &ldSoConf)
{
    QStringList folders;
    addConfiguredFolders(ldSoConf, 0, folders);
    for (const char *folder : {"/lib64", "/usr/lib64", "/lib", "/usr/lib"})
        if (!folders.contains(QLatin1String(folder)))
            folders << QLatin1String(folder);
    folders.removeIf([](const QString &folder) { return !QFileInfo(folder).isDir(); });
    return folders;
}

std::vector<SearchPlace> searchPlan()
{
    std::vector<SearchPlace> plan;
    const QString named = qEnvironmentVariable("R20_OCI_LIB_DIR");
    if (!named.isEmpty())
        plan.push_back({named, QStringLiteral("named by R20_OCI_LIB_DIR")});
    const QString own = moduleFolder();
    if (!own.isEmpty())
        plan.push_back({own, QStringLiteral("the module's folder")});
#ifdef _WIN32
    // A bare name would be looked for in the current folder too, where anyone may have put an
    // oci.dll: PATH's folders are searched one by one instead, absolute ones only.
    for (const QString &folder : absoluteFolders(qEnvironmentVariable("PATH"), u';'))
        plan.push_back({folder, QStringLiteral("PATH")});
#else
    // Never a bare name: the loader would read an empty entry of LD_LIBRARY_PATH as the
    // current folder, where anyone may have put a libclntsh.so.
    for (const QString &folder : absoluteFolders(qEnvironmentVariable("LD_LIBRARY_PATH"), u':'))
        plan.push_back({folder, QStringLiteral("LD_LIBRARY_PATH")});
    for (const QString &folder : systemLibraryFolders(QStringLiteral("/etc/ld.so.conf")))
        plan.push_back({folder, QStringLiteral("the system's library folders")});
#endif
    const QString home = qEnvironmentVariable("ORACLE_HOME");
    if (!home.isEmpty())
        plan.push_back(
            {QDir(home).filePath(QStringLiteral("lib")), QStringLiteral("$ORACLE_HOME/lib")});
    return plan;
}

Api loadFrom(const std::vector<SearchPlace> &plan)
{
    const std::vector<QString> names = libraryNames();
    QStringList looked, problems;
    for (const SearchPlace &place : plan) {
        looked << describePlace(place);
        for (const QString &name : names) {
            const bool inFolder = !place.folder.isEmpty();
            const QString path = inFolder ? QDir(place.folder).filePath(name) : name;
            if (inFolder && !QFileInfo::exists(path))
                continue;
            QString problem;
            void *lib = openLibrary(path, &problem);
            if (!lib) {
                // On the search path a missing file is no news; anything else is.
                if (inFolder || !problem.startsWith(name + u':'))
                    problems << QStringLiteral("%1: %2").arg(path, problem);
                continue;
            }
            QStringList missing;
            if (auto a = resolveAll(lib, missing))
                return *a;
            closeLibrary(lib);
            problems << QStringLiteral("%1 lacks %2 (Oracle Client 12.1 or later is needed)")
                            .arg(path, missing.join(QStringLiteral(", ")));
        }
    }
    QString text = QStringLiteral("Could not load the Oracle client library (Oracle Instant "
                                  "Client). Looked for %1 in: %2.")
                       .arg(names.front(), looked.join(QStringLiteral("; ")));
    if (!problems.isEmpty())
        text += QStringLiteral(" Problems: %1.").arg(problems.join(QStringLiteral("; ")));
    text += QStringLiteral(" Install Oracle Instant Client, or set R20_OCI_LIB_DIR to its folder.");
    throw Error(text);
}

const Api &api()
{
    static std::mutex mutex;
    static std::optional<Api> loaded;
    std::lock_guard lock(mutex);
    if (!loaded)
        loaded = loadFrom(searchPlan());
    return *loaded;
}

} // namespace db::oracle::oci
