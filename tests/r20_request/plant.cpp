#include "plant.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace testsupport {

using embedded::Row;

namespace {

const QString kAddedUsersPassword = QStringLiteral("senha-de-teste");

// A row's columns with some replaced or added by `extra`.
Row merged(Row row, const Row &extra)
{
    for (const embedded::ColumnValue &cv : extra) {
        auto it = std::find_if(row.begin(), row.end(),
                               [&](const embedded::ColumnValue &r) { return r.column == cv.column; });
        if (it != row.end())
            it->value = cv.value;
        else
            row.push_back(cv);
    }
    return row;
}

template <typename T>
embedded::Cell opt(const std::optional<T> &v)
{
    return v ? embedded::Cell(*v) : embedded::Cell(nullptr);
}

} // namespace

Plant::Plant()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    fixture_ = std::make_unique<embedded::Fixture>(dir_.filePath(QStringLiteral("db")));
    auto &f = *fixture_;
    f.insert("TULMO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1},
                                   {"RAZAO_SOCIAL", "FRIGORIFICO UM"},
                                   {"CIDADE", "CAMPO GRANDE"},
                                   {"UF", "MS"},
                                   {"SIF", 1234}});
    f.insert("TULMO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2},
                                   {"RAZAO_SOCIAL", "FRIGORIFICO DOIS"},
                                   {"CIDADE", "DOURADOS"},
                                   {"UF", "MS"},
                                   {"SIF", 5678}});
    f.insert(
        "TULMO_PEC.PARAMETROS",
        {{"CODIGO_EMPRESA", 1}, {"DATA_EMISSAO_RELATORIO", 1}, {"UTILIZA_DESCLASSIFICACAO_BANDA", 0}});
    const auto line = [&](int id, const char *name, const char *process, embedded::Cell sif,
                          embedded::Cell place, int active) {
        f.insert("TULMO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", id},
                                              {"DESCRICAO", name},
                                              {"CODIGO_EMPRESA", 1},
                                              {"TIPO_PROCESSO", process},
                                              {"SIF", sif},
                                              {"LOCAL_PRODUCAO", place},
                                              {"ATIVA", active}});
    };
    line(10, "DESOSSA A", "D", 4321, "SALA 1", 1);
    line(11, "DESOSSA B", "D", nullptr, nullptr, 1);
    line(12, "ABATE", "M", nullptr, nullptr, 1);
    line(13, "DESOSSA ANTIGA", "D", nullptr, nullptr, 0);
    f.insert("TULMO_PCP.PROCEDENCIA", {{"ID_PROCEDENCIA", 1}, {"DESCRICAO", "PROPRIA"}});
    const embedded::Cell refs[] = {1, 2, 3, nullptr};
    for (int i = 0; i < 4; ++i) {
        f.insert("TULMO_PCP.FAMILIA", {{"ID_FAMILIA", i + 1},
                                       {"DESCRICAO", QString("FAMILIA %1").arg(i + 1)},
                                       {"REFERENCIA_RASTREABILIDADE", refs[i]}});
        f.insert("TULMO_PCP.GRUPO", {{"ID_GRUPO", i + 1},
                                     {"ID_FAMILIA", i + 1},
                                     {"DESCRICAO", QString("GRUPO %1").arg(i + 1)}});
    }
    for (int m : {1, 2, 3, 4})
        f.insert("TULMO_MAT.MATERIAL",
                 {{"CODIGO_MATERIAL", m}, {"DESCRICAO", QString("MATERIAL %1").arg(m)}});
    f.insert("TULMO_PCP.FAMILIA_MATERIA_PRIMA", {{"CODIGO_MATERIAL", 2}, {"ID_FAMILIA", 1}});
    f.insert("TULMO_PCP.FAMILIA_MATERIA_PRIMA", {{"CODIGO_MATERIAL", 3}, {"ID_FAMILIA", 3}});
    f.insert("TULMO_PCP.FAMILIA_MATERIA_PRIMA", {{"CODIGO_MATERIAL", 4}, {"ID_FAMILIA", 4}});
    f.insert("TULMO_PCP.GRUPO_MATERIA_PRIMA", {{"SEQUENCIAL_PRODUTO", 201}, {"ID_GRUPO", 1}});
    f.insert("TULMO_PCP.GRUPO_MATERIA_PRIMA", {{"SEQUENCIAL_PRODUTO", 202}, {"ID_GRUPO", 3}});
    f.insert("TULMO_PCP.GRUPO_MATERIA_PRIMA", {{"SEQUENCIAL_PRODUTO", 203}, {"ID_GRUPO", 4}});
    f.insert("TULMO_VEN.TIPO_CONSERVACAO", {{"ID_TIPO_CONSERVACAO", 1}, {"DESCRICAO", "RESFRIADO"}});
    const auto product = [&](int seq, int code, const char *name, int group, embedded::Cell kind,
                             int material) {
        f.insert("TULMO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", seq},
                                       {"CODIGO_PRODUTO", code},
                                       {"DESCRICAO", name},
                                       {"ID_GRUPO", group},
                                       {"ID_TIPO_CONSERVACAO", kind},
                                       {"CODIGO_MATERIAL", material}});
    };
    product(101, 1001, "PICANHA", 1, 1, 1);
    product(102, 1002, "ACEM", 3, 1, 1);
    product(103, 1003, "COSTELA", 2, nullptr, 1);
    product(104, 1004, "FIGADO", 4, 1, 1);
    product(201, 2001, "TRASEIRO BOI", 1, 1, 2);
    product(202, 2002, "DIANTEIRO BOI", 3, 1, 3);
    product(203, 2003, "MIUDOS BOI", 4, 1, 4);
    f.insert("TULMO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 1},
                                         {"DESCRICAO", "UNIAO EUROPEIA"},
                                         {"SIGLA", "UE"},
                                         {"PRIORIDADE", 1},
                                         {"TIPO_DESTINO", "D"},
                                         {"CLASSIFICADO_ABATE", 1},
                                         {"CLASSIFICACAO_RASTREABILIDADE", "TRACES"}});
    f.insert("TULMO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 2},
                                         {"DESCRICAO", "CHINA"},
                                         {"SIGLA", "CN"},
                                         {"PRIORIDADE", 2},
                                         {"TIPO_DESTINO", "D"},
                                         {"CLASSIFICADO_ABATE", 0}});
    f.insert("TULMO_FIS.PAIS", {{"ID_PAIS", 1}, {"DESCRICAO", "ALEMANHA"}});
    f.insert("TULMO_FIS.PAIS", {{"ID_PAIS", 2}, {"DESCRICAO", "CHINA"}});
    const embedded::Cell qualification[] = {1, 2, nullptr, 1};
    const embedded::Cell country[] = {1, 2, nullptr, nullptr};
    for (int i = 0; i < 4; ++i)
        f.insert("TULMO_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", i + 1},
                                           {"CODIGO_EMPRESA", 1},
                                           {"NUMERO_PEDIDO", QString("PV%1").arg(i + 1)},
                                           {"DATA_EMISSAO", kS},
                                           {"ID_DESTINO_ABATE", qualification[i]},
                                           {"PAIS_DESTINO", country[i]}});
    for (int la : {1, 2})
        f.insert("TULMO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", la},
                                          {"CODIGO_EMPRESA", 1},
                                          {"DATA_ABATE", kS},
                                          {"NUMERO_LOTE", la},
                                          {"ID_DESTINO_ABATE", la}});
    f.exportRolePassword();
}

