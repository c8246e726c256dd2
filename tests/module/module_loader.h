/*
 * Owns one dlopen handle and resolves four exports when it is built, throwing if the library or
 * any export is missing. The destructor calls LibExit unless LibExit() already did, then closes
 * the handle. That keeps the order of release before unload. errorOf turns an exception from an
 * export call into its text.
 */
#pragma once
// Loads a build of the module with dlopen, as a host does, and calls its exports.

#include "module/exports.h"

#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace testsupport {

class LoadedModule {
public:
    // RTLD_NOW binds every symbol at load, so unresolved dependencies fail here. RTLD_LOCAL keeps
    // the module's symbols out of the global lookup.
    explicit LoadedModule(const char *path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            throw std::runtime_error(std::string("dlopen: ") + dlerror());
        dbSync_ = resolve<r20module::DBSyncXE_t>("DBSyncXE");
        setEmpresa_ = resolve<r20module::SetEmpresa_t>("SetEmpresa");
        show_ = resolve<r20module::ExReport_t>("Ex_F_RRastreabilidadeSinteseDesossaV6");
        libExit_ = resolve<r20module::LibExit_t>("LibExit");
    }
    ~LoadedModule()
    {
        // exited_ keeps LibExit from running twice.
        if (!exited_)
            libExit_();
        unload();
    }
    LoadedModule(const LoadedModule &) = delete;
    LoadedModule &operator=(const LoadedModule &) = delete;

    // The temporary QByteArray lives to the end of the full expression, so the pointer stays valid
    // for the whole call.
    void DBSyncXE(const QString &text) { dbSync_(0, 0, text.toLocal8Bit().constData()); }
    void SetEmpresa(double company) { setEmpresa_(company); }
    void show(bool modal) { show_(0, modal ? 1 : 0); }
    void LibExit()
    {
        exited_ = true;
        libExit_();
    }
    void unload()
    {
        if (handle_) {
            // EXPECT rather than ASSERT, since this also runs from the destructor. Nulling the
            // handle makes a second unload do nothing.
            EXPECT_EQ(dlclose(handle_), 0);
        }
        handle_ = nullptr;
    }

    template <class F>
    F resolve(const char *name)
    {
        void *address = dlsym(handle_, name);
        if (!address)
            throw std::runtime_error(std::string("no export ") + name);
        return reinterpret_cast<F>(address);
    }

    // The error text an export call raised, or "" when it raised none.
    template <class Call>
    static std::string errorOf(Call call)
    {
        // Only std::exception is caught; any other throw passes on to the test.
        try {
            call();
        } catch (const std::exception &e) {
            return e.what();
        }
        return {};
    }

private:
    void *handle_;
    r20module::DBSyncXE_t dbSync_;
    r20module::SetEmpresa_t setEmpresa_;
    r20module::ExReport_t show_;
    r20module::LibExit_t libExit_;
    bool exited_ = false;
};

} // namespace testsupport
