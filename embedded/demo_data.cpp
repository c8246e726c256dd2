#include "embedded/demo_data.h"

#include "embedded/demo_logo.h"
#include "embedded/schema_files.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>
#include <vector>

namespace embedded {

bool parseDataSize(const QString &text, DataSize *size)
{
    if (text == QLatin1String("demo"))
        *size = DataSize::Demo;
    else if (text == QLatin1String("bench"))
        *size = DataSize::Bench;
    else if (text == QLatin1String("year"))
        *size = DataSize::Year;
    else
        return false;
    return true;
}

namespace {

// SplitMix64: small, fast, and the same sequence on every platform and library (the
// standard distributions are not).
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int between(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); } // inclusive
    double real(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return real(0, 1) < p; }
    template <typename T>
    const T &pick(const std::vector<T> &items)
    {
        return items[next() % items.size()];
    }

private:
    quint64 state_;
};

double kilos(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

struct Size {
    int days;
    int orders;
    int minBoxes;
    int maxBoxes;
    int salesOrdersPerCompany;
};

Size sizeOf(DataSize size)
{
    if (size == DataSize::Bench)
        return {30, 300, 250, 416, 24};
    if (size == DataSize::Year)
        return {365, 3650, 250, 416, 24}; // the bench plant's rate over a year
    return {8, 40, 50, 100, 12};
}

// Destinations (market qualifications), DESTINO_ABATE ids.
enum Destination : int {
    kNone = 0,
    kUE = 1,
    kEUA = 2,
    kChina = 3,
    kHilton = 4,
    kListaGeral = 5,
    kMI = 6,
    kRussia = 7,
    kDesclassificado = 8,
};
// Countries, PAIS ids.
enum Country : int {
    kNoCountry = 0,
    kBrasil = 1058,
    kEstadosUnidos = 2496,
    kChinaPais = 1600,
    kAlemanha = 230,
    kPaisesBaixos = 5738,
    kChile = 1589,
};
// Families: 1..3 carry piece types 1..3 (TRASEIRO, PONTA DE AGULHA, DIANTEIRO); 4 has none.
enum Family : int { kNoFamily = 0, kTraseiro = 1, kPontaAgulha = 2, kDianteiro = 3, kMiudos = 4 };

struct Product {
    qint64 sequencial;
    int code;
    int family;
    double pieceKilos;
};

struct LineInfo {
    int id;
    int company;
    int sif; // 0 = none
};

struct CompanyInfo {
    int code;
    int sif;
    int slaughterLine; // 0 = none
};

const CompanyInfo kCompanies[] = {{1, 1234, 3}, {2, 2960, 6}, {3, 3050, 0}};
const LineInfo kDeboningLines[] = {{1, 1, 1234}, {2, 1, 0}, {5, 2, 0}};
constexpr int kOtherPlantSif = 3050;   // company 3
constexpr int kUnknownPlantSif = 4507; // a plant that is not a company of the database

const CompanyInfo &company(int code)
{
    for (const CompanyInfo &c : kCompanies)
        if (c.code == code)
            return c;
    return kCompanies[0];
}

Cell optional(qint64 id)
{
    return id ? Cell(id) : Cell(nullptr);
}

QDateTime at(const QDate &day, int minutes)
{
    return QDateTime(day, QTime(minutes / 60, minutes % 60));
}

struct Quarter {
    qint64 lot = 0;
    qint64 carcass = 0; // 0: received from another plant
    qint64 product = 0;
    double kilos = 0;
};

struct SalesOrder {
    qint64 id;
    int destination;
};

struct Item {
    qint64 id;
    const Product *product;
    int destination; // of its sales order; kNone when none
    QDate slaughter; // invalid when the item has none
};

class Generator {
public:
    Generator(SchemaFiles &files, const DemoDataOptions &options);
    void run();

private:
    void writeCompanies();
    void writeLines();
    void writeCatalogue();
    void writeDestinations();
    void writeSalesOrders();
    void writeOrders(const QDate &first, int days, int orders, const QDate &last);
    void writeDeboningOrder(int index, const QDate &day, const LineInfo &line, int family,
                            bool withOutputs, bool twoDays);
    std::vector<Item> writeItems(qint64 order, const QDate &day, const LineInfo &line, int family);
    void writeWeighings(const std::vector<qint64> &runs, const QDate &day, const LineInfo &line,
                        int family, int count);
    void writeBoxes(qint64 order, const std::vector<Item> &items, const LineInfo &line,
                    const QDate &day, int count);
    void writeSeparation(qint64 lot, qint64 order, const Item &item, const QDate &day);

    Quarter takeQuarter(int companyCode, const QDate &slaughterDay, int family);
    Quarter receiveQuarter(int companyCode, const QDate &day, int family, qint64 line);
    void slaughterCarcass(int companyCode, const QDate &day);
    qint64 slaughterOrder(int companyCode, const QDate &day);
    qint64 chamberOpening(int companyCode, const QDate &day, int chamber);
    const Product &quarterProduct(int family) const;

    SchemaFiles &files_;
    Random random_;
    Size size_;
    QDate base_;
    quint64 seed_;
    int historyDays_;

    std::vector<Product> products_;
    std::map<int, std::vector<SalesOrder>> salesOrders_; // by company
    // Unweighed quarters by company, slaughter day and family.
    std::map<std::tuple<int, qint64, int>, std::deque<Quarter>> quarters_;
    std::map<std::pair<int, qint64>, qint64> slaughterOrders_;
    std::map<std::pair<int, qint64>, std::map<int, qint64>> slaughterItems_; // by family
    struct SlaughterDay {
        qint64 lot = 0;
        int lotNumber = 0;
        int inLot = 0;
        int sequence = 0;
    };
    std::map<std::pair<int, qint64>, SlaughterDay> slaughterDays_;
    std::map<std::tuple<int, qint64, int>, qint64> chamberOpenings_;
    std::map<std::pair<int, qint64>, qint64> receptions_;
    struct Separation {
        qint64 id = 0;
        int boxes = 0;
    };
    std::map<std::tuple<qint64, qint64, qint64>, Separation> separations_; // order, product, day
    std::map<std::pair<qint64, qint64>, int> separationSequences_;         // product, day

    qint64 nextOrder_ = 5001, nextRun_ = 1, nextItem_ = 1, nextLot_ = 1000001;
    qint64 nextWeighing_ = 1, nextCarcass_ = 1, nextSlaughterLot_ = 1, nextQuartering_ = 1;
    qint64 nextChamber_ = 1, nextChamberItem_ = 1, nextReception_ = 1, nextTracedItem_ = 1;
    qint64 nextReceivedItem_ = 1, nextSeparation_ = 1, nextLabel_ = 1, nextAutomatic_ = 1;
    qint64 nextReturn_ = 70001;

    TableInserter &empresa_, &pais_, &linha_, &procedencia_, &familia_, &grupo_;
    TableInserter &familiaMp_, &grupoMp_, &material_, &conservacao_, &produto_, &destino_;
    TableInserter &parametros_, &ordemVenda_, &tabela_, &ordemProducao_, &item_, &lote_;
    TableInserter &loteSeparacao_, &preEtiqueta_, &producaoAutomatica_, &quarteio_;
    TableInserter &loteAbate_, &registro_, &pesagem_, &camara_, &camaraItem_;
    TableInserter &recepcao_, &itemRastreado_, &itemRecepcao_;
};

Generator::Generator(SchemaFiles &f, const DemoDataOptions &options)
    : files_(f), random_(options.seed), size_(sizeOf(options.size)),
      base_(options.baseDate.isValid() ? options.baseDate : QDate::currentDate()), seed_(options.seed),
      historyDays_(std::max(0, options.historyDays)),
      empresa_(f.inserter("TULMO_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA",
                                                "CIDADE", "UF", "SIF", "LOGOTIPO"})),
      pais_(f.inserter("TULMO_FIS.PAIS", {"ID_PAIS", "DESCRICAO", "SIGLA"})),
      linha_(
          f.inserter("TULMO_PCP.LINHA_PRODUCAO", {"ID_LINHA_PRODUCAO", "DESCRICAO", "CODIGO_EMPRESA",
                                                  "TIPO_PROCESSO", "SIF", "LOCAL_PRODUCAO", "ATIVA"})),
      procedencia_(f.inserter("TULMO_PCP.PROCEDENCIA", {"ID_PROCEDENCIA", "DESCRICAO"})),
      familia_(
          f.inserter("TULMO_PCP.FAMILIA", {"ID_FAMILIA", "DESCRICAO", "REFERENCIA_RASTREABILIDADE"})),
      grupo_(f.inserter("TULMO_PCP.GRUPO", {"ID_GRUPO", "ID_FAMILIA", "DESCRICAO"})),
      familiaMp_(f.inserter("TULMO_PCP.FAMILIA_MATERIA_PRIMA", {"CODIGO_MATERIAL", "ID_FAMILIA"})),
      grupoMp_(f.inserter("TULMO_PCP.GRUPO_MATERIA_PRIMA", {"SEQUENCIAL_PRODUTO", "ID_GRUPO"})),
      material_(f.inserter("TULMO_MAT.MATERIAL", {"CODIGO_MATERIAL", "DESCRICAO", "UNIDADE"})),
      conservacao_(f.inserter("TULMO_VEN.TIPO_CONSERVACAO", {"ID_TIPO_CONSERVACAO", "DESCRICAO"})),
      produto_(f.inserter("TULMO_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO",
                                                "ID_GRUPO", "ID_TIPO_CONSERVACAO", "CODIGO_MATERIAL"})),
      destino_(f.inserter("TULMO_PEC.DESTINO_ABATE",
                          {"ID_DESTINO_ABATE", "DESCRICAO", "SIGLA", "PRIORIDADE", "TIPO_DESTINO",
                           "ATIVO", "CLASSIFICADO_ABATE", "CLASSIFICACAO_RASTREABILIDADE"})),
      parametros_(f.inserter("TULMO_PEC.PARAMETROS", {"CODIGO_EMPRESA", "DATA_EMISSAO_RELATORIO",
                                                      "UTILIZA_DESCLASSIFICACAO_BANDA"})),
      ordemVenda_(
          f.inserter("TULMO_VEN.ORDEM_VENDA", {"ID_ORDEM_VENDA", "CODIGO_EMPRESA", "NUMERO_PEDIDO",
                                               "DATA_EMISSAO", "ID_DESTINO_ABATE", "PAIS_DESTINO"})),
      tabela_(
          f.inserter("TULMO_PCP.TABELA_PCP", {"ID_TABELA_PCP", "DESCRICAO", "ORIGEM",
                                              "DATA_PROGRAMACAO", "ID_LINHA_PRODUCAO", "ID_FAMILIA"})),
      ordemProducao_(f.inserter("TULMO_PCP.ORDEM_PRODUCAO",
                                {"ID_ORDEM_PRODUCAO", "ID_TABELA_PCP", "ID_PROCEDENCIA", "DATA",
                                 "NUMERO_CERTIFICADO", "SIF"})),
      item_(f.inserter("TULMO_PCP.ITEM_TABELA_PCP",
                       {"ID_ITEM_TABELA_PCP", "ID_TABELA_PCP", "SEQUENCIAL_PRODUTO", "ID_ORDEM_VENDA",
                        "CODIGO_EMPRESA", "DATA_PRODUCAO", "DATA_ABATE", "RASTREABILIDADE",
                        "QUANTIDADE_PLANEJADA"})),
      lote_(f.inserter("TULMO_PCP.LOTE_ENTRADA",
                       {"ID_LOTE_ENTRADA", "ID_TABELA_PCP", "ID_ITEM_TABELA_PCP", "ID_LINHA_PRODUCAO",
                        "SEQUENCIAL_PRODUTO", "DATA_PRODUCAO", "DATA_ABATE", "QUANTIDADE", "PESO",
                        "ESPECIE_MOVIMENTO", "CODIGO_SIF", "PROCEDENCIA", "ID_ITEM_LOTE_DEVOLUCAO",
                        "ID_ITEM_RECEPCAO_PRODUTO"})),
      loteSeparacao_(
          f.inserter("TULMO_PCP.LOTE_SEPARACAO", {"ID_LOTE_SEPARACAO", "DATA_LOTE", "SEQUENCIA_LOTE"})),
      preEtiqueta_(f.inserter("TULMO_PCP.PRE_ETIQUETA", {"ID_PRE_ETIQUETA", "ID_LOTE_SEPARACAO"})),
      producaoAutomatica_(f.inserter("TULMO_PCP.PRODUCAO_AUTOMATICA",
                                     {"ID_PRODUCAO_AUTOMATICA", "ID_PRE_ETIQUETA", "ID_LOTE_ENTRADA"})),
      quarteio_(f.inserter("TULMO_PCP.QUARTEIO",
                           {"ID_QUARTEIO", "ID_LOTE_ENTRADA", "ID_REGISTRO_ABATE", "BANDA"})),
      loteAbate_(f.inserter("TULMO_PEC.LOTE_ABATE", {"ID_LOTE_ABATE", "CODIGO_EMPRESA", "DATA_ABATE",
                                                     "NUMERO_LOTE", "ID_DESTINO_ABATE"})),
      registro_(
          f.inserter("TULMO_PEC.REGISTRO_ABATE",
                     {"ID_REGISTRO_ABATE", "CODIGO_EMPRESA", "ID_LOTE_ABATE", "DATA_ABATE",
                      "SEQUENCIA_ABATE", "PESO_CARCACA", "PROCEDENCIA_FINAL", "PROCEDENCIA_FINAL_B"})),
      pesagem_(f.inserter("TULMO_PEC.PESAGEM_DESOSSA",
                          {"ID_PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO", "ID_LOTE_ENTRADA",
                           "ID_REGISTRO_ABATE", "SEQUENCIAL_PRODUTO", "PESO", "DATA_MOVIMENTO"})),
      camara_(f.inserter("TULMO_PEC.HISTORICO_ABERTURA_CAMARA",
                         {"ID_HISTORICO_ABERTURA_CAMARA", "CODIGO_EMPRESA", "NUMERO_CAMARA",
                          "DATA_ABERTURA", "MATURACAO"})),
      camaraItem_(f.inserter("TULMO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM",
                             {"ID_HIST_ABERTURA_CAMARA_ITEM", "ID_HISTORICO_ABERTURA_CAMARA",
                              "ID_REGISTRO_ABATE", "BANDA"})),
      recepcao_(f.inserter("TULMO_VEN.RECEPCAO_PRODUTO",
                           {"ID_RECEPCAO_PRODUTO", "CODIGO_EMPRESA", "DATA_RECEPCAO", "NOTA_FISCAL",
                            "ID_DESTINO_ABATE"})),
      itemRastreado_(f.inserter(
          "TULMO_PCP.RECEPCAO_ITEM_RASTREADO",
          {"ID_RECEPCAO_ITEM_RASTREADO", "ID_RECEPCAO_PRODUTO", "SIF", "MATURACAO_SANITARIA"})),
      itemRecepcao_(f.inserter("TULMO_VEN.ITEM_RECEPCAO_PRODUTO",
                               {"ID_ITEM_RECEPCAO_PRODUTO", "ID_RECEPCAO_PRODUTO",
                                "ID_RECEPCAO_ITEM_RASTREADO", "SEQUENCIAL_PRODUTO", "SIF", "PESO"}))
{
}