Plant::~Plant()
{
    if (library_)
        library_->DBXConnection.close();
}

db::Connection &Plant::connect(int company, const QString &user)
{
    library_ = std::make_unique<data::TGlobal_Library>();
    db::Connection &c = library_->DBXConnection;
    c.setDatabase(QStringLiteral("sqlite:") + fixture_->folder());
    c.setUserName(user.isEmpty() ? fixture_->userName() : user);
    c.setPassword(user.isEmpty() ? fixture_->password() : kAddedUsersPassword);
    c.setExtra(QStringLiteral("DEFAULT COMPANY"), QString::number(company));
    c.open();
    return c;
}

void Plant::addUser(const QString &name, const QList<int> &companies)
{
    fixture_->addUser(name, kAddedUsersPassword, companies);
}

void Plant::addLine(int id, const QString &name, int company)
{
    insert("TULMO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", id},
                                        {"DESCRICAO", name},
                                        {"CODIGO_EMPRESA", company},
                                        {"TIPO_PROCESSO", "D"},
                                        {"ATIVA", 1}});
}

void Plant::order(int id, int line, std::optional<int> family, QDate runDay, std::optional<int> runSif)
{
    insert("TULMO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", id},
                                    {"DESCRICAO", QString("OP %1").arg(id)},
                                    {"ORIGEM", "P"},
                                    {"DATA_PROGRAMACAO", kD},
                                    {"ID_LINHA_PRODUCAO", line},
                                    {"ID_FAMILIA", opt(family)}});
    insert("TULMO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", id * 10},
                                        {"ID_TABELA_PCP", id},
                                        {"ID_PROCEDENCIA", 1},
                                        {"DATA", runDay},
                                        {"NUMERO_CERTIFICADO", QString("C-%1").arg(id)},
                                        {"SIF", opt(runSif)}});
}

