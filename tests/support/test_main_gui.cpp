#include "test_locale.h"
#include "temporary_settings.h"

#include <QApplication>
#include <gtest/gtest.h>

// GUI tests run in a real QApplication on the offscreen platform.
int main(int argc, char **argv)
{
    if (!testsupport::useEnvironmentLocale())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::useTemporarySettings();
    return RUN_ALL_TESTS();
}
