#include "host/host_options.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace r20host;

namespace {

TEST(HostOptions, ReadsEveryOption)
{
    const Options o =
        parseOptions({"--connection-file", "c.txt", "--company", "12.5", "--show", "non-modal",
                      "--shows", "3", "--auto-close", "200", "--module", "/x/libr20.so"});
    EXPECT_EQ(o.connectionFile, "c.txt");
    EXPECT_EQ(o.company, 12.5);
    EXPECT_EQ(o.show, ShowMode::NonModal);
    EXPECT_EQ(o.shows, 3);
    EXPECT_EQ(o.autoCloseMs, 200);
    EXPECT_EQ(o.module, "/x/libr20.so");
}

TEST(HostOptions, DefaultsShowNothing)
{
    const Options o = parseOptions({"--connection-file", "c.txt"});
    EXPECT_EQ(o.show, ShowMode::None);
    EXPECT_FALSE(o.company);
    EXPECT_FALSE(o.autoCloseMs);
}

TEST(HostOptions, RefusesBadCommandLines)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--company", "1"},
        {"--connection-file"},
        {"--connection-file", "c", "--show", "sometimes"},
        {"--connection-file", "c", "--shows", "-1"},
        {"--connection-file", "c", "--shows", "2x"},
        {"--connection-file", "c", "--company", "nan"},
        {"--connection-file", "c", "--auto-close", "-5"},
        {"--connection-file", "c", "--password", "secret"},
    };
    for (const auto &args : bad)
        EXPECT_THROW(parseOptions(args), std::invalid_argument) << testing::PrintToString(args);
}

} // namespace