void Plant::item(int id, int order, int product, std::optional<int> salesOrder,
                 std::optional<QDate> slaughterDay, std::optional<QDate> productionDay,
                 const QString &storedCode)
{
    insert("TULMO_PCP.ITEM_TABELA_PCP",
           {{"ID_ITEM_TABELA_PCP", id},
            {"ID_TABELA_PCP", order},
            {"SEQUENCIAL_PRODUTO", product},
            {"ID_ORDEM_VENDA", opt(salesOrder)},
            {"CODIGO_EMPRESA", 1},
            {"DATA_PRODUCAO", opt(productionDay)},
            {"DATA_ABATE", opt(slaughterDay)},
            {"RASTREABILIDADE",
             storedCode.isEmpty() ? embedded::Cell(nullptr) : embedded::Cell(storedCode)}});
}

void Plant::lot(int id, int item, QDate day, double pieces, double weight, const Row &extra)
{
    // The item's order, line and product, read back from the fixture's own file.
    auto st = fixture_->database("TULMO_PCP")
                  .prepare(QStringLiteral(
                      "SELECT I.ID_TABELA_PCP, T.ID_LINHA_PRODUCAO, I.SEQUENCIAL_PRODUTO"
                      "  FROM ITEM_TABELA_PCP I JOIN TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"
                      " WHERE I.ID_ITEM_TABELA_PCP = ?"));
    st.bind(1, db::Value::int32(item));
    if (!st.step())
        throw std::logic_error("lot of an unknown item");
    insert("TULMO_PCP.LOTE_ENTRADA", merged({{"ID_LOTE_ENTRADA", id},
                                             {"ID_TABELA_PCP", st.column(0)},
                                             {"ID_ITEM_TABELA_PCP", item},
                                             {"ID_LINHA_PRODUCAO", st.column(1)},
                                             {"SEQUENCIAL_PRODUTO", st.column(2)},
                                             {"DATA_PRODUCAO", day},
                                             {"DATA_ABATE", kS},
                                             {"QUANTIDADE", pieces},
                                             {"PESO", weight},
                                             {"ESPECIE_MOVIMENTO", "PRD"}},
                                            extra));
}

void Plant::separation(int lot, int separationLot, QDate day, int sequence)
{
    if (std::find(separations_.begin(), separations_.end(), separationLot) == separations_.end()) {
        separations_.push_back(separationLot);
        insert(
            "TULMO_PCP.LOTE_SEPARACAO",
            {{"ID_LOTE_SEPARACAO", separationLot}, {"DATA_LOTE", day}, {"SEQUENCIA_LOTE", sequence}});
    }
    const int label = ++nextId_;
    insert("TULMO_PCP.PRE_ETIQUETA",
           {{"ID_PRE_ETIQUETA", label}, {"ID_LOTE_SEPARACAO", separationLot}});
    insert("TULMO_PCP.PRODUCAO_AUTOMATICA",
           {{"ID_PRODUCAO_AUTOMATICA", label}, {"ID_PRE_ETIQUETA", label}, {"ID_LOTE_ENTRADA", lot}});
}

