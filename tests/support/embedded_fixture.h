#pragma once
// Small database folders for tests: an empty database (schema, one user, the role password)
// that a test fills with the rows its case needs.
//
//   embedded::Fixture fx(tempDir.path());
//   fx.insert("TULMO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 1}, {"ORIGEM", "P"},
//                                      {"DATA_PROGRAMACAO", QDate(2024, 5, 6)},
//                                      {"ID_LINHA_PRODUCAO", 1}});
//   fx.exportRolePassword();                   // the module's session set-up finds it
//   module.DBSyncXE(fx.connectionText(1));     // connects as the fixture's user
//
// Values are db::Value or anything Cell converts (integers, doubles, text, QDate,
// QDateTime, QByteArray for BLOBs, nullptr for null). Dates are stored as
// 'YYYY-MM-DD HH:MM:SS' text, decimals as REAL.

#include "embedded/schema_files.h"

#include <QList>
#include <QString>

#include <memory>

namespace embedded {

struct FixtureOptions {
    QString userName = QStringLiteral("TESTE");
    QList<int> companies = {1, 2}; // the companies the user may see
    // Test databases hash their passwords with few rounds, to keep the tests quick.
    int hashIterations = 1000;
};

class Fixture {
public:
    // Creates the empty database in the folder, which must not exist or be empty. The
    // user's password and the role password are drawn at random.
    explicit Fixture(const QString &folder, const FixtureOptions &options = {});
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    const QString &folder() const { return folder_; } // absolute
    const QString &userName() const { return userName_; }
    const QString &password() const { return password_; }
    const QString &rolePassword() const { return rolePassword_; }

    // "SERVER NAME=sqlite:<folder>", "USER NAME", "PASSWORD", "DEFAULT COMPANY", CR LF lines.
    QString connectionText(int defaultCompany = 1) const;
    // Sets R20_ROLE_PASSWORD in this process's environment to the fixture's role password.
    void exportRolePassword() const;

    void addUser(const QString &name, const QString &password, const QList<int> &companies);
    // Inserts one row into "SCHEMA.TABLE"; names are checked, values bound.
    void insert(const QString &table, const Row &row);
    void setClockOffset(qint64 seconds);
    // The schema's file, open for writing, for statements a test needs beyond inserts.
    db::sqlite::Database &database(const QString &schema);

private:
    QString folder_;
    QString userName_;
    QString password_;
    QString rolePassword_;
    int iterations_;
    std::unique_ptr<SchemaFiles> files_;
};

} // namespace embedded
