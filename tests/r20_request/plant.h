#pragma once
// A small plant for the R20 data tests: one embedded database with the master rows every
// case shares (companies, lines, families, products, destinations, countries, sales orders),
// builders for the rows a case adds (orders, planned items, production lots, weighings of
// pieces), and a connection opened through the data module's session set-up.
//
// Dates: production day kD (2024-05-06) and slaughter day kS (2024-05-01).
// Lines: 10 deboning, SIF 4321, "SALA 1"; 11 deboning without SIF or place; 12 slaughter; all
// of company 1. Users: the fixture's TESTE sees companies 1 and 2; addUser adds others.
// Products (sequential -> code, family reference): 101 -> 1001 PICANHA (1),
// 102 -> 1002 ACEM (3), 103 -> 1003 COSTELA (2, no conservation), 104 -> 1004 FIGADO (none),
// raw material 201 -> 2001 TRASEIRO BOI (1), 202 -> 2002 DIANTEIRO BOI (3),
// 203 -> 2003 MIUDOS BOI (none); raw material families come from material and group alike.
// Destinations: 1 UE (priority 1), 2 CN (priority 2). Countries: 1 ALEMANHA, 2 CHINA.
// Sales orders: 1 UE/ALEMANHA, 2 CN/CHINA, 3 no qualification or country, 4 UE, no country.

#include "data/global_library.h"
#include "db/connection.h"
#include "reports/r20/request/filter_state.h"
#include "tests/support/embedded_fixture.h"
#include "tests/support/qt_print.h"

#include <QDate>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

inline const QDate kD(2024, 5, 6);
inline const QDate kS(2024, 5, 1);

// A piece of raw material weighed into deboning, with the quarter lot it came from and its
// slaughter record; each piece gets rows of its own.
struct Piece {
    int order = 100; // TABELA_PCP; its ORDEM_PRODUCAO is order * 10
    double weight = 100;
    int product = 201;           // SEQUENCIAL_PRODUTO of the weighed piece
    bool quartered = true;       // a QUARTEIO row for its lot
    std::optional<int> band = 1; // QUARTEIO.BANDA
    bool slaughtered = true;     // a REGISTRO_ABATE row
    std::optional<QDate> slaughterDay = kS;
    int sequence = 1;                             // SEQUENCIA_ABATE
    std::optional<int> slaughterLot = 1;          // LOTE_ABATE: 1 -> UE, 2 -> CN
    std::optional<int> finalOrigin, finalOriginB; // PROCEDENCIA_FINAL, _B
    std::optional<int> lotOrigin;                 // LOTE_ENTRADA.PROCEDENCIA
    std::optional<QDate> lotSlaughterDay = kS;    // LOTE_ENTRADA.DATA_ABATE
    std::optional<int> lotSif;                    // LOTE_ENTRADA.CODIGO_SIF
    std::vector<int> historyBands;                // HISTORICO_ABERTURA_CAMARA_ITEM rows (band each)
    int chamberMaturation = 0;                    // HISTORICO_ABERTURA_CAMARA.MATURACAO
    bool received = false;                        // lot of traced goods received from SIF 9999
    int receivedMaturation = 0;                   // RECEPCAO_ITEM_RASTREADO.MATURACAO_SANITARIA
    int receivedDestination = 2;                  // RECEPCAO_PRODUTO.ID_DESTINO_ABATE
    QDate moved = kD;                             // DATA_MOVIMENTO
};

class Plant {
public:
    Plant();
    ~Plant();

    embedded::Fixture &fixture() { return *fixture_; }
    void insert(const QString &table, const embedded::Row &row) { fixture_->insert(table, row); }

    // Opens the connection as the module does: role, NLS, the company; as TESTE or as a user
    // added by addUser.
    db::Connection &connect(int company = 1, const QString &user = {});
    // A user who may see only `companies`.
    void addUser(const QString &name, const QList<int> &companies);
    // An active deboning line of `company`, without SIF or place.
    void addLine(int id, const QString &name, int company);
    db::Connection &connection() { return library_->DBXConnection; }

    // A production order (TABELA_PCP) and its deboning run (ORDEM_PRODUCAO id * 10, dated
    // `runDay`, certificate "C-<id>").
    void order(int id, int line = 10, std::optional<int> family = 1, QDate runDay = kD,
               std::optional<int> runSif = std::nullopt);
    // A planned item of an order.
    void item(int id, int order, int product, std::optional<int> salesOrder = 1,
              std::optional<QDate> slaughterDay = kS, std::optional<QDate> productionDay = kD,
              const QString &storedCode = {});
    // A production lot of an item; `extra` adds or overrides columns.
    void lot(int id, int item, QDate day, double pieces, double weight,
             const embedded::Row &extra = {});
    // Ties a lot to a separation lot (created on first use with its date and sequence).
    void separation(int lot, int separationLot, QDate day, int sequence);
    // A weighed piece and the rows it comes with; returns the weighing's id.
    int piece(const Piece &p);
    void setBandRule(int value); // PARAMETROS.UTILIZA_DESCLASSIFICACAO_BANDA of company 1
    // Orders 100 and 101 with a lot each on D (products 101 for sales order 1, 102 for 2) and
    // one weighed piece of order 100.
    void twoOrdersWithOutputs();
    // The server's clock at noon of `day`.
    void setServerDay(const QDate &day);
    // The fixture user's connection text in the folder's connection.txt; returns its path.
    QString writeConnectionFile();

    // The values under a key of the session filter table, as text, in row order.
    QStringList key(int chave);

private:
    QTemporaryDir dir_;
    std::unique_ptr<embedded::Fixture> fixture_;
    std::unique_ptr<data::TGlobal_Library> library_;
    std::vector<int> orders_; // production orders that got an ORDEM_PRODUCAO row
    std::vector<int> separations_;
    int nextId_ = 50000;
};

// Filters as the window starts with them, the production range set to [from, to].
r20::ReportFilters filtersFor(QDate from = kD, QDate to = kD);

// A data set's rows, the chosen columns joined by '|': numbers in the C locale, dates as
// YYYY-MM-DD (with the time only when it has one), null as "-".
QStringList rows(const db::DataSet &data, const QStringList &columns);

} // namespace testsupport
