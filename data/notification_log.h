#pragma once
// The daily notification log: <folder>/<name><yymmdd>.txt, appended to, one line per
// notification (CR LF, the system's code page). The data module writes it into LogPDV beside
// the host's program file; tests hand in a folder and a clock of their own.

#include <QDateTime>
#include <QString>

#include <functional>

namespace data {

// The folder of the running program's executable (the host, not this library).
QString hostExecutableDir();

class NotificationLog {
public:
    using Clock = std::function<QDateTime()>;

    // The default folder: LogPDV beside the host's executable.
    static QString defaultFolder();

    explicit NotificationLog(QString folder = defaultFolder(),
                             Clock clock = &QDateTime::currentDateTime);

    // The file of a log name for the clock's current day; "Notificacoes_" for an empty name.
    // Throws errors::ModuleError for a name that would leave the folder.
    QString filePath(const QString &name) const;

    // Appends the notification. A message holding "INICIO" is written alone; one holding
    // "FIM" alone and followed by an empty line; any other one after a time stamp and " - ".
    // Returns quietly when the folder cannot be made; throws errors::ModuleError when the file
    // cannot be opened or written.
    void save(const QString &message, const QString &name) const;

private:
    QString filePath(const QString &name, const QDateTime &now) const;

    QString folder_;
    Clock clock_;
};

} // namespace data
