#pragma once
// UDeDadosParaJSON: how result-set columns map to the fields of the JSON
// documents of the external traceability service. Eight lists of entries are
// built when the library loads and freed when it unloads (json_load.cpp).
// Nothing in the report calls it: the map is part of what the module publishes for the
// plant's traceability service, so it lives here with the module and is tested here.

#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace udedadosparajson {

// How a value is written in the JSON document.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    // The result-set column the value comes from.
    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }
    // The field name in the JSON document.
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// One pair of a list: the key is the entry's dataset column; a single space
// stands for a field with no source column. Keys repeat.
struct TParCampoJSON {
    QString chave;
    std::unique_ptr<TDeDadosParaJSON> campo;
};

// An ordered list of pairs, in insertion order; it owns its entries.
using TListaCamposJSON = std::vector<TParCampoJSON>;

// The eight lists, in the order they are built.
enum ListaCamposJSON : std::size_t {
    lcEscalaAbate,        // production order, slaughter, farm and producer
    lcNotaFiscalProdutor, // producer's invoice
    lcCarcaca,            // full carcass record
    lcCarcacaPesoLote,    // carcass with weight and slaughter lot
    lcCarcacaPeso,        // carcass with weight
    lcCarcacaLote,        // carcass with slaughter lot
    lcLoteAbate,          // slaughter lot summary
    lcLadoCarcaca,        // carcass side
    lcQuantidade
};

using TListasCamposJSON = std::array<TListaCamposJSON, lcQuantidade>;

// Builds the eight lists with their fixed contents.
TListasCamposJSON CriaListasCamposJSON();

// The lists built at load; valid until the library unloads.
const TListasCamposJSON &ListasCamposJSON();

} // namespace udedadosparajson
