#include "data/shared_queries.h"

#include "data/module_format.h"
#include "db/error.h"
#include "db/identifier.h"
#include "errors/error.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace data {

namespace {

// The column InsereClausulaIn writes for a value's kind, or null for a refused kind.
const char *clausulaInColumn(db::Kind kind)
{
    switch (kind) {
    case db::Kind::Int16:
    case db::Kind::Int32:
    case db::Kind::UInt8:
    case db::Kind::Single:
    case db::Kind::Double:
    case db::Kind::Currency: return "NUMERO ) ";
    case db::Kind::DateTime: return "DATA )";
    case db::Kind::AnsiString:
    case db::Kind::UnicodeString: return "CARACTER ) ";
    default: return nullptr;
    }
}

// A name that goes into statement text: an identifier, optionally schema-qualified.
void requireName(const QString &what, const QString &name)
{
    if (!db::isPlainName(name, {.maxParts = 3, .maxLength = 0, .leadingUnderscore = true}))
        throw errors::Error(QStringLiteral("BuscaCampo: the %1 \"%2\" is not a plain or qualified name")
                                .arg(what, name));
}

} // namespace

void LimpaClausulaIn(db::Connection &connection, std::int32_t chave)
{
    connection.execute(QStringLiteral("DELETE TULMO.CLAUSULA_IN WHERE CHAVE = :Chave"),
                       {{QStringLiteral("Chave"), db::Value::int32(chave)}});
}

namespace {

// The column line for a value's kind; "Tipo de dado inválido!" for a refused kind.
const char *requireClausulaInColumn(db::Kind kind)
{
    const char *column = clausulaInColumn(kind);
    if (!column)
        throw errors::ModuleError(errors::Message::InvalidDataType);
    return column;
}

QString clausulaInInsert(const char *column)
{
    return QStringLiteral("INSERT INTO TULMO.CLAUSULA_IN ( CHAVE , \n") + QLatin1String(column) +
           QStringLiteral("\nVALUES ( :CHAVE , :DADOS )");
}

db::Params clausulaInRow(std::int32_t chave, const db::Value &dados)
{
    return {{QStringLiteral("CHAVE"), db::Value::int32(chave)}, {QStringLiteral("DADOS"), dados}};
}

} // namespace

void InsereClausulaIn(db::Connection &connection, std::int32_t chave, const db::Value &dados)
{
    connection.execute(clausulaInInsert(requireClausulaInColumn(dados.kind())),
                       clausulaInRow(chave, dados));
}

void InsereListaClausulaIn(db::Connection &connection, std::int32_t chave,
                           const std::vector<db::Value> &valores)
{
    for (const db::Value &v : valores)
        requireClausulaInColumn(v.kind());
    size_t begin = 0;
    while (begin < valores.size()) {
        const char *column = clausulaInColumn(valores[begin].kind());
        std::vector<db::Params> rows;
        size_t end = begin;
        for (; end < valores.size() && clausulaInColumn(valores[end].kind()) == column; ++end)
            rows.push_back(clausulaInRow(chave, valores[end]));
        connection.executeBatch(clausulaInInsert(column), rows);
        begin = end;
    }
}

db::DateTime DataHoraServidor(db::Connection &connection)
{
    const db::DataSet rows = connection.query(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    return rows.value(u"Data").toDateTime();
}

db::Value EmpresaAtual(db::Connection &connection)
{
    const db::DataSet rows =
        connection.query(QStringLiteral("select TULMO.PKG_TULMO.Get_Empresa EMPRESA from dual"));
    return db::Value::int32(rows.value(u"EMPRESA").toInt32());
}

namespace {

// The company's code, when `empresa` is a whole number a company code can be.
std::optional<std::int32_t> companyCode(double empresa)
{
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    if (!std::isfinite(empresa) || std::trunc(empresa) != empresa || std::fabs(empresa) > kLargest)
        return std::nullopt;
    return std::int32_t(empresa);
}

bool isPermittedCompany(db::Connection &connection, std::int32_t code)
{
    const db::DataSet rows = connection.query(
        QStringLiteral(
            "SELECT COUNT(*) N FROM TULMO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), db::Value::int32(code)}});
    return rows.value(u"N").toInt32() > 0;
}

} // namespace

void setSessionCompany(db::Connection &connection, double empresa, const QString &asWritten)
{
    const QString shown = asWritten.isEmpty() ? QString::number(empresa, 'g', 17) : asWritten;
    const std::optional<std::int32_t> code = companyCode(empresa);
    if (!code)
        throw errors::ModuleError(errors::Message::CompanyNotWholeNumber, {shown});
    // Company 0 is the session without a company, where a connection text names none.
    if (*code != 0 && !isPermittedCompany(connection, *code))
        throw errors::ModuleError(errors::Message::CompanyNotPermitted, {shown});
    db::Params params;
    params.set(QStringLiteral("empresa"), db::Value::real(empresa));
    connection.execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:empresa); END;"), params);
}

db::Value BuscaCampo(db::Connection &connection, const QString &tabela, const QString &campo,
                     const QString &campoChave, const QString &filtroExtra, const db::Value &valorChave)
{
    requireName(QStringLiteral("table"), tabela);
    requireName(QStringLiteral("field"), campo);
    requireName(QStringLiteral("key column"), campoChave);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(campo, tabela, campoChave);
    if (!filtroExtra.isEmpty())
        sql += QStringLiteral("\nAND (") + filtroExtra + u')';
    const db::DataSet rows = connection.query(sql, {{QStringLiteral("1"), valorChave}});
    if (rows.isEmpty())
        return db::Value::null();
    return db::Value::text(asText(rows.value(0)));
}

std::optional<QImage> LogotipoEmpresa(db::Connection &connection)
{
    try {
        const db::DataSet rows =
            connection.query(QStringLiteral("SELECT LOGOTIPO FROM TULMO_FIS.EMPRESA\n"
                                            " WHERE CODIGO_EMPRESA = TULMO.PKG_TULMO.GET_EMPRESA"));
        if (rows.isEmpty() || rows.value(u"LOGOTIPO").isNull())
            return std::nullopt;
        return logoFromBytes(rows.value(u"LOGOTIPO").toBytes());
    } catch (...) {
        // The logo is decoration: whatever went wrong, the report goes on without it.
        return std::nullopt;
    }
}

std::optional<QImage> logoFromBytes(const QByteArray &bytes)
{
    // A logo prints a few centimetres wide; a header claiming a huge picture is a damaged
    // value, and decoding it would hold the report for seconds and hundreds of megabytes.
    constexpr int kMaxSide = 4096;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image))
        return std::nullopt;
    return image;
}

} // namespace data
