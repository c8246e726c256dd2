// Loading the library builds the shared JSON values and the field map; unloading
// it frees them (under the sanitizers, anything left behind is reported as a leak
// once the library's memory is gone).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using Summary = int (*)(char *, int);

std::string loadReadAndUnload()
{
    void *lib = dlopen(R20_JSON_PROBE, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return std::string("dlopen: ") + dlerror();
    std::string result;
    if (auto summary = reinterpret_cast<Summary>(dlsym(lib, "r20_json_probe_summary"))) {
        char buf[64] = {};
        summary(buf, sizeof buf);
        result = buf;
    } else {
        result = "no r20_json_probe_summary";
    }
    dlclose(lib);
    return result;
}

} // namespace

TEST(JsonLibraryLifetime, EachLoadBuildsTheValuesAndEachUnloadFreesThem)
{
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(loadReadAndUnload(), "87 false true null");
        // Really unloaded, so its static finalisation has run.
        void *still = dlopen(R20_JSON_PROBE, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr);
        if (still)
            dlclose(still);
    }
}