void Generator::run()
{
    writeCompanies();
    writeLines();
    writeCatalogue();
    writeDestinations();
    writeSalesOrders();

    const QDate first = base_.addDays(-(size_.days - 1));
    writeOrders(first, size_.days, size_.orders, base_);
    if (historyDays_ == 0)
        return;
    // The earlier production comes after the report's days, from a stream of its own: those
    // days keep their ids and draws, so their reports read the same rows with or without it.
    random_ = Random(seed_ ^ 0x5DEECE66Dull);
    const int orders = int(qint64(size_.orders) * historyDays_ / size_.days);
    writeOrders(first.addDays(-historyDays_), historyDays_, orders, first.addDays(-1));
}

// Orders spread over the days from `first`, more on the last ones; the last order of the last
// day and of the day before has weighings but no outputs, and so has every 15th order. An
// order produces on a second day only when that day is still `last` or earlier.
void Generator::writeOrders(const QDate &first, int days, int orders, const QDate &last)
{
    int index = 0;
    for (int d = 0; d < days; ++d) {
        const int perDay = orders / days + (d >= days - orders % days);
        const QDate day = first.addDays(d);
        for (int k = 0; k < perDay; ++k, ++index) {
            const LineInfo &line = kDeboningLines[(k + d) % std::size(kDeboningLines)];
            static const int cycle[] = {kTraseiro,  kDianteiro, kPontaAgulha, kTraseiro,
                                        kDianteiro, kNoFamily,  kMiudos};
            const int family = cycle[index % std::size(cycle)];
            const bool lastOfDay = k == perDay - 1;
            const bool withOutputs = !(lastOfDay && d >= days - 2) && index % 15 != 14;
            const bool twoDays = index % 7 == 3 && day < last;
            writeDeboningOrder(index, day, line, family, withOutputs, twoDays);
        }
    }
}

