// r20-host: loads the R20 module the way the management system does and calls its exports in
// their order: DBSyncXE with the connection text read from a file (never from the command
// line, so no password shows in the process list), optionally SetEmpresa, the show export as
// often as asked, LibExit, unload. Prints the text of any error and exits non-zero; --help prints
// the usage, --version the version.

#include "host_options.h"
#include "module/exports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

using namespace r20host;

namespace {

#if defined(_WIN32)
using Handle = HMODULE;
Handle openLibrary(const std::string &path)
{
    return LoadLibraryA(path.c_str());
}
void *symbol(Handle h, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(h, name));
}
void closeLibrary(Handle h)
{
    FreeLibrary(h);
}
std::string loadError()
{
    return "error " + std::to_string(GetLastError());
}
std::string defaultModule()
{
    return "r20.dll";
}
void setEnv(const char *name, const std::string &value)
{
    _putenv_s(name, value.c_str());
}
void wipe(std::string &s)
{
    SecureZeroMemory(s.data(), s.size());
}
#else
using Handle = void *;
Handle openLibrary(const std::string &path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void *symbol(Handle h, const char *name)
{
    return dlsym(h, name);
}
void closeLibrary(Handle h)
{
    dlclose(h);
}
std::string loadError()
{
    const char *e = dlerror();
    return e ? e : "unknown error";
}
void setEnv(const char *name, const std::string &value)
{
    setenv(name, value.c_str(), 1);
}
void wipe(std::string &s)
{
    explicit_bzero(s.data(), s.size());
}

// libr20.so beside this program, as in the build tree, else where an install puts it: a private
// folder no other program looks into, R20_MODULE_DIR_FROM_HOST from this program's folder.
std::string defaultModule()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "libr20.so";
    const std::string exe(buffer, std::size_t(n));
    const std::string folder = exe.substr(0, exe.rfind('/') + 1);
    const std::string beside = folder + "libr20.so";
    if (access(beside.c_str(), F_OK) == 0)
        return beside;
    return folder + R20_MODULE_DIR_FROM_HOST "/libr20.so";
}
#endif

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw HostError("cannot read the connection file " + path);
    // Read up to one byte past the module's limit: /dev/zero or a huge file never fills memory.
    std::string text(r20module::kMaxConnectionTextBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    if (text.size() > r20module::kMaxConnectionTextBytes) {
        wipe(text);
        throw HostError("the connection file " + path + " is longer than " +
                        std::to_string(r20module::kMaxConnectionTextBytes) + " bytes");
    }
    return text;
}

template <class F>
F resolve(Handle library, const char *name)
{
    void *address = symbol(library, name);
    if (!address)
        throw HostError(std::string("the module does not export ") + name);
    return reinterpret_cast<F>(address);
}

// With no display at all, the module's windows go to Qt's offscreen platform.
void preferOffscreenWithoutDisplay()
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setEnv("QT_QPA_PLATFORM", "offscreen");
}

// Calls the exports in the host's order; returns false when one of them raised an error.
bool runSequence(Handle library, const Options &o, std::string &connectionText)
{
    const auto dbSync = resolve<r20module::DBSyncXE_t>(library, "DBSyncXE");
    const auto setEmpresa = resolve<r20module::SetEmpresa_t>(library, "SetEmpresa");
    const auto show = resolve<r20module::ExReport_t>(library, "Ex_F_RRastreabilidadeSinteseDesossaV6");
    const auto libExit = resolve<r20module::LibExit_t>(library, "LibExit");

    bool ok = true;
    try {
        try {
            dbSync(0, 0, connectionText.c_str());
        } catch (...) {
            wipe(connectionText);
            throw;
        }
        wipe(connectionText);
        std::cout << "connected" << std::endl;
        if (o.company) {
            setEmpresa(*o.company);
            std::cout << "company " << *o.company << std::endl;
        }
        if (o.show != ShowMode::None) {
            const bool modal = o.show == ShowMode::Modal;
            for (int i = 1; i <= o.shows; ++i) {
                show(0, modal ? 1 : 0);
                std::cout << "show " << i << (modal ? " modal" : " non-modal") << " returned"
                          << std::endl;
            }
        }
    } catch (const std::exception &e) {
        std::cerr << "r20-host: error: " << e.what() << std::endl;
        ok = false;
    }
    try {
        libExit();
        std::cout << "released" << std::endl;
    } catch (const std::exception &e) {
        std::cerr << "r20-host: error in LibExit: " << e.what() << std::endl;
        ok = false;
    }
    return ok;
}

// One of `names` where an option's name stands (options come in name and value pairs).
bool asksFor(const std::vector<std::string> &args, std::initializer_list<std::string_view> names)
{
    for (std::size_t i = 0; i < args.size(); i += 2)
        for (const std::string_view name : names)
            if (args[i] == name)
                return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (asksFor(args, {"--help", "-h"})) {
        std::cout << kUsage << kHelpDetails;
        return 0;
    }
    if (asksFor(args, {"--version"})) {
        std::cout << "r20-host " R20_VERSION "\n";
        return 0;
    }
    Options options;
    std::string connectionText;
    try {
        options = parseOptions(args);
        connectionText = readFile(options.connectionFile);
    } catch (const std::exception &e) {
        std::cerr << "r20-host: " << e.what() << "\n" << kUsage;
        return 2;
    }
    if (options.autoCloseMs)
        setEnv("R20_AUTO_CLOSE_MS", std::to_string(*options.autoCloseMs));
    preferOffscreenWithoutDisplay();

    const std::string path = options.module.empty() ? defaultModule() : options.module;
    Handle library = openLibrary(path);
    if (!library) {
        wipe(connectionText);
        std::cerr << "r20-host: cannot load " << path << ": " << loadError() << std::endl;
        return 1;
    }
    bool ok = false;
    try {
        ok = runSequence(library, options, connectionText);
    } catch (const std::exception &e) {
        std::cerr << "r20-host: " << e.what() << std::endl;
    }
    wipe(connectionText);
    closeLibrary(library);
    std::cout << "unloaded" << std::endl;
    return ok ? 0 : 1;
}
