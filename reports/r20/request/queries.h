#pragma once
// The report's statements, written once in Oracle SQL and kept as resources
// (reports/r20/queries/*.sql); the same text runs on the Oracle and the embedded backend.

#include <QString>

namespace r20::queries {

QString relatorio();                    // Q_Relatorio: production outputs
QString relEntradas();                  // Q_RelEntradas: entries per piece type or product
QString relEntrTotalPorHabilit();       // Q_RelEntrTotalPorHabilit: entries per qualification
QString relEntradasSecoes();            // Q_RelEntradas for every order section of key 5
QString relEntrTotalPorHabilitSecoes(); // Q_RelEntrTotalPorHabilit for every section of key 5
QString entradasSemSaidas();            // Q_EntradasSemSaidas: orders with entries, no outputs
QString ordensDoPeriodo();              // key 1 from the production lots of the line and period
QString dataEmissao();                  // the company's issue-date setting
QString linhaProducao();                // Q_LinhaProducao: the line list of the filter form
QString linhasDasOrdens();              // Q_LinhasDasOrdens: the line of every order of key 5

// The text of reports/r20/queries/<name>.sql. Throws errors::ModuleError when it is missing.
QString statement(const QString &name);

} // namespace r20::queries