void Generator::writeCompanies()
{
    empresa_.add({1, "FRIGORIFICO TULMO S.A.", "TULMO CAMPO GRANDE", "CAMPO GRANDE", "MS", 1234,
                  demoLogoBmp(0)});
    empresa_.add({2, "FRIGORIFICO TULMO S.A. - FILIAL ARAGUAINA", "TULMO ARAGUAINA", "ARAGUAINA", "TO",
                  2960, nullptr});
    empresa_.add({3, "FRIGORIFICO BOM PASTO LTDA", "BOM PASTO", "BARRA DO GARCAS", "MT", kOtherPlantSif,
                  demoLogoBmp(1)});
    // Company 1 prints the issue date and classifies the two bands apart; company 2 does
    // neither; company 3 has no parameters.
    parametros_.add({1, 1, 1});
    parametros_.add({2, nullptr, 0});

    pais_.add({kBrasil, "BRASIL", "BRA"});
    pais_.add({kEstadosUnidos, "ESTADOS UNIDOS", "USA"});
    pais_.add({kChinaPais, "CHINA", "CHN"});
    pais_.add({kAlemanha, "ALEMANHA", "DEU"});
    pais_.add({kPaisesBaixos, "PAISES BAIXOS", "NLD"});
    pais_.add({kChile, "CHILE", "CHL"});
}

