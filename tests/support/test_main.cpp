#include "temporary_settings.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::useTemporarySettings();
    return RUN_ALL_TESTS();
}
