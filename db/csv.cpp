#include "db/csv.h"

#include "errors/error.h"
#include "files/output_file.h"

#include <utility>

namespace db {

namespace {

QString quoted(const QString &text)
{
    // ';' too: a spreadsheet set up for Brazil splits lines at it.
    static const QString special = QStringLiteral(",;\"\r\n");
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
    // What a spreadsheet reads as the start of a formula: =, +, -, @ as the first character
    // after any blanks, or a tab or a carriage return first. A lone "-" or "+" (the report's "no
    // value") stays text without help.
    static const QString formulaStart = QStringLiteral("=+-@");
    const QString trimmed = text.trimmed();
    const bool formula = (!text.isEmpty() && (text.front() == u'\t' || text.front() == u'\r')) ||
                         (!trimmed.isEmpty() && formulaStart.contains(trimmed.front()) &&
                          trimmed != u"-" && trimmed != u"+");
    if (!formula)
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

QString csvHeaderLine(const std::vector<db::Field> &fields)
{
    QStringList names;
    for (const db::Field &field : fields)
        names << quoted(field.name);
    return names.join(QLatin1Char(',')) + u'\n';
}

QString csvRowLine(const db::DataSet::Row &row)
{
    QStringList fields;
    for (const db::Value &value : row)
        fields << csvField(value);
    return fields.join(QLatin1Char(',')) + u'\n';
}

QString csvCell(const db::Value &value)
{
    if (value.kind() == db::Kind::DateTime && !value.toDateTime().hasTime())
        return value.toDateTime().date().toString(Qt::ISODate);
    if (value.isText())
        return csvSpreadsheetText(value.toString());
    return csvField(value);
}

CsvOutput::CsvOutput(const QString &path, const QStringList &header)
    : file_(std::make_unique<files::OutputFile>(path))
{
    line(header);
}

CsvOutput::CsvOutput(std::unique_ptr<files::OutputFile> file) : file_(std::move(file))
{
}

CsvOutput::~CsvOutput() = default;

void CsvOutput::line(const QStringList &fields)
{
    bytes((fields.join(u',') + u'\n').toUtf8());
}

void CsvOutput::bytes(const QByteArray &line)
{
    if (file_->write(line) != line.size())
        throw errors::ModuleError(errors::Message::CannotWriteFileBecause,
                                  {file_->path(), file_->errorString()});
}

void CsvOutput::commit()
{
    file_->commit();
}

} // namespace db
