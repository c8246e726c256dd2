#include "db/csv.h"

namespace db {

namespace {

QString quoted(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : text) {
        if (special.contains(c)) {
            QString escaped = text;
            escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + escaped + QLatin1Char('"');
        }
    }
    return text;
}

} // namespace

QString csvSpreadsheetText(const QString &text)
{
    // What a spreadsheet reads as the start of a formula: =, +, -, @, tab, carriage return. A
    // lone "-" or "+" (the report's "no value") stays text without help.
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formulaStart.contains(text.front()) || text == u"-" || text == u"+")
        return quoted(text);
    QString escaped = QLatin1Char('\'') + text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csvField(const db::Value &value)
{
    if (value.kind() == db::Kind::Bytes)
        return QStringLiteral("<BLOB %1 bytes>").arg(value.toBytes().size());
    return quoted(value.toString());
}

void writeCsv(const db::DataSet &data, QTextStream &out)
{
    QStringList header;
    for (const db::Field &field : data.fields())
        header << quoted(field.name);
    out << header.join(QLatin1Char(',')) << '\n';
    for (int r = 0; r < data.recordCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < data.fieldCount(); ++c)
            fields << csvField(data.at(r, c));
        out << fields.join(QLatin1Char(',')) << '\n';
    }
}

} // namespace db