int Plant::piece(const Piece &p)
{
    const int id = ++nextId_;
    embedded::Cell receipt = nullptr;
    if (p.received) {
        insert("TULMO_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", id},
                                              {"CODIGO_EMPRESA", 1},
                                              {"DATA_RECEPCAO", kS},
                                              {"ID_DESTINO_ABATE", p.receivedDestination}});
        insert("TULMO_PCP.RECEPCAO_ITEM_RASTREADO", {{"ID_RECEPCAO_ITEM_RASTREADO", id},
                                                     {"ID_RECEPCAO_PRODUTO", id},
                                                     {"SIF", 9999},
                                                     {"MATURACAO_SANITARIA", p.receivedMaturation}});
        insert("TULMO_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", id},
                                                   {"ID_RECEPCAO_PRODUTO", id},
                                                   {"ID_RECEPCAO_ITEM_RASTREADO", id},
                                                   {"SEQUENCIAL_PRODUTO", p.product}});
        receipt = id;
    }
    // The quarter the piece came from: a lot of the slaughter line.
    insert("TULMO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id},
                                      {"ID_LINHA_PRODUCAO", 12},
                                      {"SEQUENCIAL_PRODUTO", p.product},
                                      {"DATA_PRODUCAO", kS},
                                      {"DATA_ABATE", opt(p.lotSlaughterDay)},
                                      {"PESO", p.weight},
                                      {"ESPECIE_MOVIMENTO", "QUA"},
                                      {"CODIGO_SIF", opt(p.lotSif)},
                                      {"PROCEDENCIA", opt(p.lotOrigin)},
                                      {"ID_ITEM_RECEPCAO_PRODUTO", receipt}});
    if (p.quartered)
        insert("TULMO_PCP.QUARTEIO",
               {{"ID_QUARTEIO", id}, {"ID_LOTE_ENTRADA", id}, {"BANDA", opt(p.band)}});
    embedded::Cell record = nullptr;
    if (p.slaughtered) {
        insert(
            "TULMO_PEC.REGISTRO_ABATE",
            {{"ID_REGISTRO_ABATE", id},
             {"CODIGO_EMPRESA", 1},
             {"ID_LOTE_ABATE", opt(p.slaughterLot)},
             {"DATA_ABATE", p.slaughterDay ? embedded::Cell(*p.slaughterDay) : embedded::Cell(nullptr)},
             {"SEQUENCIA_ABATE", p.sequence},
             {"PROCEDENCIA_FINAL", opt(p.finalOrigin)},
             {"PROCEDENCIA_FINAL_B", opt(p.finalOriginB)}});
        record = id;
        if (!p.historyBands.empty())
            insert("TULMO_PEC.HISTORICO_ABERTURA_CAMARA", {{"ID_HISTORICO_ABERTURA_CAMARA", id},
                                                           {"CODIGO_EMPRESA", 1},
                                                           {"NUMERO_CAMARA", 1},
                                                           {"DATA_ABERTURA", kS},
                                                           {"MATURACAO", p.chamberMaturation}});
        for (int band : p.historyBands)
            insert("TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM",
                   {{"ID_HIST_ABERTURA_CAMARA_ITEM", ++nextId_},
                    {"ID_HISTORICO_ABERTURA_CAMARA", id},
                    {"ID_REGISTRO_ABATE", id},
                    {"BANDA", band}});
    }
    insert("TULMO_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", id},
                                         {"ID_ORDEM_PRODUCAO", p.order * 10},
                                         {"ID_LOTE_ENTRADA", id},
                                         {"ID_REGISTRO_ABATE", record},
                                         {"SEQUENCIAL_PRODUTO", p.product},
                                         {"PESO", p.weight},
                                         {"DATA_MOVIMENTO", QDateTime(p.moved, QTime(9, 30))}});
    return id;
}

void Plant::setBandRule(int value)
{
    auto st =
        fixture_->database("TULMO_PEC")
            .prepare(QStringLiteral(
                "UPDATE PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = ? WHERE CODIGO_EMPRESA = 1"));
    st.bind(1, db::Value::int32(value));
    st.step();
}

void Plant::twoOrdersWithOutputs()
{
    order(100);
    item(1000, 100, 101);
    lot(1, 1000, kD, 10, 21);
    order(101);
    item(1010, 101, 102, 2);
    lot(2, 1010, kD, 3, 7.5);
    piece(Piece{});
}

void Plant::setServerDay(const QDate &day)
{
    fixture_->setClockOffset(QDateTime::currentDateTime().secsTo(QDateTime(day, QTime(12, 0))));
}

QString Plant::writeConnectionFile()
{
    QString path = fixture_->folder() + QStringLiteral("/connection.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fixture_->connectionText(1).toUtf8()) < 0)
        throw std::runtime_error("cannot write the fixture's connection file");
    return path;
}

QStringList Plant::key(int chave)
{
    db::Params params;
    params.set(QStringLiteral("CHAVE"), db::Value::int32(chave));
    const db::DataSet data = connection().query(
        QStringLiteral("SELECT NVL(TO_CHAR(NUMERO), CARACTER) V FROM TULMO.CLAUSULA_IN"
                       " WHERE CHAVE = :CHAVE ORDER BY ROWID"),
        params);
    QStringList values;
    for (int r = 0; r < data.recordCount(); ++r)
        values << data.at(r, 0).toString();
    return values;
}

r20::ReportFilters filtersFor(QDate from, QDate to)
{
    r20::ReportFilters f;
    f.productionFrom = from;
    f.productionTo = to;
    f.slaughterFrom = f.slaughterTo = from.addDays(-1);
    return f;
}

namespace {

QString text(const db::Value &v)
{
    if (v.isNull())
        return QStringLiteral("-");
    if (v.kind() == db::Kind::DateTime) {
        const db::DateTime d = v.toDateTime();
        return d.hasTime() ? d.toIso() : d.date().toString(Qt::ISODate);
    }
    return v.toString();
}

} // namespace

QStringList rows(const db::DataSet &data, const QStringList &columns)
{
    QStringList out;
    std::vector<int> index;
    for (const QString &c : columns) {
        index.push_back(data.fieldIndex(c));
        if (index.back() < 0)
            throw std::logic_error(("no column " + c).toStdString());
    }
    for (int r = 0; r < data.recordCount(); ++r) {
        QStringList cells;
        for (int i : index)
            cells << text(data.at(r, i));
        out << cells.join(u'|');
    }
    return out;
}

} // namespace testsupport
