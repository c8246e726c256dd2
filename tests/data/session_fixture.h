#pragma once
// A fixture database folder with its user and role password, and the data module connected
// to it the way DBSyncXE connects it.

#include "data/global_library.h"
#include "embedded/database_creator.h"
#include "tests/support/embedded_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class SessionFixture {
public:
    SessionFixture() : db(dir.filePath(QStringLiteral("db"))) { exportRolePassword(); }

    // Makes the module's session set-up find the fixture's role password (again).
    void exportRolePassword() const { db.exportRolePassword(); }

    // Sets the connection parameters as DBSyncXE does; an empty company removes it.
    void setParameters(data::TGlobal_Library &lib, const QString &company = QStringLiteral("1"),
                       const QString &password = {}) const
    {
        lib.DBXConnection.setDatabase(QStringLiteral("sqlite:") + db.folder());
        lib.DBXConnection.setUserName(db.userName());
        lib.DBXConnection.setPassword(password.isEmpty() ? db.password() : password);
        lib.DBXConnection.setExtra(QStringLiteral("DEFAULT COMPANY"), company);
    }

    std::unique_ptr<data::TGlobal_Library> connect(const QString &company = QStringLiteral("1"))
    {
        auto lib = std::make_unique<data::TGlobal_Library>();
        setParameters(*lib, company);
        lib->DBXConnection.open();
        return lib;
    }

    QTemporaryDir dir;
    embedded::Fixture db;
    const QString &rolePassword = db.rolePassword();
};

} // namespace testsupport
