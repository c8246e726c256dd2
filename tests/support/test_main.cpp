#include "test_locale.h"
#include "temporary_settings.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!testsupport::useEnvironmentLocale())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::useTemporarySettings();
    return RUN_ALL_TESTS();
}
