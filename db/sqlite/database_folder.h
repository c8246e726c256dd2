#pragma once
// The files of an embedded database folder:
//   <schema>.db     one SQLite file per schema (TULMO_PCP, TULMO_PEC, TULMO_VEN, TULMO_FIS,
//                   TULMO_MAT), attached read-only under the schema's name
//   security.db     users with salted PBKDF2 password hashes, their companies, role passwords
//   server.ini      server settings: [server] clock_offset_seconds (shifts SYSDATE)

#include <QList>
#include <QString>
#include <QStringList>

namespace db::sqlite {

const QStringList &schemaNames();
QString schemaFilePath(const QString &folder, const QString &schema);
QString securityFilePath(const QString &folder);
QString serverSettingsPath(const QString &folder);

// PBKDF2-HMAC-SHA256, 32 bytes.
QByteArray hashPassword(const QString &password, const QByteArray &salt, int iterations);

// Writing the security file and server settings of a folder (used by the tools that build
// database folders and by tests). User and role names are stored in upper case, as Oracle
// stores unquoted names; passwords are case-sensitive.
namespace security {
constexpr int kDefaultIterations = 20000;
void create(const QString &folder);
void addUser(const QString &folder, const QString &user, const QString &password,
             const QList<int> &companies, int iterations = kDefaultIterations);
void setRolePassword(const QString &folder, const QString &role, const QString &password,
                     int iterations = kDefaultIterations);
} // namespace security

// Seconds the database's clock runs ahead of the computer's (negative: behind). Reading
// throws db::Error naming server.ini for a value that is no whole number of seconds or lies
// beyond 100 years either way (the clock would leave the dates a report can show).
constexpr qint64 kMaxClockOffsetSeconds = 100LL * 366 * 86400;
void setClockOffset(const QString &folder, qint64 seconds);
qint64 clockOffset(const QString &folder);

} // namespace db::sqlite
