#pragma once
// A day at the plant, driven from the host's side through Qt's lists: the report window shown
// modally by the loaded module, a report through the preview until its first page shows, the
// window closed. And the figures of the process that must stay flat over many such cycles.

#include "tests/module/module_loader.h"
#include "tests/module/window_watch.h"

#include "embedded/database_creator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// Open file descriptors of this process.
inline int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

// Threads of this process.
inline int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

// The demo database dated today (a modal show compares the clocks), its role password where
// the module's session set-up finds it.
class DemoDatabase {
public:
    DemoDatabase()
    {
        const embedded::CreatedDatabase created =
            embedded::createDatabase(dir_.filePath(QStringLiteral("db")), {});
        qputenv("R20_ROLE_PASSWORD", created.rolePassword.toLatin1());
        QFile file(created.connectionFiles.first());
        if (file.open(QIODevice::ReadOnly))
            connectionText_ = QString::fromUtf8(file.readAll());
    }
    const QString &connectionText() const { return connectionText_; }

private:
    QTemporaryDir dir_;
    QString connectionText_;
};

// What must stay the same from one cycle to the next (memory is the benchmark's).
struct ProcessFigures {
    int descriptors = 0, threads = 0, widgets = 0, statements = 0;
    bool operator==(const ProcessFigures &) const = default;
};

// `openStatements`: the module's count (the probe library's r20probe_openStatements).
inline ProcessFigures processFigures(int (*openStatements)())
{
    return {openDescriptors(), threadCount(), int(QApplication::topLevelWidgets().size()),
            openStatements ? openStatements() : 0};
}

inline std::ostream &operator<<(std::ostream &out, const ProcessFigures &f)
{
    return out << "descriptors " << f.descriptors << ", threads " << f.threads << ", top-level widgets "
               << f.widgets << ", open statements " << f.statements;
}

// Shows the report window modally and closes it; with `throughPreview`, first runs
// "Visualiza" and closes the preview once its first page shows. What else shows modally (a
// message box) is answered and returned.
inline std::vector<std::string> soakCycle(LoadedModule &module, bool throughPreview)
{
    constexpr int kPreviewWaitMs = 60000;
    enum class Stage { Window, Preview, Back } stage = Stage::Window;
    std::vector<std::string> unexpected;
    QElapsedTimer clicked;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            unexpected.push_back(box->text().toStdString());
            box->done(QMessageBox::Ok);
            stage = Stage::Back;
        } else if (stage == Stage::Preview && clicked.elapsed() > kPreviewWaitMs) {
            unexpected.push_back("no preview");
            stage = Stage::Back;
        } else if (modal->objectName() == kReportWindowName && stage == Stage::Window &&
                   throughPreview) {
            stage = Stage::Preview;
            clicked.start();
            for (auto *button : modal->findChildren<QToolButton *>())
                if (button->text() == u"&Visualiza")
                    QMetaObject::invokeMethod(button, &QToolButton::click, Qt::QueuedConnection);
        } else if (modal->objectName() == kReportWindowName && stage != Stage::Preview) {
            modal->close();
        } else if (modal->objectName() == u"CF_Preview7") {
            const auto *status = modal->findChild<QLabel *>(QStringLiteral("L_Status"));
            if (status && status->text() != u"...") {
                stage = Stage::Back;
                modal->close();
            }
        }
    });
    driver.start(1);
    module.show(true);
    return unexpected;
}

} // namespace testsupport
