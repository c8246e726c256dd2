// A shared library that links r20_json the way the module does, so a test can
// load and unload it and see what its static initialisation built.

#include "json/udedadosparajson.h"
#include "json/ujson.h"

#include <cstdio>

extern "C" __attribute__((visibility("default"))) int r20_json_probe_summary(char *buf, int size)
{
    std::size_t entradas = 0;
    for (const auto &lista : udedadosparajson::ListasCamposJSON())
        entradas += lista.size();
    return std::snprintf(buf, std::size_t(size), "%zu %s %s %s", entradas,
                         qPrintable(ujson::Boolean_::FALSE_()->toString()),
                         qPrintable(ujson::Boolean_::TRUE_()->toString()),
                         qPrintable(ujson::NULL_::shared()->toString()));
}
