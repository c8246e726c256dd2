#pragma once
// The report's data as CSV files, as r20 export --csv writes them and as the PDF carries them:
// relatorio.csv (the main data set), entradas.csv and entradas_habilitacao.csv (both entries
// data sets of every order section, on the section's first production date, the order first)
// and rendimento.csv (the yield of every order section). Dates as YYYY-MM-DD (with the time only
// when they have one), numbers with a dot, text as it is (quoted when needed) unless a
// spreadsheet would run it as a formula. Each file's lines come one at a time, so whoever
// writes them (a folder, memory) keeps what it holds small.

#include "reports/r20/request/filter_state.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace r20 {

class ReportResult;

enum class CsvTable { Report, Entries, EntriesByQualification, Yield };
inline constexpr CsvTable kCsvTables[] = {CsvTable::Report, CsvTable::Entries,
                                          CsvTable::EntriesByQualification, CsvTable::Yield};

// "relatorio.csv", "entradas.csv", "entradas_habilitacao.csv", "rendimento.csv".
QString csvFileName(CsvTable table);

// Receives each line, UTF-8, with its line break.
using CsvLine = std::function<void(const QByteArray &line)>;
void csvLines(CsvTable table, const ReportResult &result, const ReportFilters &filters,
              const CsvLine &line);
// A whole file's bytes.
QByteArray csvBytes(CsvTable table, const ReportResult &result, const ReportFilters &filters);

} // namespace r20
