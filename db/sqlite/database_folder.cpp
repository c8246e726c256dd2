#include "db/sqlite/database_folder.h"

#include "db/error.h"
#include "db/secret.h"
#include "db/sqlite/database_file.h"
#include "db/sqlite/sqlite_handle.h"
#include "files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <openssl/evp.h>

namespace db::sqlite {

const QStringList &schemaNames()
{
    static const QStringList names = {QStringLiteral("TULMO_PCP"), QStringLiteral("TULMO_PEC"),
                                      QStringLiteral("TULMO_VEN"), QStringLiteral("TULMO_FIS"),
                                      QStringLiteral("TULMO_MAT")};
    return names;
}

QString schemaFilePath(const QString &folder, const QString &schema)
{
    return QDir(folder).filePath(schema.toUpper() + QStringLiteral(".db"));
}

QString securityFilePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("security.db"));
}

QString serverSettingsPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("server.ini"));
}

QByteArray hashPassword(const QString &password, const QByteArray &salt, int iterations)
{
    // PBKDF2-HMAC-SHA256, one 32-byte block. Every connect checks one or two of these, so the
    // library's implementation (several times faster than an HMAC loop over Qt) is worth it.
    QByteArray key = password.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(key.constData(), int(key.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                                     reinterpret_cast<unsigned char *>(out.data()));
    wipe(key);
    if (ok != 1)
        throw Error(QStringLiteral("Cannot hash a password"));
    return out;
}

namespace {

QByteArray newSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    return salt;
}

void storeSecret(const QString &folder, const QString &sql, const QString &name,
                 const QString &password, int iterations)
{
    Database db(securityFilePath(folder));
    const QByteArray salt = newSalt();
    Statement st = db.prepare(sql);
    st.bind(1, Value::text(name.toUpper()));
    st.bind(2, Value::bytes(salt));
    st.bind(3, Value::bytes(hashPassword(password, salt, iterations)));
    st.bind(4, Value::int32(iterations));
    st.step();
}

} // namespace

namespace security {

void create(const QString &folder)
{
    files::makePrivateFolders(folder);
    // Salted hashes only, but nobody else needs to read them.
    if (!QFileInfo::exists(securityFilePath(folder)))
        files::createPrivateFile(securityFilePath(folder));
    Database db(securityFilePath(folder), true);
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS USERS (USER_NAME TEXT PRIMARY KEY, SALT BLOB NOT NULL,"
        " HASH BLOB NOT NULL, ITERATIONS INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS USER_COMPANIES (USER_NAME TEXT NOT NULL,"
        " CODIGO_EMPRESA INTEGER NOT NULL, PRIMARY KEY (USER_NAME, CODIGO_EMPRESA));"
        "CREATE TABLE IF NOT EXISTS ROLES (ROLE_NAME TEXT PRIMARY KEY, SALT BLOB NOT NULL,"
        " HASH BLOB NOT NULL, ITERATIONS INTEGER NOT NULL);"));
}

void addUser(const QString &folder, const QString &user, const QString &password,
             const QList<int> &companies, int iterations)
{
    storeSecret(folder, QStringLiteral("INSERT OR REPLACE INTO USERS VALUES (?, ?, ?, ?)"), user,
                password, iterations);
    Database db(securityFilePath(folder));
    Statement st = db.prepare(QStringLiteral("INSERT OR IGNORE INTO USER_COMPANIES VALUES (?, ?)"));
    for (int company : companies) {
        st.reset();
        st.bind(1, Value::text(user.toUpper()));
        st.bind(2, Value::int32(company));
        st.step();
    }
}

void setRolePassword(const QString &folder, const QString &role, const QString &password,
                     int iterations)
{
    storeSecret(folder, QStringLiteral("INSERT OR REPLACE INTO ROLES VALUES (?, ?, ?, ?)"), role,
                password, iterations);
}

} // namespace security

void setClockOffset(const QString &folder, qint64 seconds)
{
    QSettings settings(serverSettingsPath(folder), QSettings::IniFormat);
    settings.setValue(QStringLiteral("server/clock_offset_seconds"), seconds);
    settings.sync();
}

qint64 clockOffset(const QString &folder)
{
    const QString path = serverSettingsPath(folder);
    checkDatabaseFile(path);
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("server/clock_offset_seconds"), 0);
    bool whole = false;
    const qint64 seconds = value.toLongLong(&whole);
    if (!whole || seconds < -kMaxClockOffsetSeconds || seconds > kMaxClockOffsetSeconds)
        throw Error(QStringLiteral("Cannot read %1: clock_offset_seconds must be whole seconds "
                                   "within 100 years, not \"%2\"")
                        .arg(path, value.toString()));
    return seconds;
}

} // namespace db::sqlite
