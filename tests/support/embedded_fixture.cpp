#include "tests/support/embedded_fixture.h"

#include "db/sqlite/database_folder.h"
#include "embedded/database_creator.h"

#include <QFileInfo>

namespace embedded {

Fixture::Fixture(const QString &folder, const FixtureOptions &options)
    : folder_(QFileInfo(folder).absoluteFilePath()), userName_(options.userName.toUpper()),
      password_(generatePassword()), rolePassword_(generateRolePassword()),
      iterations_(options.hashIterations)
{
    createEmptyDatabase(folder_);
    db::sqlite::security::setRolePassword(folder_, kRoleName, rolePassword_, iterations_);
    addUser(userName_, password_, options.companies);
    files_ = std::make_unique<SchemaFiles>(folder_);
    // Test rows need no durability: skip the sync after every single-row insert.
    for (const QString &schema : db::sqlite::schemaNames())
        files_->database(schema).exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

Fixture::~Fixture() = default;

QString Fixture::connectionText(int defaultCompany) const
{
    return embedded::connectionText(folder_, userName_, password_, defaultCompany);
}

void Fixture::exportRolePassword() const
{
    qputenv("R20_ROLE_PASSWORD", rolePassword_.toLatin1());
}

void Fixture::addUser(const QString &name, const QString &password, const QList<int> &companies)
{
    db::sqlite::security::addUser(folder_, name, password, companies, iterations_);
}

void Fixture::insert(const QString &table, const Row &row)
{
    files_->insert(table, row);
}

void Fixture::setClockOffset(qint64 seconds)
{
    db::sqlite::setClockOffset(folder_, seconds);
}

db::sqlite::Database &Fixture::database(const QString &schema)
{
    return files_->database(schema);
}

} // namespace embedded
