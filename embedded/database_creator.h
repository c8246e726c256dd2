#pragma once
// Creating embedded database folders: the demo database (schema, demo users, role password,
// server settings and generated plant data) and the empty database the test fixtures start
// from. The layout of a folder is db/sqlite/database_folder.h's.

#include "embedded/demo_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace embedded {

// The role every session enables at connect.
inline const QString kRoleName = QStringLiteral("TULMO_USER");

struct DemoUser {
    QString name;
    QList<int> companies; // the companies the user may see
    int defaultCompany;
    QString connectionFile; // file name inside the folder
};

// DEMO (companies 1 and 2, connection.txt) and OPERADOR (company 1 only,
// connection-operador.txt). Their passwords are drawn at random for each database.
const std::vector<DemoUser> &demoUsers();

struct CreateOptions {
    DataSize size = DataSize::Demo;
    quint64 seed = 1;
    QDate baseDate;      // the last production day; today when invalid
    int historyDays = 0; // earlier production at the same rate (DemoDataOptions)
};

struct CreatedDatabase {
    QString folder;              // absolute
    QStringList connectionFiles; // absolute, one per demo user, DEMO's first
    // Drawn for this database; the caller stores it in the module's settings
    // (data::storeRolePassword). A secret: never print or log it.
    QString rolePassword;
    RowCounts rows;
};

// Creates the demo database in a folder that does not exist or is empty; anything else is
// refused, so an existing database is never overwritten. On failure the files created so
// far are removed. Throws errors::Error or db::Error.
CreatedDatabase createDatabase(const QString &folder, const CreateOptions &options);

// Creates the schema files (no rows), an empty security file and the server settings (clock
// offset 0) in a folder that does not exist or is empty.
void createEmptyDatabase(const QString &folder);

// The connection text the host hands the module, lines ending in CR LF.
QString connectionText(const QString &folder, const QString &user, const QString &password,
                       int defaultCompany);

// Random secrets from the system's cryptographic generator.
QString generateRolePassword();            // 29 upper-case letters and digits, a letter first
QString generatePassword(int length = 20); // letters and digits

// Writes a file that holds a secret, readable and writable by its owner only.
void writeSecretFile(const QString &path, const QString &text);

} // namespace embedded