void Generator::writeLines()
{
    linha_.add({1, "DESOSSA 1 - BOVINOS", 1, "D", 1234, "CAMPO GRANDE - MS", 1});
    linha_.add({2, "DESOSSA 2 - CORTES ESPECIAIS", 1, "D", nullptr, nullptr, 1});
    linha_.add({3, "ABATE BOVINOS", 1, "M", 1234, "CAMPO GRANDE - MS", 1});
    linha_.add({4, "DESOSSA 3 (DESATIVADA)", 1, "D", 1234, nullptr, 0});
    linha_.add({5, "DESOSSA ARAGUAINA", 2, "D", nullptr, "UNIDADE ARAGUAINA", 1});
    linha_.add({6, "ABATE ARAGUAINA", 2, "M", 2960, nullptr, 1});

    procedencia_.add({1, "ABATE PROPRIO"});
    procedencia_.add({2, "COMPRA DE TERCEIROS"});
    procedencia_.add({3, "TRANSFERENCIA ENTRE FILIAIS"});
}

void Generator::writeCatalogue()
{
    familia_.add({kTraseiro, "TRASEIRO", 1});
    familia_.add({kPontaAgulha, "PONTA DE AGULHA", 2});
    familia_.add({kDianteiro, "DIANTEIRO", 3});
    familia_.add({kMiudos, "MIUDOS E RETALHOS", nullptr});
    // Groups 1..4: cuts of each family; 5..7: the quarters weighed into deboning.
    grupo_.add({1, kTraseiro, "CORTES DO TRASEIRO"});
    grupo_.add({2, kPontaAgulha, "CORTES DA PONTA DE AGULHA"});
    grupo_.add({3, kDianteiro, "CORTES DO DIANTEIRO"});
    grupo_.add({4, kMiudos, "MIUDOS E RETALHOS"});
    grupo_.add({5, kTraseiro, "QUARTOS TRASEIROS"});
    grupo_.add({6, kPontaAgulha, "PONTAS DE AGULHA"});
    grupo_.add({7, kDianteiro, "QUARTOS DIANTEIROS"});

    conservacao_.add({1, "RESFRIADO"});
    conservacao_.add({2, "CONGELADO"});
    conservacao_.add({3, "RESFRIADO A VACUO"});

    struct Cut {
        int code;
        const char *name;
        int family;
        int conservation;
        double pieceKilos;
    };
    static const Cut cuts[] = {
        {1001, "PICANHA", kTraseiro, 3, 1.2},
        {1002, "ALCATRA", kTraseiro, 1, 4.5},
        {1003, "CONTRA FILE", kTraseiro, 3, 5.0},
        {1004, "FILE MIGNON", kTraseiro, 1, 2.0},
        {1005, "COXAO MOLE", kTraseiro, 2, 8.0},
        {1006, "COXAO DURO", kTraseiro, 2, 6.5},
        {1007, "PATINHO", kTraseiro, 1, 5.0},
        {1008, "LAGARTO", kTraseiro, 2, 2.5},
        {1009, "MAMINHA", kTraseiro, 3, 1.5},
        {1101, "COSTELA", kPontaAgulha, 2, 7.0},
        {1102, "FRALDINHA", kPontaAgulha, 1, 1.5},
        {1103, "COSTELA JANELA", kPontaAgulha, 2, 5.0},
        {1201, "ACEM", kDianteiro, 2, 9.0},
        {1202, "PALETA", kDianteiro, 1, 8.0},
        {1203, "PEITO", kDianteiro, 2, 5.0},
        {1204, "CUPIM", kDianteiro, 3, 3.0},
        {1205, "MUSCULO DIANTEIRO", kDianteiro, 2, 4.0},
        {1206, "PESCOCO", kDianteiro, 2, 6.0},
        {1301, "RETALHO BOVINO", kMiudos, 2, 25.0},
        {1302, "CARNE INDUSTRIAL", kMiudos, 2, 25.0},
        {9001, "QUARTO TRASEIRO BOVINO", kTraseiro, 1, 0},
        {9002, "PONTA DE AGULHA BOVINA", kPontaAgulha, 1, 0},
        {9003, "QUARTO DIANTEIRO BOVINO", kDianteiro, 1, 0},
    };
    qint64 sequencial = 1;
    for (const Cut &cut : cuts) {
        const bool quarter = cut.code >= 9000;
        const int group = quarter ? 4 + cut.family : cut.family;
        const qint64 materialCode = 200000 + cut.code;
        const QString description = QString::fromLatin1(cut.name) +
                                    (cut.conservation == 2 ? QStringLiteral(" CONGELADO") : QString());
        material_.add({materialCode, description, "KG"});
        produto_.add({sequencial, cut.code, description, group, cut.conservation, materialCode});
        if (quarter) {
            familiaMp_.add({materialCode, cut.family});
            grupoMp_.add({sequencial, group});
        }
        products_.push_back({sequencial, cut.code, cut.family, cut.pieceKilos});
        ++sequencial;
    }
}

