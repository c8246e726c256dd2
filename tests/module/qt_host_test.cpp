// A host that is itself a Qt program: the module uses the host's QApplication, creates its
// search dialogs as soon as it is loaded, puts Qt's Portuguese texts in before its first message
// or window, and leaves nothing behind in the host's event loop when it is released and unloaded.

#include "tests/data/session_fixture.h"
#include "tests/module/module_loader.h"
#include "tests/module/window_watch.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A text of Qt's dialogs, as the application shows it now.
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST(QtHost, ModuleUsesTheHostsApplicationAndLeavesItRunning)
{
    QCoreApplication *hostApp = QCoreApplication::instance();
    ASSERT_NE(hostApp, nullptr);
    testsupport::SessionFixture fx;
    auto module = std::make_unique<testsupport::LoadedModule>(R20_MODULE_FILE);
    // The dialogs need nothing but the application object, which is already there.
    EXPECT_TRUE(testsupport::widgetNamed(QStringLiteral("F_PesquisaGlobal7")));

    EXPECT_EQ(qtCancel(), "Cancel");
    module->DBSyncXE(fx.db.connectionText(1)); // the connection may already show a message
    EXPECT_EQ(QCoreApplication::instance(), hostApp);
    if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pt_BR.qm")) {
        EXPECT_EQ(qtCancel(), "Cancelar");
    }
    module->show(false);
    {
        testsupport::ModalWatcher watcher;
        module->show(true);
        EXPECT_EQ(watcher.seen.size(), 1u);
    }
    ASSERT_EQ(testsupport::reportWindows().size(), 1u);
    testsupport::reportWindows()[0]->close(); // closing a module window never quits the host
    module->LibExit();
    module.reset();

    EXPECT_EQ(QCoreApplication::instance(), hostApp);
    EXPECT_TRUE(testsupport::reportWindows().empty());
    EXPECT_EQ(qtCancel(), "Cancel"); // the host's application as it was
    // The host's loop runs on with nothing of the module left in it.
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    EXPECT_EQ(loop.exec(), 0);
}

} // namespace
