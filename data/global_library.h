#pragma once
// The data module Global_Library: the module's one database connection DBXConnection, the
// session set-up that runs on every connect, and the notification log.

#include "db/connection.h"

#include <QObject>
#include <QString>

namespace data {

class TGlobal_Library : public QObject {
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject *parent = nullptr);
    ~TGlobal_Library() override; // closes the connection

    // Every query of the module runs on this connection. Its parameters come from the host;
    // the extra parameter "DEFAULT COMPANY" holds the company the session starts in.
    db::Connection DBXConnection;

    // Session set-up, run by DBXConnection after each successful connect: the role, the
    // national-language settings, the company of "DEFAULT COMPANY". A failing step leaves the
    // connection open with the steps before it in effect.
    void DBXConnectionAfterConnect(db::Connection &connection);

    // Appends a notification to the daily log file in LogPDV beside the host's program.
    void SaveLog(const QString &msg, const QString &Nome);
};

// "DEFAULT COMPANY" as a number written with the module locale's decimal separator; 0 when the
// text is empty or no number.
double companyFromText(const QString &text);

// The module's data module, created and freed by the module; null outside that span.
extern TGlobal_Library *Global_Library;

} // namespace data
