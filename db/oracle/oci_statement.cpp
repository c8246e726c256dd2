#include "db/oracle/oci_statement.h"

#include "db/error.h"
#include "db/secret.h"
#include "db/sql_lexer.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace db::oracle {

using namespace oci;

namespace {

// Drops a statement from the session's cache on release (after a failure).
constexpr ub4 OCI_STRLS_CACHE_DELETE = 0x0010;

// SET ROLE ... IDENTIFIED BY carries the role's password in its text.
bool setsRole(const QString &sql)
{
    int seen = 0;
    for (const Token &token : tokenize(sql)) {
        if (token.isBlank())
            continue;
        if (!token.isWord(seen == 0 ? u"SET" : u"ROLE"))
            return false;
        if (++seen == 2)
            return true;
    }
    return false;
}

constexpr sb8 kFetchBufferBytes = 1 << 20;
constexpr ub4 kMaxFetchRows = 256;

} // namespace

// A select-list column with its define buffers (one element per row of a fetch block).
struct Statement::Column {
    QString name;
    ColumnPlan plan;
    QByteArray buffer;
    std::vector<sb2> indicators;
    std::vector<ub4> lengths;
    std::vector<OCILobLocator *> lobs; // owned; freed by the statement
};

Statement::Statement(Session &session, const QString &sql)
    : s_(session), sql_(sql), holdsSecret_(setsRole(sql)),
      exceptionsAtStart_(std::uncaught_exceptions())
{
    QByteArray text = sql.toUtf8();
    struct Forget {
        QByteArray &text;
        bool secret;
        ~Forget()
        {
            if (secret)
                wipe(text);
        }
    } forget{text, holdsSecret_};
    const Api &api = s_.api();
    try {
        during(Action::Prepare, [&] {
            s_.check(api.StmtPrepare2(s_.svc(), &stmt_, s_.err(),
                                      reinterpret_cast<const OraText *>(text.constData()),
                                      ub4(text.size()), nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT));
            ub2 type = 0;
            s_.check(api.AttrGet(stmt_, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, s_.err()));
            isQuery_ = type == OCI_STMT_SELECT;
        });
        s_.statementOpened();
    } catch (...) {
        if (stmt_)
            api.StmtRelease(stmt_, s_.err(), nullptr, 0, OCI_STRLS_CACHE_DELETE);
        throw;
    }
}

Statement::~Statement()
{
    if (holdsSecret_)
        wipe(sql_);
    if (!stmt_)
        return;
    // A statement that failed is not kept for reuse, nor one whose text holds a password.
    const bool failed = std::uncaught_exceptions() > exceptionsAtStart_;
    s_.statementReleased();
    s_.api().StmtRelease(stmt_, s_.err(), nullptr, 0,
                         failed || holdsSecret_ ? OCI_STRLS_CACHE_DELETE : OCI_DEFAULT);
}

void Statement::bind(const std::vector<const Params *> &rows)
{
    const std::vector<QString> names = parameterNames(sql_);
    binds_.clear();
    binds_.reserve(names.size()); // the client keeps pointers into these buffers
    iterations_ = ub4(rows.size());
    for (const QString &name : names) {
        std::vector<const Value *> values;
        for (const Params *row : rows) {
            const Value *v = row->find(name);
            if (!v)
                throw Error(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(name), 1008);
            values.push_back(v);
        }
        BindBuffer &b = binds_.emplace_back(makeBindBuffer(name, values));
        const QByteArray placeholder = (u':' + name).toUtf8();
        OCIBind *handle = nullptr;
        s_.check(s_.api().BindByName2(
            stmt_, &handle, s_.err(), reinterpret_cast<const OraText *>(placeholder.constData()),
            sb4(placeholder.size()), b.data.data(), b.elementSize, b.type, b.indicators.data(),
            b.lengths.data(), nullptr, 0, nullptr, OCI_DEFAULT));
    }
}