void Generator::writeDestinations()
{
    // id, description, abbreviation, priority, type, active, classified, classification
    destino_.add({kUE, "UNIAO EUROPEIA", "UE", 1, "D", 1, 1, "UE"});
    destino_.add({kEUA, "ESTADOS UNIDOS", "EUA", 3, "D", 1, 1, "EUA"});
    destino_.add({kChina, "CHINA", "CHI", 4, "D", 1, 1, "CHINA"});
    destino_.add({kHilton, "COTA HILTON", "HILTON", 2, "D", 1, 1, "HILTON"});
    destino_.add({kListaGeral, "LISTA GERAL", nullptr, nullptr, "D", 1, 0, nullptr});
    destino_.add({kMI, "MERCADO INTERNO", "MI", 9, "D", 1, 0, "MI"});
    destino_.add({kRussia, "RUSSIA", "RUS", 5, "D", 0, 1, "RUSSIA"});
    destino_.add({kDesclassificado, "DESCLASSIFICADO", "DESC", 10, "A", 1, 0, nullptr});
}

void Generator::writeSalesOrders()
{
    struct Pair {
        int destination;
        int country;
    };
    static const Pair pairs[] = {
        {kUE, kAlemanha},       {kEUA, kEstadosUnidos}, {kChina, kChinaPais},  {kHilton, kPaisesBaixos},
        {kNone, kNoCountry},    {kUE, kNoCountry},      {kListaGeral, kChile}, {kMI, kBrasil},
        {kEUA, kEstadosUnidos}, {kNone, kChile},        {kUE, kPaisesBaixos},  {kChina, kChinaPais},
    };
    qint64 id = 1;
    for (const int companyCode : {1, 2}) {
        for (int i = 0; i < size_.salesOrdersPerCompany; ++i, ++id) {
            const Pair &p = pairs[i % std::size(pairs)];
            const QDate issued = base_.addDays(-size_.days - 20 + i % 15);
            ordemVenda_.add(
                {id, companyCode,
                 QStringLiteral("PV-%1/%2").arg(id, 5, 10, QLatin1Char('0')).arg(issued.year()), issued,
                 optional(p.destination), optional(p.country)});
            salesOrders_[companyCode].push_back({id, p.destination});
        }
    }
}

