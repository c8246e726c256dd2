#pragma once
// A workbook's cells as a real XLSX reader (Debian's openpyxl) reads them back, through
// xlsx_cells.py beside this file. Needs the R20_SOURCE_DIR and R20_DEBIAN_PYTHON3 definitions
// that r20_add_test gives every suite.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <map>
#include <vector>

namespace testsupport {

// Rows of column letter -> text (numbers as Python writes them, dates as ISO text).
using SheetRows = std::vector<std::map<QString, QString>>;

struct SheetRead {
    SheetRows rows;
    QString error; // the reader's complaint; empty when it read the sheet
};

// Sheet `sheet` (1 is the first) of `workbook`.
inline SheetRead readXlsxSheet(const QString &workbook, int sheet)
{
    QProcess p;
    p.start(QStringLiteral(R20_DEBIAN_PYTHON3),
            {QStringLiteral(R20_SOURCE_DIR "/tests/support/xlsx_cells.py"), workbook,
             QString::number(sheet)});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {{},
                QStringLiteral("openpyxl: ") + QString::fromUtf8(p.readAllStandardError()) +
                    p.errorString()};
    SheetRead read;
    for (const QJsonValue &row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        std::map<QString, QString> cells;
        const QJsonObject object = row.toObject();
        for (auto cell = object.begin(); cell != object.end(); ++cell)
            cells[cell.key()] = cell.value().toString();
        read.rows.push_back(std::move(cells));
    }
    return read;
}

} // namespace testsupport