void Statement::execute(bool commit)
{
    const ub4 iters = isQuery_ ? 0 : iterations_;
    const ub4 mode = isQuery_ || !commit ? OCI_DEFAULT : OCI_COMMIT_ON_SUCCESS;
    during(Action::Execute, [&] {
        s_.check(s_.api().StmtExecute(s_.svc(), stmt_, s_.err(), iters, 0, nullptr, nullptr, mode));
    });
}

ub4 Statement::rowsPerFetch(sb8 rowBytes)
{
    return ub4(std::clamp<sb8>(kFetchBufferBytes / std::max<sb8>(rowBytes, 1), 1, kMaxFetchRows));
}

DataSet Statement::query()
{
    execute();
    if (!isQuery_)
        return {};
    return during(Action::Fetch, [&] { return fetchAll(); });
}

void Statement::queryBlocks(const BlockSink &sink)
{
    execute();
    if (!isQuery_) {
        sink(DataSet());
        return;
    }
    during(Action::Fetch, [&] {
        fetchBlocks([&](const std::vector<Field> &fields, std::vector<DataSet::Row> &&rows) {
            return sink(DataSet(fields, std::move(rows)));
        });
    });
}

DataSet Statement::fetchAll()
{
    std::vector<Field> fields;
    std::vector<DataSet::Row> all;
    fetchBlocks([&](const std::vector<Field> &f, std::vector<DataSet::Row> &&rows) {
        fields = f;
        all.insert(all.end(), std::make_move_iterator(rows.begin()),
                   std::make_move_iterator(rows.end()));
        return true;
    });
    return DataSet(std::move(fields), std::move(all));
}

void Statement::fetchBlocks(const RowsSink &take)
{
    std::vector<Column> columns = describe();
    sb8 rowBytes = 0;
    for (const Column &c : columns)
        rowBytes += c.plan.elementSize;
    const ub4 block = rowsPerFetch(rowBytes);

    struct LobGuard { // frees the locators whatever happens
        Session &s;
        std::vector<Column> &cols;
        ~LobGuard()
        {
            for (Column &c : cols)
                for (OCILobLocator *lob : c.lobs)
                    if (lob)
                        s.api().DescriptorFree(lob, OCI_DTYPE_LOB);
        }
    } guard{s_, columns};
    define(columns, block);

    std::vector<Field> fields;
    fields.reserve(columns.size());
    for (const Column &c : columns)
        fields.push_back({c.name, c.plan.fieldType});
    for (bool first = true;; first = false) {
        const sword rc = s_.api().StmtFetch2(stmt_, s_.err(), block, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        if (rc != OCI_NO_DATA)
            s_.check(rc);
        ub4 fetched = 0;
        s_.check(s_.api().AttrGet(stmt_, OCI_HTYPE_STMT, &fetched, nullptr, OCI_ATTR_ROWS_FETCHED,
                                  s_.err()));
        std::vector<DataSet::Row> rows;
        rows.reserve(fetched);
        for (ub4 r = 0; r < fetched; ++r) {
            DataSet::Row row;
            row.reserve(columns.size());
            for (const Column &c : columns)
                row.push_back(read(c, r));
            rows.push_back(std::move(row));
        }
        if ((fetched > 0 || first) && !take(fields, std::move(rows)))
            break;
        if (rc == OCI_NO_DATA)
            break;
    }
}

std::vector<Statement::Column> Statement::describe()
{
    const Api &api = s_.api();
    ub4 count = 0;
    s_.check(api.AttrGet(stmt_, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, s_.err()));
    std::vector<Column> columns(count);
    for (ub4 i = 0; i < count; ++i) {
        void *param = nullptr;
        s_.check(api.ParamGet(stmt_, OCI_HTYPE_STMT, s_.err(), &param, i + 1));
        struct ParamGuard {
            const Api &api;
            void *p;
            ~ParamGuard() { api.DescriptorFree(p, OCI_DTYPE_PARAM); }
        } guard{api, param};
        ub2 type = 0, size = 0;
        sb2 precision = 0;
        sb1 scale = 0;
        OraText *name = nullptr;
        ub4 nameLen = 0;
        s_.check(api.AttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, s_.err()));
        s_.check(api.AttrGet(param, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, s_.err()));
        s_.check(
            api.AttrGet(param, OCI_DTYPE_PARAM, &precision, nullptr, OCI_ATTR_PRECISION, s_.err()));
        s_.check(api.AttrGet(param, OCI_DTYPE_PARAM, &scale, nullptr, OCI_ATTR_SCALE, s_.err()));
        s_.check(api.AttrGet(param, OCI_DTYPE_PARAM, &name, &nameLen, OCI_ATTR_NAME, s_.err()));
        Column &c = columns[i];
        c.name = QString::fromUtf8(reinterpret_cast<const char *>(name), qsizetype(nameLen));
        c.plan = planColumn(c.name, type, size, precision, scale);
    }
    return columns;
}

