// The stand-in client library described in fake_oci.h. Each function has the signature the
// backend resolves (checked against db/oracle/oci_api.h at compile time).

#include "fake_oci.h"

#include "db/oracle/oci_api.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <chrono>
#include <thread>
#include <type_traits>
#include <utility>

using namespace db::oracle::oci;

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakeOci state;

struct Err {
    int code = 0;
    std::string text;
};
struct Svc {};
struct Env {
    std::vector<std::unique_ptr<Err>> errors;
    std::vector<std::unique_ptr<Svc>> services;
};
struct Param {
    size_t column;
};
struct Lob {
    std::string data;
    bool clob = false;
};
struct BindInfo {
    std::string placeholder;
    void *value;
    sb8 size;
    ub2 type;
    sb2 *ind;
    ub4 *len;
};
struct DefineInfo {
    void *value = nullptr;
    sb8 size = 0;
    ub2 type = 0;
    sb2 *ind = nullptr;
    ub4 *len = nullptr;
};
struct Stmt {
    std::string sql;
    ub2 type = 0;
    std::vector<BindInfo> binds;
    std::map<ub4, DefineInfo> defines;
    size_t cursor = 0;
    ub4 fetched = 0;
};

std::string upper(std::string s)
{
    for (char &c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

sword fail(OCIError *err, int code, std::string text)
{
    auto *e = reinterpret_cast<Err *>(err);
    e->code = code;
    e->text = std::move(text) + "\n";
    return OCI_ERROR;
}

sword notConnected(OCIError *err)
{
    return fail(err, 3114, "ORA-03114: not connected to ORACLE");
}

size_t utf8Chars(const std::string &s)
{
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Writes one cell into row r of a define; false on a type the fake does not convert.
bool put(const DefineInfo &d, ub4 r, const FakeCell &cell)
{
    if (cell.kind == FakeCell::Null) {
        d.ind[r] = -1;
        return true;
    }
    d.ind[r] = 0;
    char *slot = static_cast<char *>(d.value) + d.size * r;
    switch (d.type) {
    case SQLT_INT: {
        if (cell.kind != FakeCell::Number || d.size != 8)
            return false;
        const std::int64_t v = std::llround(cell.number);
        std::memcpy(slot, &v, 8);
        return true;
    }
    case SQLT_FLT:
        if (cell.kind != FakeCell::Number || d.size != 8)
            return false;
        std::memcpy(slot, &cell.number, 8);
        return true;
    case SQLT_DAT:
        if (cell.kind != FakeCell::Date || d.size != 7)
            return false;
        std::memcpy(slot, cell.bytes.data(), 7);
        return true;
    case SQLT_CHR:
    case SQLT_BIN: {
        if (cell.kind != (d.type == SQLT_CHR ? FakeCell::Text : FakeCell::Bytes))
            return false;
        const size_t n = std::min<size_t>(cell.bytes.size(), size_t(d.size));
        // A fetch buffer holds its length apart (d.len), never a terminator.
        std::memcpy(slot, cell.bytes.data(), n); // NOLINT(bugprone-not-null-terminated-result)
        d.len[r] = ub4(n);
        if (n < cell.bytes.size())
            d.ind[r] = sb2(cell.bytes.size()); // truncated: the indicator has the full length
        return true;
    }
    case SQLT_CLOB:
    case SQLT_BLOB: {
        Lob *lob = reinterpret_cast<Lob **>(d.value)[r];
        lob->data = cell.bytes;
        lob->clob = d.type == SQLT_CLOB;
        return true;
    }
    default: return false;
    }
}

} // namespace

FAKE_EXPORT FakeOci *fakeOci()
{
    return &state;
}

FAKE_EXPORT sword OCIEnvNlsCreate(OCIEnv **env, ub4, void *, void *(*)(void *, std::size_t),
                                  void *(*)(void *, void *, std::size_t), void (*)(void *, void *),
                                  std::size_t, void **, ub2 charset, ub2 ncharset)
{
    state.charset = charset;
    state.ncharset = ncharset;
    ++state.liveEnvs;
    *env = reinterpret_cast<OCIEnv *>(new Env);
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIHandleAlloc(const void *parent, void **handle, ub4 type, std::size_t, void **)
{
    if (type != OCI_HTYPE_ERROR)
        return OCI_INVALID_HANDLE;
    auto *env = static_cast<Env *>(const_cast<void *>(parent));
    *handle = env->errors.emplace_back(std::make_unique<Err>()).get();
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIHandleFree(void *handle, ub4 type)
{
    if (type != OCI_HTYPE_ENV)
        return OCI_INVALID_HANDLE;
    delete static_cast<Env *>(handle);
    --state.liveEnvs;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIDescriptorAlloc(const void *, void **d, ub4 type, std::size_t, void **)
{
    if (type != OCI_DTYPE_LOB)
        return OCI_INVALID_HANDLE;
    ++state.liveDescriptors;
    *d = new Lob;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIDescriptorFree(void *d, ub4 type)
{
    if (type == OCI_DTYPE_LOB)
        delete static_cast<Lob *>(d);
    else if (type == OCI_DTYPE_PARAM)
        delete static_cast<Param *>(d);
    else
        return OCI_INVALID_HANDLE;
    --state.liveDescriptors;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIErrorGet(void *handle, ub4 record, OraText *, sb4 *code, OraText *buf, ub4 size,
                              ub4 type)
{
    if (type != OCI_HTYPE_ERROR || record != 1 || static_cast<Err *>(handle)->code == 0)
        return OCI_NO_DATA;
    const Err *e = static_cast<Err *>(handle);
    *code = e->code;
    std::snprintf(reinterpret_cast<char *>(buf), size, "%s", e->text.c_str());
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCILogon2(OCIEnv *env, OCIError *err, OCISvcCtx **svc, const OraText *user,
                            ub4 userLen, const OraText *password, ub4 passwordLen,
                            const OraText *database, ub4 databaseLen, ub4 mode)
{
    state.user.assign(reinterpret_cast<const char *>(user), userLen);
    state.database.assign(reinterpret_cast<const char *>(database), databaseLen);
    state.logonMode = mode;
    state.linkLost = false;
    if (std::string(reinterpret_cast<const char *>(password), passwordLen) != state.password)
        return fail(err, 1017, "ORA-01017: invalid username/password; logon denied");
    auto *e = reinterpret_cast<Env *>(env);
    *svc = reinterpret_cast<OCISvcCtx *>(e->services.emplace_back(std::make_unique<Svc>()).get());
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCILogoff(OCISvcCtx *, OCIError *)
{
    ++state.logoffs;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIStmtPrepare2(OCISvcCtx *, OCIStmt **stmt, OCIError *err, const OraText *text,
                                  ub4 textLen, const OraText *, ub4, ub4, ub4)
{
    if (state.linkLost)
        return notConnected(err);
    ++state.prepares;
    auto *s = new Stmt;
    s->sql.assign(reinterpret_cast<const char *>(text), textLen);
    const std::string head = upper(s->sql.substr(0, s->sql.find_first_of(" \n(")));
    s->type = head == "SELECT" || head == "WITH" ? OCI_STMT_SELECT : head == "BEGIN" ? 8 : 4;
    *stmt = reinterpret_cast<OCIStmt *>(s);
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIStmtRelease(OCIStmt *stmt, OCIError *, const OraText *, ub4, ub4 mode)
{
    ++state.releases;
    if (mode & 0x10)
        ++state.releasesDropped;
    delete reinterpret_cast<Stmt *>(stmt);
    return OCI_SUCCESS;
}

// An execute the server never answers: it ends with a break or with the call timeout.
sword hang(OCIError *err)
{
    using namespace std::chrono;
    const int breaksBefore = state.breaks.value;
    const auto start = steady_clock::now();
    state.hanging.value = 1;
    for (;;) {
        std::this_thread::sleep_for(milliseconds(1));
        if (state.breaks.value != breaksBefore) {
            state.hanging.value = 0;
            return fail(err, 1013, "ORA-01013: user requested cancel of current operation");
        }
        if (state.callTimeoutMs && steady_clock::now() - start >= milliseconds(state.callTimeoutMs)) {
            state.hanging.value = 0;
            return fail(err, 3156, "ORA-03156: OCI call timed out");
        }
    }
}

FAKE_EXPORT sword OCIStmtExecute(OCISvcCtx *, OCIStmt *stmt, OCIError *err, ub4 iters, ub4,
                                 const OCISnapshot *, OCISnapshot *, ub4 mode)
{
    auto *s = reinterpret_cast<Stmt *>(stmt);
    if (state.linkLost)
        return notConnected(err);
    if (!state.hangOn.empty() && s->sql.find(state.hangOn) != std::string::npos)
        return hang(err);
    if (state.failCode && state.executions.size() == state.failAfter) {
        const int code = std::exchange(state.failCode, 0);
        return fail(err, code, state.failText);
    }
    if (iters == 0 && s->type != OCI_STMT_SELECT)
        return fail(err, 24333, "ORA-24333: zero iteration count");
    FakeExecution x{s->sql, iters, mode, {}};
    for (const BindInfo &b : s->binds) {
        FakeBind fb{b.placeholder, b.type, b.size, {}};
        for (ub4 i = 0; i < std::max<ub4>(iters, 1); ++i) {
            if (b.ind[i] == -1)
                fb.values.emplace_back(std::nullopt);
            else
                fb.values.emplace_back(
                    std::string(static_cast<const char *>(b.value) + b.size * i, b.len[i]));
        }
        x.binds.push_back(std::move(fb));
    }
    state.executions.push_back(std::move(x));
    s->cursor = 0;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCITransRollback(OCISvcCtx *, OCIError *, ub4)
{
    ++state.rollbacks;
    state.rollbackAt.push_back(state.executions.size());
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIStmtFetch2(OCIStmt *stmt, OCIError *err, ub4 rows, ub2, sb4, ub4)
{
    auto *s = reinterpret_cast<Stmt *>(stmt);
    if (state.linkLost)
        return notConnected(err);
    state.fetchSizes.push_back(rows);
    if (state.fetchSizes.size() == state.loseAtFetch) {
        state.linkLost = true;
        return fail(err, 3113, "ORA-03113: end-of-file on communication channel");
    }
    const size_t n = std::min<size_t>(rows, state.rows.size() - s->cursor);
    for (size_t r = 0; r < n; ++r) {
        const auto &row = state.rows[s->cursor + r];
        for (size_t c = 0; c < row.size(); ++c) {
            auto d = s->defines.find(ub4(c + 1));
            if (d == s->defines.end() || !put(d->second, ub4(r), row[c]))
                return fail(err, 932, "ORA-00932: inconsistent datatypes");
        }
    }
    s->cursor += n;
    s->fetched = ub4(n);
    return n < rows ? OCI_NO_DATA : OCI_SUCCESS;
}

FAKE_EXPORT sword OCIBindByName2(OCIStmt *stmt, OCIBind **bind, OCIError *err,
                                 const OraText *placeholder, sb4 placeholderLen, void *value,
                                 sb8 valueSize, ub2 type, void *indicators, ub4 *lengths, ub2 *, ub4,
                                 ub4 *, ub4)
{
    auto *s = reinterpret_cast<Stmt *>(stmt);
    const std::string name(reinterpret_cast<const char *>(placeholder), size_t(placeholderLen));
    if (upper(s->sql).find(upper(name)) == std::string::npos)
        return fail(err, 1036, "ORA-01036: illegal variable name/number");
    // Binding a name again replaces its earlier bind.
    std::erase_if(s->binds, [&](const BindInfo &b) { return upper(b.placeholder) == upper(name); });
    s->binds.push_back({name, value, valueSize, type, static_cast<sb2 *>(indicators), lengths});
    *bind = reinterpret_cast<OCIBind *>(&s->binds.back());
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIDefineByPos2(OCIStmt *stmt, OCIDefine **define, OCIError *, ub4 position,
                                  void *value, sb8 valueSize, ub2 type, void *indicators, ub4 *lengths,
                                  ub2 *, ub4)
{
    auto *s = reinterpret_cast<Stmt *>(stmt);
    DefineInfo &d = s->defines[position];
    d = {value, valueSize, type, static_cast<sb2 *>(indicators), lengths};
    *define = reinterpret_cast<OCIDefine *>(&d);
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIAttrGet(const void *handle, ub4 handleType, void *value, ub4 *size, ub4 attr,
                             OCIError *err)
{
    if (handleType == OCI_HTYPE_STMT) {
        const auto *s = static_cast<const Stmt *>(handle);
        switch (attr) {
        case OCI_ATTR_STMT_TYPE: *static_cast<ub2 *>(value) = s->type; return OCI_SUCCESS;
        case OCI_ATTR_PARAM_COUNT:
            *static_cast<ub4 *>(value) = ub4(state.columns.size());
            return OCI_SUCCESS;
        case OCI_ATTR_ROWS_FETCHED: *static_cast<ub4 *>(value) = s->fetched; return OCI_SUCCESS;
        }
    } else if (handleType == OCI_DTYPE_PARAM) {
        const FakeColumn &c = state.columns.at(static_cast<const Param *>(handle)->column);
        switch (attr) {
        case OCI_ATTR_DATA_TYPE: *static_cast<ub2 *>(value) = c.type; return OCI_SUCCESS;
        case OCI_ATTR_DATA_SIZE: *static_cast<ub2 *>(value) = c.size; return OCI_SUCCESS;
        case OCI_ATTR_PRECISION: *static_cast<sb2 *>(value) = c.precision; return OCI_SUCCESS;
        case OCI_ATTR_SCALE: *static_cast<sb1 *>(value) = c.scale; return OCI_SUCCESS;
        case OCI_ATTR_NAME:
            *static_cast<const OraText **>(value) = reinterpret_cast<const OraText *>(c.name.data());
            *size = ub4(c.name.size());
            return OCI_SUCCESS;
        }
    }
    return fail(err, 24315, "ORA-24315: illegal attribute type");
}

FAKE_EXPORT sword OCIAttrSet(void *handle, ub4 handleType, void *value, ub4, ub4 attr, OCIError *err)
{
    if (handleType == OCI_HTYPE_SVCCTX && handle && attr == OCI_ATTR_CALL_TIMEOUT && !state.oldClient) {
        state.callTimeoutMs = *static_cast<ub4 *>(value);
        return OCI_SUCCESS;
    }
    return fail(err, 24315, "ORA-24315: illegal attribute type");
}

FAKE_EXPORT sword OCIBreak(void *handle, OCIError *)
{
    if (!handle)
        return OCI_INVALID_HANDLE;
    ++state.breaks.value;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIReset(void *handle, OCIError *)
{
    if (!handle)
        return OCI_INVALID_HANDLE;
    ++state.resets;
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCIParamGet(const void *, ub4, OCIError *err, void **param, ub4 position)
{
    if (position < 1 || position > state.columns.size())
        return fail(err, 24334, "ORA-24334: no descriptor for this position");
    ++state.liveDescriptors;
    *param = new Param{position - 1};
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCILobGetLength2(OCISvcCtx *, OCIError *, OCILobLocator *lob, ub8 *length)
{
    const auto *l = reinterpret_cast<const Lob *>(lob);
    *length = l->clob ? utf8Chars(l->data) : l->data.size();
    return OCI_SUCCESS;
}

FAKE_EXPORT sword OCILobRead2(OCISvcCtx *, OCIError *, OCILobLocator *lob, ub8 *byteAmount,
                              ub8 *charAmount, ub8 offset, void *buf, ub8 bufLen, ub1, void *,
                              OCICallbackLobRead2, ub2, ub1)
{
    const auto *l = reinterpret_cast<const Lob *>(lob);
    if (offset != 1)
        return OCI_ERROR;
    size_t n = l->data.size();
    if (!l->clob)
        n = std::min<size_t>(n, *byteAmount);
    if (n > bufLen)
        return OCI_NEED_DATA;
    std::memcpy(buf, l->data.data(), n);
    *byteAmount = n;
    if (l->clob)
        *charAmount = utf8Chars(l->data);
    return OCI_SUCCESS;
}

// The backend's declarations and these definitions must agree.
// `member` names a member: it cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define SAME(fn, member) static_assert(std::is_same_v<decltype(&fn), decltype(Api::member)>)
SAME(OCIEnvNlsCreate, EnvNlsCreate);
SAME(OCIHandleAlloc, HandleAlloc);
SAME(OCIHandleFree, HandleFree);
SAME(OCIDescriptorAlloc, DescriptorAlloc);
SAME(OCIDescriptorFree, DescriptorFree);
SAME(OCIErrorGet, ErrorGet);
SAME(OCILogon2, Logon2);
SAME(OCILogoff, Logoff);
SAME(OCIStmtPrepare2, StmtPrepare2);
SAME(OCIStmtRelease, StmtRelease);
SAME(OCIStmtExecute, StmtExecute);
SAME(OCITransRollback, TransRollback);
SAME(OCIStmtFetch2, StmtFetch2);
SAME(OCIBindByName2, BindByName2);
SAME(OCIDefineByPos2, DefineByPos2);
SAME(OCIAttrGet, AttrGet);
SAME(OCIParamGet, ParamGet);
SAME(OCILobGetLength2, LobGetLength2);
SAME(OCILobRead2, LobRead2);
SAME(OCIAttrSet, AttrSet);
SAME(OCIBreak, Break);
SAME(OCIReset, Reset);
