#pragma once
// Watches the module's windows from the host's side, through Qt's own lists: what is shown
// modally while an export runs (answered and closed by the watcher), and which report
// windows exist.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

inline const QString kReportWindowName = QStringLiteral("F_RRastreabilidadeSinteseDesossaV6");

inline std::vector<QWidget *> reportWindows()
{
    std::vector<QWidget *> found;
    if (QApplication::instance())
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == kReportWindowName)
                found.push_back(w);
    return found;
}

inline bool widgetNamed(const QString &name)
{
    if (QApplication::instance())
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name)
                return true;
    return false;
}

// While it lives, answers every modal window: message boxes are recorded as
// "message: <text>" and answered OK, report windows as "window: <title>" and closed.
class ModalWatcher {
public:
    ModalWatcher()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(10);
    }
    std::vector<std::string> seen;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.push_back("message: " + box->text().toStdString());
            box->done(QMessageBox::Ok);
        } else if (modal->objectName() == kReportWindowName) {
            seen.push_back("window: " + modal->windowTitle().toStdString());
            modal->close();
        }
    }
    QTimer timer_;
};

} // namespace testsupport