const Product &Generator::quarterProduct(int family) const
{
    return products_[products_.size() - 3 +
                     std::size_t(family == kTraseiro      ? 0
                                 : family == kPontaAgulha ? 1
                                                          : 2)];
}

void Generator::writeDeboningOrder(int index, const QDate &day, const LineInfo &line, int family,
                                   bool withOutputs, bool twoDays)
{
    static const char *familyNames[] = {"MISTA", "TRASEIRO", "PONTA DE AGULHA", "DIANTEIRO", "MIUDOS"};
    const qint64 order = nextOrder_++;
    tabela_.add({order,
                 QStringLiteral("DESOSSA %1 %2")
                     .arg(QLatin1String(familyNames[family]), day.toString(QStringLiteral("dd/MM"))),
                 index % 17 == 16 ? "A" : "P", day, line.id, optional(family)});

    // One deboning run per order, sometimes a second one with another certificate and origin.
    std::vector<qint64> runs;
    const int runCount = random_.chance(0.2) ? 2 : 1;
    for (int r = 0; r < runCount; ++r) {
        const qint64 run = nextRun_++;
        const int sif = random_.chance(0.5) ? 0 : company(line.company).sif;
        // Now and then a run whose sanitary certificate was never typed: a gap a trace shows.
        const Cell certificate = run % 23 == 0
                                     ? Cell(nullptr)
                                     : Cell(QStringLiteral("CSN-%1/%2")
                                                .arg(run * 37 % 100000, 6, 10, QLatin1Char('0'))
                                                .arg(day.year() % 100, 2, 10, QLatin1Char('0')));
        ordemProducao_.add({run, order, r + 1, day, certificate, optional(sif)});
        runs.push_back(run);
    }

    const std::vector<Item> items = writeItems(order, day, line, family);
    const int boxes = random_.between(size_.minBoxes, size_.maxBoxes);
    writeWeighings(runs, day, line, family, std::max(4, int(boxes / 2.4)));
    if (!withOutputs)
        return;
    const int firstDayBoxes = twoDays ? boxes * 2 / 3 : boxes;
    writeBoxes(order, items, line, day, firstDayBoxes);
    if (twoDays)
        writeBoxes(order, items, line, day.addDays(1), boxes - firstDayBoxes);
}

std::vector<Item> Generator::writeItems(qint64 order, const QDate &day, const LineInfo &line,
                                        int family)
{
    std::vector<const Product *> candidates;
    for (const Product &p : products_)
        if (p.pieceKilos > 0 && (family == kNoFamily ? p.family != kMiudos : p.family == family))
            candidates.push_back(&p);
    std::vector<const Product *> chosen;
    const int count = std::min<int>(random_.between(3, 6), int(candidates.size()));
    while (int(chosen.size()) < count) {
        const Product *p = random_.pick(candidates);
        if (std::find(chosen.begin(), chosen.end(), p) == chosen.end())
            chosen.push_back(p);
    }
    if (family != kMiudos && random_.chance(0.25)) { // a cut without piece type
        std::vector<const Product *> loose;
        for (const Product &p : products_)
            if (p.family == kMiudos)
                loose.push_back(&p);
        chosen.push_back(random_.pick(loose));
    }

    std::vector<Item> items;
    for (const Product *p : chosen) {
        const qint64 id = nextItem_++;
        const SalesOrder *sale =
            random_.chance(0.75) ? &random_.pick(salesOrders_[line.company]) : nullptr;
        const QDate slaughter = random_.chance(0.7) ? day.addDays(-1) : QDate();
        const int sif = line.sif ? line.sif : company(line.company).sif;
        const Cell stored = slaughter.isValid() && random_.chance(0.1)
                                ? Cell(QStringLiteral("%1%2%3")
                                           .arg(line.company, 2, 10, QLatin1Char('0'))
                                           .arg(sif)
                                           .arg(slaughter.toString(QStringLiteral("ddMMyy"))))
                                : Cell(nullptr);
        item_.add({id, order, p->sequencial, sale ? Cell(sale->id) : Cell(nullptr), line.company, day,
                   slaughter.isValid() ? Cell(slaughter) : Cell(nullptr), stored,
                   kilos(random_.real(500, 3000))});
        items.push_back({id, p, sale ? sale->destination : int(kNone), slaughter});
    }
    return items;
}

