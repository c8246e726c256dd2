// What the JSON units build when the library loads and free when it unloads.
// Everything lives in this one file so the order is fixed: the false, true and
// null values first, then the field lists; at unload the lists go first, then
// the values in the order they were made. The accessors sit here too, so any
// code that reaches a shared object also links the object that builds it.

#include "json/udedadosparajson.h"
#include "json/ujson.h"

#include <QtGlobal>

namespace {

struct JsonUnits {
    std::unique_ptr<ujson::Boolean_> falso;
    std::unique_ptr<ujson::Boolean_> verdadeiro;
    std::unique_ptr<ujson::NULL_> nulo;
    std::unique_ptr<udedadosparajson::TListasCamposJSON> listas;

    JsonUnits()
    {
        falso = std::make_unique<ujson::Boolean_>(false);
        verdadeiro = std::make_unique<ujson::Boolean_>(true);
        nulo = std::make_unique<ujson::NULL_>();
        listas = std::make_unique<udedadosparajson::TListasCamposJSON>(
            udedadosparajson::CriaListasCamposJSON());
    }

    ~JsonUnits()
    {
        listas.reset();
        falso.reset();
        verdadeiro.reset();
        nulo.reset();
    }
};

const JsonUnits jsonUnits;

} // namespace

namespace ujson {

const Boolean_ *Boolean_::TRUE_()
{
    return jsonUnits.verdadeiro.get();
}

const Boolean_ *Boolean_::FALSE_()
{
    return jsonUnits.falso.get();
}

const NULL_ *NULL_::shared()
{
    return jsonUnits.nulo.get();
}

} // namespace ujson

namespace udedadosparajson {

const TListasCamposJSON &ListasCamposJSON()
{
    Q_ASSERT(jsonUnits.listas);
    return *jsonUnits.listas;
}

} // namespace udedadosparajson
