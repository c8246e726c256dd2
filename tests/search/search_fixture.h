#pragma once
// A fixture database with one table of items to search, connected as the module connects.

#include "db/connection.h"
#include "tests/data/session_fixture.h"

#include <vector>

namespace testsupport {

struct Item {
    int code;
    const char *description; // null for a null description
    int active;
};

// Codes 1..8, texts with accents and both cases, LIKE's own signs and a null.
inline const std::vector<Item> &standardItems()
{
    static const std::vector<Item> items = {
        {1, "Ação bovina", 1}, {2, "AÇÃO SUÍNA", 1}, {3, "acém", 0},  {4, "Picanha 50%", 1},
        {5, "Picanha 5_0", 0}, {6, "Fraldinha", 1},  {7, nullptr, 1}, {8, "Maminha", 0},
    };
    return items;
}

class SearchFixture {
public:
    explicit SearchFixture(const std::vector<Item> &items = standardItems())
    {
        db::sqlite::Database &pec = session.db.database(QStringLiteral("TULMO_PEC"));
        pec.exec(
            QStringLiteral("CREATE TABLE ITEM_PESQUISA (CODIGO NUMBER(6), DESCRICAO VARCHAR2(4000),"
                           " ATIVO NUMBER(1), VALIDADE DATE)"));
        db::sqlite::Statement insert = pec.prepare(
            QStringLiteral("INSERT INTO ITEM_PESQUISA VALUES (?, ?, ?, '2024-05-06 00:00:00')"));
        for (const Item &item : items) {
            insert.reset();
            insert.bind(1, db::Value::int32(item.code));
            insert.bind(2, item.description ? db::Value::text(QString::fromUtf8(item.description))
                                            : db::Value::null());
            insert.bind(3, db::Value::int32(item.active));
            insert.step();
        }
        library = session.connect();
    }

    db::Connection &connection() { return library->DBXConnection; }

    SessionFixture session;
    std::unique_ptr<data::TGlobal_Library> library;
};

// The multi-choice statement over the items, as the window's searches write theirs.
inline const QString kItemsMulti =
    QStringLiteral("SELECT 0 SEL, i.codigo \"Código\", i.descricao \"Descrição\", i.ativo"
                   " FROM tulmo_pec.item_pesquisa i ORDER BY i.codigo");
inline const QString kItemsSingle = QStringLiteral(
    "SELECT i.codigo \"Código\", i.descricao \"Descrição\" FROM tulmo_pec.item_pesquisa i"
    " ORDER BY i.codigo");

} // namespace testsupport