void Generator::writeWeighings(const std::vector<qint64> &runs, const QDate &day, const LineInfo &line,
                               int family, int count)
{
    static const int pieceTypes[] = {kTraseiro, kPontaAgulha, kDianteiro};
    for (int i = 0; i < count; ++i) {
        const int type = (family >= kTraseiro && family <= kDianteiro && random_.chance(0.95))
                             ? family
                             : pieceTypes[random_.next() % 3];
        const qint64 run = (runs.size() > 1 && random_.chance(0.3)) ? runs[1] : runs[0];
        Quarter q;
        if (line.company == 1 && random_.chance(0.1))
            q = receiveQuarter(line.company, day, type, line.id);
        else
            q = takeQuarter(line.company, day.addDays(random_.chance(0.8) ? -1 : -2), type);
        // A few weighings lack their label, their slaughter record or their weight.
        const Cell lot = random_.chance(0.01) ? Cell(nullptr) : Cell(q.lot);
        const Cell carcass = (q.carcass && !random_.chance(0.02)) ? Cell(q.carcass) : Cell(nullptr);
        const Cell weight = random_.chance(0.01) ? Cell(nullptr) : Cell(q.kilos);
        pesagem_.add(
            {nextWeighing_++, run, lot, carcass, q.product, weight, at(day, 360 + i * 600 / count)});
    }
}

void Generator::writeBoxes(qint64 order, const std::vector<Item> &items, const LineInfo &line,
                           const QDate &day, int count)
{
    for (int i = 0; i < count; ++i) {
        const Item &item = items[random_.next() % items.size()];
        const double weight =
            kilos(item.product->family == kMiudos ? random_.real(25, 30) : random_.real(18, 30));
        const double pieces =
            std::max(1.0, std::round(weight / item.product->pieceKilos * random_.real(0.85, 1.15)));
        const QDate slaughter = item.slaughter.isValid() ? item.slaughter : day.addDays(-1);
        const qint64 lot = nextLot_++;
        lote_.add({lot, order, item.id, line.id, item.product->sequencial, day, slaughter, pieces,
                   weight, "PRO", nullptr, nullptr, nullptr, nullptr});
        if ((item.destination == kEUA || item.destination == kHilton) && random_.chance(0.7))
            writeSeparation(lot, order, item, day);
        if (random_.chance(0.02)) // the box came back: a return lot, left out of the outputs
            lote_.add({nextLot_++, order, item.id, line.id, item.product->sequencial, day, slaughter,
                       pieces, weight, "DEV", nullptr, nullptr, nextReturn_++, nullptr});
    }
}

void Generator::writeSeparation(qint64 lot, qint64 order, const Item &item, const QDate &day)
{
    Separation &s = separations_[{order, item.product->sequencial, day.toJulianDay()}];
    if (!s.id || s.boxes == 10) {
        s = {nextSeparation_++, 0};
        const int sequence = ++separationSequences_[{item.product->sequencial, day.toJulianDay()}];
        loteSeparacao_.add({s.id, day, sequence});
    }
    ++s.boxes;
    const qint64 label = nextLabel_++;
    preEtiqueta_.add({label, s.id});
    producaoAutomatica_.add({nextAutomatic_++, label, lot});
}

Quarter Generator::takeQuarter(int companyCode, const QDate &slaughterDay, int family)
{
    auto &pool = quarters_[{companyCode, slaughterDay.toJulianDay(), family}];
    if (pool.empty())
        slaughterCarcass(companyCode, slaughterDay);
    Quarter q = pool.front();
    pool.pop_front();
    return q;
}

qint64 Generator::slaughterOrder(int companyCode, const QDate &day)
{
    qint64 &order = slaughterOrders_[{companyCode, day.toJulianDay()}];
    if (order)
        return order;
    order = nextOrder_++;
    const int line = company(companyCode).slaughterLine;
    tabela_.add({order, QStringLiteral("ABATE %1").arg(day.toString(QStringLiteral("dd/MM"))), "P", day,
                 line, nullptr});
    auto &items = slaughterItems_[{companyCode, day.toJulianDay()}];
    for (const int family : {kTraseiro, kPontaAgulha, kDianteiro}) {
        const qint64 id = nextItem_++;
        item_.add({id, order, quarterProduct(family).sequencial, nullptr, companyCode, day, day,
                   nullptr, nullptr});
        items[family] = id;
    }
    return order;
}

qint64 Generator::chamberOpening(int companyCode, const QDate &day, int chamber)
{
    qint64 &id = chamberOpenings_[{companyCode, day.toJulianDay(), chamber}];
    if (!id) {
        id = nextChamber_++;
        // Chamber 4 holds carcasses for sanitary maturation; chamber 3 leaves it unrecorded.
        camara_.add({id, companyCode, chamber, at(day.addDays(1), 330 + chamber * 10),
                     chamber == 4   ? Cell(1)
                     : chamber == 3 ? Cell(nullptr)
                                    : Cell(0)});
    }
    return id;
}

