#include "module/module_application.h"

#include "data/global_library.h"
#include "data/module_format.h"
#include "errors/error.h"
#include "forms/messages.h"
#include "forms/qt_translation.h"
#include "forms/runtime_dir.h"
#include "module/headless.h"
#include "reports/r20/window/report_window.h"
#include "search/instances.h"
#include "search/pesquisa_global7_report.h"

#include <QApplication>

#include <algorithm>

namespace r20module {

using search::F_PesquisaGlobal7;
using search::F_PesquisaGlobal7Report;

namespace {

ModuleApplication *current = nullptr;

// QApplication keeps references to its arguments for its whole life.
int appArgc = 1;
char appName[] = "r20";
char *appArgv[] = {appName, nullptr};

bool haveWidgetApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Our windows never end the host's event loop when they close.
void makeModuleWindow(QWidget *window)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace

void flushDeferredDeletes()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ModuleApplication::ModuleApplication() : qtTranslation_(std::make_unique<forms::QtTranslation>())
{
    current = this;
    // The control suite's library-mode initialisation has no counterpart with Qt.
    data::Global_Library = new data::TGlobal_Library;
    if (haveWidgetApplication())
        createSearchDialogs();
    data::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

ModuleApplication::~ModuleApplication()
{
    // Widgets can only be destroyed while a QApplication exists; when the host's is already
    // gone (the process is ending) they are left to the operating system.
    if (haveWidgetApplication()) {
        for (const QPointer<QWidget> &window : windows_)
            delete window.data();
        delete std::exchange(F_PesquisaGlobal7, nullptr);
        delete std::exchange(F_PesquisaGlobal7Report, nullptr);
    }
    windows_.clear();
    delete std::exchange(data::Global_Library, nullptr);
    qtTranslation_.reset();
    flushDeferredDeletes();
    ownApplication_.reset();
    current = nullptr;
}

ModuleApplication &ModuleApplication::instance()
{
    return *current;
}

void ModuleApplication::ensureGui()
{
    if (released_)
        throw errors::ModuleError(errors::Message::ModuleReleased);
    if (!QCoreApplication::instance()) {
        forms::provideRuntimeDir();
        ownApplication_ = std::make_unique<QApplication>(appArgc, appArgv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    if (!haveWidgetApplication())
        throw errors::ModuleError(errors::Message::HostWithoutWidgets);
    qtTranslation_->install();
    if (!headlessMessages_)
        headlessMessages_ = headlessMessageHandler();
    if (!F_PesquisaGlobal7)
        createSearchDialogs();
}

void ModuleApplication::createSearchDialogs()
{
    // Single choice first, then multi choice; LibExit frees them in the same order.
    F_PesquisaGlobal7 = new search::TF_PesquisaGlobal7;
    F_PesquisaGlobal7->setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    makeModuleWindow(F_PesquisaGlobal7);
    F_PesquisaGlobal7Report = new search::TF_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report->setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    makeModuleWindow(F_PesquisaGlobal7Report);
}

void ModuleApplication::dropDeadWindows()
{
    std::erase_if(windows_, [](const QPointer<QWidget> &w) { return w.isNull(); });
}

r20::TF_RRastreabilidadeSinteseDesossaV6 *ModuleApplication::createReportWindow()
{
    ensureGui();
    auto *window = new r20::TF_RRastreabilidadeSinteseDesossaV6;
    makeModuleWindow(window);
    dropDeadWindows();
    windows_.emplace_back(window);
    return window;
}

void ModuleApplication::freeWindow(QWidget *window)
{
    std::erase_if(windows_, [window](const QPointer<QWidget> &w) { return w == window; });
    delete window;
}

void ModuleApplication::libExit()
{
    released_ = true;
    // Each reference is cleared before its object goes.
    delete std::exchange(F_PesquisaGlobal7, nullptr);
    delete std::exchange(F_PesquisaGlobal7Report, nullptr);
    delete std::exchange(data::Global_Library, nullptr); // closes the connection
    // The control suite's library-mode finalisation has no counterpart with Qt.
    flushDeferredDeletes();
}

} // namespace r20module