void Statement::define(std::vector<Column> &columns, ub4 rows)
{
    const Api &api = s_.api();
    for (size_t i = 0; i < columns.size(); ++i) {
        Column &c = columns[i];
        c.indicators.assign(rows, 0);
        c.lengths.assign(rows, 0);
        void *buffer = nullptr;
        if (c.plan.lob) {
            c.lobs.assign(rows, nullptr);
            for (OCILobLocator *&lob : c.lobs) {
                void *d = nullptr;
                s_.check(api.DescriptorAlloc(s_.env(), &d, OCI_DTYPE_LOB, 0, nullptr));
                lob = static_cast<OCILobLocator *>(d);
            }
            buffer = c.lobs.data();
        } else {
            c.buffer = QByteArray(qsizetype(c.plan.elementSize) * rows, '\0');
            buffer = c.buffer.data();
        }
        OCIDefine *handle = nullptr;
        s_.check(api.DefineByPos2(stmt_, &handle, s_.err(), ub4(i + 1), buffer, c.plan.elementSize,
                                  c.plan.defineType, c.indicators.data(), c.lengths.data(), nullptr,
                                  OCI_DEFAULT));
    }
}

Value Statement::read(const Column &c, ub4 row)
{
    const sb2 indicator = c.indicators[row];
    if (indicator == -1)
        return Value::null();
    if (indicator != 0)
        throw Error(QStringLiteral("The value of column %1 did not fit its buffer").arg(c.name));
    const char *p = c.buffer.constData() + qsizetype(c.plan.elementSize) * row;
    Value raw;
    switch (c.plan.defineType) {
    case SQLT_INT: {
        std::int64_t v;
        std::memcpy(&v, p, sizeof v);
        raw = Value::int64(v);
        break;
    }
    case SQLT_FLT: {
        double v;
        std::memcpy(&v, p, sizeof v);
        raw = Value::real(v);
        break;
    }
    case SQLT_DAT: raw = Value::dateTime(decodeDate(reinterpret_cast<const ub1 *>(p))); break;
    case SQLT_CHR: raw = Value::text(QString::fromUtf8(p, qsizetype(c.lengths[row]))); break;
    case SQLT_BIN: raw = Value::bytes(QByteArray(p, qsizetype(c.lengths[row]))); break;
    case SQLT_CLOB: raw = Value::text(QString::fromUtf8(readLob(c.lobs[row], true))); break;
    case SQLT_BLOB: raw = Value::bytes(readLob(c.lobs[row], false)); break;
    }
    return deliver(c.plan.fieldType, raw);
}

QByteArray Statement::readLob(OCILobLocator *lob, bool characters)
{
    const Api &api = s_.api();
    ub8 length = 0; // characters for a CLOB, bytes for a BLOB
    s_.check(api.LobGetLength2(s_.svc(), s_.err(), lob, &length));
    if (length == 0)
        return QByteArray("");
    QByteArray buf(qsizetype(characters ? length * 4 : length), '\0');
    ub8 bytes = characters ? 0 : length;
    ub8 chars = characters ? length : 0;
    const sword rc = api.LobRead2(s_.svc(), s_.err(), lob, &bytes, &chars, 1, buf.data(),
                                  ub8(buf.size()), OCI_ONE_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT);
    if (rc == OCI_NEED_DATA)
        throw Error(QStringLiteral("A LOB value was read only in part"));
    s_.check(rc);
    buf.truncate(qsizetype(bytes));
    return buf;
}

} // namespace db::oracle
