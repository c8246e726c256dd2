#pragma once
// Tests never read or write the user's own settings: the module's settings file (R20_SETTINGS,
// inherited by the programs the tests start) is a temporary one, removed before every test so
// that what one test remembers does not reach the next.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

class TemporarySettings : public ::testing::EmptyTestEventListener {
public:
    TemporarySettings() { qputenv("R20_SETTINGS", path().toLocal8Bit()); }
    void OnTestStart(const ::testing::TestInfo &) override { QFile::remove(path()); }
    QString path() const { return dir_.filePath(QStringLiteral("r20.ini")); }

private:
    QTemporaryDir dir_;
};

// Installs it for the whole run; gtest owns the listener.
inline void useTemporarySettings()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TemporarySettings);
}

} // namespace testsupport