void Generator::slaughterCarcass(int companyCode, const QDate &day)
{
    const qint64 order = slaughterOrder(companyCode, day);
    SlaughterDay &sd = slaughterDays_[{companyCode, day.toJulianDay()}];
    if (!sd.lot || sd.inLot == 25) {
        static const int lotDestinations[] = {kUE, kEUA, kChina, kHilton, kNone, kListaGeral, kUE, kMI};
        sd.lot = nextSlaughterLot_++;
        sd.inLot = 0;
        ++sd.lotNumber;
        loteAbate_.add({sd.lot, companyCode, day, sd.lotNumber,
                        optional(lotDestinations[(sd.lotNumber + companyCode) % 8])});
    }
    ++sd.inLot;
    const int sequence = ++sd.sequence;

    // Final origin after classification: often none; band 2 sometimes downgraded.
    static const std::vector<int> finals = {kUE, kEUA, kChina, kHilton, kListaGeral, kMI};
    static const std::vector<int> downgrades = {kMI, kListaGeral, kChina, kDesclassificado};
    int finalA = 0, finalB = 0;
    if (random_.chance(0.5)) {
        finalA = random_.pick(finals);
        finalB = random_.chance(0.7) ? finalA : random_.chance(0.85) ? random_.pick(downgrades) : 0;
    }
    const qint64 carcass = nextCarcass_++;
    const double carcassKilos = kilos(random_.real(230, 330));
    // Now and then a carcass whose slaughter lot was not recorded: a gap a trace shows.
    registro_.add({carcass, companyCode, carcass % 50 == 0 ? Cell(nullptr) : Cell(sd.lot), day,
                   sequence, carcassKilos, optional(finalA), optional(finalB)});

    // Chamber history: usually both bands, sometimes band 1 only, a band left unrecorded,
    // or no history at all.
    const qint64 opening = chamberOpening(companyCode, day, 1 + (sequence / 5) % 4);
    const double h = random_.real(0, 1);
    if (h < 0.83) {
        camaraItem_.add({nextChamberItem_++, opening, carcass, 1});
        camaraItem_.add({nextChamberItem_++, opening, carcass, 2});
    } else if (h < 0.93) {
        camaraItem_.add({nextChamberItem_++, opening, carcass, 1});
    } else if (h < 0.96) {
        camaraItem_.add({nextChamberItem_++, opening, carcass, nullptr});
    }

    // Quartering: each band gives a hindquarter, a flank and a forequarter.
    static const double shares[] = {0, 0.48, 0.14, 0.38}; // by family
    const int line = company(companyCode).slaughterLine;
    const auto &items = slaughterItems_[{companyCode, day.toJulianDay()}];
    for (int band = 1; band <= 2; ++band) {
        for (const int family : {kTraseiro, kPontaAgulha, kDianteiro}) {
            const Product &product = quarterProduct(family);
            const double weight = kilos(carcassKilos / 2 * shares[family] * random_.real(0.95, 1.05));
            const qint64 lot = nextLot_++;
            static const std::vector<int> ownOrigins = {kUE, kChina, kMI};
            const int ownOrigin = random_.chance(0.08) ? random_.pick(ownOrigins) : 0;
            lote_.add({lot, order, items.at(family), line, product.sequencial, day, day, 1, weight,
                       "PRO", nullptr, optional(ownOrigin), nullptr, nullptr});
            if (!random_.chance(0.03))
                quarteio_.add({nextQuartering_++, lot, carcass, band});
            quarters_[{companyCode, day.toJulianDay(), family}].push_back(
                {lot, carcass, product.sequencial, weight});
        }
    }
}

Quarter Generator::receiveQuarter(int companyCode, const QDate &day, int family, qint64 line)
{
    const QDate received = day.addDays(-1);
    qint64 &reception = receptions_[{companyCode, received.toJulianDay()}];
    if (!reception) {
        static const int destinations[] = {kUE, kEUA, kChina, kHilton};
        reception = nextReception_++;
        recepcao_.add({reception, companyCode, received,
                       QStringLiteral("NF-%1").arg(reception * 131 % 1000000, 6, 10, QLatin1Char('0')),
                       destinations[reception % 4]});
    }
    const int sif = random_.chance(0.7) ? kOtherPlantSif : kUnknownPlantSif;
    const double m = random_.real(0, 1);
    const Cell maturation = m < 0.2 ? Cell(1) : m < 0.8 ? Cell(0) : Cell(nullptr);
    const qint64 traced = nextTracedItem_++;
    itemRastreado_.add({traced, reception, sif, maturation});

    static const double typical[] = {0, 65, 20, 55}; // by family
    const Product &product = quarterProduct(family);
    const double weight = kilos(typical[family] * random_.real(0.85, 1.15));
    const qint64 item = nextReceivedItem_++;
    itemRecepcao_.add({item, reception, traced, product.sequencial,
                       random_.chance(0.5) ? Cell(nullptr) : Cell(sif), weight});
    const qint64 lot = nextLot_++;
    lote_.add({lot, nullptr, nullptr, line, product.sequencial, received,
               received.addDays(-random_.between(2, 4)), 1, weight, "REC", sif, nullptr, nullptr,
               item});
    quarteio_.add({nextQuartering_++, lot, nullptr, random_.between(1, 2)});
    return {lot, 0, product.sequencial, weight};
}

} // namespace

RowCounts generateDemoData(SchemaFiles &files, const DemoDataOptions &options)
{
    Generator(files, options).run();
    return files.rowCounts();
}

} // namespace embedded
