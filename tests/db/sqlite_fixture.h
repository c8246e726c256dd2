#pragma once
// A small embedded database folder for the access-layer tests: two users, the role, and a
// table per schema file with a handful of rows.

#include "db/connection.h"
#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"

#include <QTemporaryDir>

struct SqliteFixture {
    static constexpr const char *kRolePassword = "ROLE2PASSWORD9";
    static constexpr const char *kPassword = "s3cret=pw";
    QTemporaryDir dir;

    SqliteFixture()
    {
        using namespace db::sqlite;
        security::create(dir.path());
        security::addUser(dir.path(), "demo", kPassword, {1, 2}, 10);
        security::addUser(dir.path(), "other", "other-pw", {1}, 10);
        security::setRolePassword(dir.path(), "TULMO_USER", kRolePassword, 10);
        for (const QString &schema : schemaNames())
            Database(schemaFilePath(dir.path(), schema), true).exec("PRAGMA user_version = 1");
        Database pcp(schemaFilePath(dir.path(), "TULMO_PCP"));
        pcp.exec("CREATE TABLE LINHA_PRODUCAO (ID_LINHA_PRODUCAO NUMBER(6) PRIMARY KEY,"
                 " DESCRICAO VARCHAR2(40), ATIVA NUMBER(1), CODIGO_EMPRESA NUMBER(4),"
                 " CAPACIDADE NUMBER(12,3), INICIO DATE, SIF NUMBER(10), PESO REAL);"
                 "INSERT INTO LINHA_PRODUCAO VALUES (1, 'Desossa 1', 1, 1, 10.5,"
                 " '2025-02-24 00:00:00', 1234, 10);"
                 "INSERT INTO LINHA_PRODUCAO VALUES (2, 'Desossa 2', 1, 2, NULL, NULL, NULL, 20);"
                 "INSERT INTO LINHA_PRODUCAO VALUES (3, NULL, 0, 3, 2, '2025-02-25 00:00:00', 7, 30);");
    }

    QString folder() const { return dir.path(); }

    // An open connection of the demo user, role enabled unless asked otherwise.
    std::unique_ptr<db::Connection> connect(bool enableRole = true, const QString &user = "DEMO",
                                            const QString &password = kPassword) const
    {
        auto c = std::make_unique<db::Connection>();
        c->setDatabase("sqlite:" + folder());
        c->setUserName(user);
        c->setPassword(password);
        c->open();
        if (enableRole)
            c->execute(QStringLiteral("SET ROLE TULMO_USER IDENTIFIED BY ") + kRolePassword);
        return c;
    }
};
