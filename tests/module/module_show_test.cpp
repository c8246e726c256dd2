// The show export through the shipped library: the server-clock check of modal shows,
// non-modal windows, modal windows freed after closing, LibExit and unload.

#include "tests/data/session_fixture.h"
#include "tests/module/module_loader.h"
#include "tests/module/window_watch.h"

#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::LoadedModule;
using testsupport::ModalWatcher;
using testsupport::reportWindows;

// ModalWatcher records a message box as "message: " and a window as "window: " followed by its
// text.
const std::string kWarning = "message: Data/hora do servidor é muito diferente do computador local.";
const std::string kWindow = "window: R20 - Rastreabilidade - Sintese de Produção (Desossa)";

class ModuleShow : public testing::Test {
protected:
    testsupport::SessionFixture fx;
    // Held by pointer so a test can reset it and unload the library part way through.
    std::unique_ptr<LoadedModule> module = std::make_unique<LoadedModule>(R20_MODULE_FILE);

    void connectWithClockOffset(qint64 seconds)
    {
        // The offset must be set before DBSyncXE, because the embedded server reads it only at
        // connect.
        fx.db.setClockOffset(seconds);
        module->DBSyncXE(fx.db.connectionText(1)); // the embedded server reads it at connect
    }

    // A modal show started early in a second, so the server's and the local clock are read
    // within the same second.
    std::vector<std::string> modalShow()
    {
        // Polls every 5 ms until the current second is less than 500 ms old.
        while (QTime::currentTime().msec() >= 500)
            QThread::msleep(5);
        // The watcher exists before the modal show starts, so seen collects what appears while
        // show blocks.
        ModalWatcher watcher;
        module->show(true);
        return watcher.seen;
    }
};

TEST_F(ModuleShow, ModalShowsWithinThreeHoursBothEndsIncluded)
{
    // 10800 s is three hours; both signs must show the window, and 10801 in the next test must
    // not.
    for (qint64 offset : {0, 10800, -10800}) {
        connectWithClockOffset(offset);
        EXPECT_EQ(modalShow(), std::vector<std::string>{kWindow}) << offset;
        EXPECT_TRUE(reportWindows().empty()) << "the modal window was not freed";
    }
}

TEST_F(ModuleShow, ModalRefusesBeyondThreeHoursWithTheWarning)
{
    for (qint64 offset : {10801, -10801}) {
        connectWithClockOffset(offset);
        EXPECT_EQ(modalShow(), std::vector<std::string>{kWarning}) << offset;
        EXPECT_TRUE(reportWindows().empty()) << "the refused window was not freed";
    }
}

TEST_F(ModuleShow, ModalShowWithoutConnectionRaisesAndFreesTheWindow)
{
    const std::string error = LoadedModule::errorOf([&] { module->show(true); });
    EXPECT_NE(error.find("not open"), std::string::npos) << error;
    EXPECT_TRUE(reportWindows().empty());
}

TEST_F(ModuleShow, NonModalShowsAtOnceWithoutClockCheckAndOnlyHidesOnClose)
{
    // Five hours is past the modal limit, yet non-modal shows skip the check.
    connectWithClockOffset(qint64(5) * 3600);
    ModalWatcher watcher;
    module->show(false);
    module->show(false);
    // Lets the shown windows handle their pending events before they are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(watcher.seen.empty());
    const auto windows = reportWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0], windows[1]);
    EXPECT_TRUE(windows[0]->isVisible() && windows[1]->isVisible());
    EXPECT_EQ(windows[0]->size(), QSize(507, 402));
    windows[0]->close();
    // Closing only hides a non-modal window, so both are still counted.
    EXPECT_EQ(reportWindows().size(), 2u);
    EXPECT_FALSE(windows[0]->isVisible());
    EXPECT_TRUE(windows[1]->isVisible());
}

TEST_F(ModuleShow, LibExitFreesTheDialogsAndUnloadTheWindows)
{
    connectWithClockOffset(0);
    EXPECT_TRUE(testsupport::widgetNamed(QStringLiteral("F_PesquisaGlobal7")));
    EXPECT_TRUE(testsupport::widgetNamed(QStringLiteral("F_PesquisaGlobal7Report")));
    module->show(false);
    module->LibExit();
    EXPECT_FALSE(testsupport::widgetNamed(QStringLiteral("F_PesquisaGlobal7")));
    EXPECT_FALSE(testsupport::widgetNamed(QStringLiteral("F_PesquisaGlobal7Report")));
    // LibExit freed the search dialogs, but the one non-modal report window stays until the
    // library is unloaded.
    EXPECT_EQ(reportWindows().size(), 1u); // report windows live until unload
    // The destructor skips LibExit, since it already ran, and closes the library.
    module.reset();
    EXPECT_EQ(QCoreApplication::instance(), nullptr); // the module's own application went too
}

// Once released, every export refuses in the module's own words.
TEST_F(ModuleShow, ExportsAfterLibExitRaiseTheModulesMessage)
{
    connectWithClockOffset(0);
    module->LibExit();
    // All four exports must raise exactly this text after LibExit.
    const std::string released = "O módulo R20 já foi liberado (LibExit).";
    EXPECT_EQ(LoadedModule::errorOf([&] { module->DBSyncXE(fx.db.connectionText(1)); }), released);
    EXPECT_EQ(LoadedModule::errorOf([&] { module->SetEmpresa(1); }), released);
    EXPECT_EQ(LoadedModule::errorOf([&] { module->show(false); }), released);
    EXPECT_EQ(LoadedModule::errorOf([&] { module->show(true); }), released);
}

TEST_F(ModuleShow, LibExitWithoutConnectWorks)
{
    // The destructor then skips a second LibExit and only unloads.
    module->LibExit();
    module.reset();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
