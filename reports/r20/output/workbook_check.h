#pragma once
// Whether a finished workbook holds every sheet whole. libxlsxwriter writes each sheet to a
// temporary file of its own and does not report a write that failed there (a full disk), so a
// workbook can come out as a valid archive whose sheet text stops midway. Each sheet and the
// shared strings must end with their closing tag.

#include <QByteArray>

namespace r20 {

bool workbookIsWhole(const QByteArray &xlsx);

} // namespace r20
