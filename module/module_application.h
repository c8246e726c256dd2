#pragma once
// The module's application object: it owns the data module, the search dialogs and every
// report window, and the GUI application object when the module had to make one.
//
// Lifetimes: created at load (Global_Library with it); the dialogs as soon as a QApplication
// exists; report windows at each show request. LibExit frees the dialogs, then the data module.
// At unload the object destroys the windows still alive, the dialogs and the data module when
// LibExit did not, takes Qt's Portuguese texts out again, then destroys its own QApplication, if any.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QApplication;
namespace forms {
class QtTranslation;
class ScopedMessageHandler;
} // namespace forms

namespace r20 {
class TF_RRastreabilidadeSinteseDesossaV6;
}

namespace r20module {

class ModuleApplication {
public:
    ModuleApplication();  // the load-time set-up
    ~ModuleApplication(); // the unload
    ModuleApplication(const ModuleApplication &) = delete;
    ModuleApplication &operator=(const ModuleApplication &) = delete;

    // The one instance, alive from load to unload.
    static ModuleApplication &instance();

    // Makes sure a QApplication exists (the host's, or one of our own when the host has
    // none), that Qt's own dialogs speak Portuguese, and that the objects which need the
    // application exist. Repeating it changes nothing.
    void ensureGui();

    // A new report window owned by this object.
    r20::TF_RRastreabilidadeSinteseDesossaV6 *createReportWindow();
    // Frees a window of ours now (a modal window after it closed).
    void freeWindow(QWidget *window);

    // Frees the search dialogs, then the data module (closing the connection); windows stay
    // until unload. Afterwards ensureGui refuses, so no export can run on freed objects.
    void libExit();

private:
    void createSearchDialogs();
    void dropDeadWindows();

    std::unique_ptr<QApplication> ownApplication_;
    std::unique_ptr<forms::QtTranslation> qtTranslation_;
    std::unique_ptr<forms::ScopedMessageHandler> headlessMessages_;
    bool released_ = false;
    std::vector<QPointer<QWidget>> windows_;
};

// Runs the deferred deletions waiting in this thread, so no object of ours stays queued.
void flushDeferredDeletes();

} // namespace r20module
