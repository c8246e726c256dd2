// The Oracle call timeout from the settings file: whole seconds from none to a day, else the
// default.

#include "data/call_timeout.h"
#include "data/remembered.h"

#include <gtest/gtest.h>

TEST(CallTimeoutSetting, WholeSecondsUpToADayElseTheDefault)
{
    EXPECT_EQ(data::callTimeoutMs(), data::kDefaultCallTimeoutSeconds * 1000); // not set
    const struct {
        const char *stored;
        int expectedMs;
    } cases[] = {
        {"60", 60000},
        {"0", 0}, // no limit
        {"86400", 86400000},
        {"86401", data::kDefaultCallTimeoutSeconds * 1000},
        {"-5", data::kDefaultCallTimeoutSeconds * 1000},
        {"1.5", data::kDefaultCallTimeoutSeconds * 1000},
        {"cinco", data::kDefaultCallTimeoutSeconds * 1000},
    };
    for (const auto &c : cases) {
        data::remember(QStringLiteral("Session/CallTimeoutSeconds"), QString::fromLatin1(c.stored));
        EXPECT_EQ(data::callTimeoutMs(), c.expectedMs) << c.stored;
    }
}
