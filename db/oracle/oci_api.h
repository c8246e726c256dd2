#pragma once
// The part of the Oracle Call Interface this backend calls, declared from Oracle's public
// OCI documentation, and the loader that finds the client library (Oracle Instant Client)
// at run time. Nothing here needs Oracle's files to build.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace db::oracle::oci {

using sword = int;
using ub1 = std::uint8_t;
using sb1 = std::int8_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using ub8 = std::uint64_t;
using sb8 = std::int64_t;
using OraText = unsigned char;

// Opaque handles and descriptors.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIStmt;
struct OCIBind;
struct OCIDefine;
struct OCIParam;
struct OCILobLocator;
struct OCISnapshot;

// Return codes.
constexpr sword OCI_SUCCESS = 0;
constexpr sword OCI_SUCCESS_WITH_INFO = 1;
constexpr sword OCI_NEED_DATA = 99;
constexpr sword OCI_NO_DATA = 100;
constexpr sword OCI_ERROR = -1;
constexpr sword OCI_INVALID_HANDLE = -2;

// Modes.
constexpr ub4 OCI_DEFAULT = 0x00;
constexpr ub4 OCI_THREADED = 0x01;
constexpr ub4 OCI_COMMIT_ON_SUCCESS = 0x20;
constexpr ub4 OCI_LOGON2_STMTCACHE = 0x04;
constexpr ub4 OCI_NTV_SYNTAX = 1;
constexpr ub2 OCI_FETCH_NEXT = 0x02;
constexpr ub1 OCI_ONE_PIECE = 0;
constexpr ub1 SQLCS_IMPLICIT = 1;

// Handle and descriptor types.
constexpr ub4 OCI_HTYPE_ENV = 1;
constexpr ub4 OCI_HTYPE_ERROR = 2;
constexpr ub4 OCI_HTYPE_SVCCTX = 3;
constexpr ub4 OCI_HTYPE_STMT = 4;
constexpr ub4 OCI_DTYPE_LOB = 50;
constexpr ub4 OCI_DTYPE_PARAM = 53;

// Attributes.
constexpr ub4 OCI_ATTR_DATA_SIZE = 1;      // ub2
constexpr ub4 OCI_ATTR_DATA_TYPE = 2;      // ub2
constexpr ub4 OCI_ATTR_NAME = 4;           // OraText *, length in the size argument
constexpr ub4 OCI_ATTR_PRECISION = 5;      // sb2 for a select-list item
constexpr ub4 OCI_ATTR_SCALE = 6;          // sb1
constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;   // ub4
constexpr ub4 OCI_ATTR_STMT_TYPE = 24;     // ub2
constexpr ub4 OCI_ATTR_ROWS_FETCHED = 197; // ub4
constexpr ub4 OCI_ATTR_CALL_TIMEOUT = 531; // ub4 milliseconds, on the service context (18c+)

constexpr ub2 OCI_STMT_SELECT = 1;

// Character set id of AL32UTF8: every text crossing the boundary is UTF-8.
constexpr ub2 AL32UTF8 = 873;

// Data types (SQLT_*): internal types reported by describe, external types we bind and define.
constexpr ub2 SQLT_CHR = 1; // VARCHAR2
constexpr ub2 SQLT_NUM = 2; // NUMBER, FLOAT
constexpr ub2 SQLT_INT = 3; // signed integer
constexpr ub2 SQLT_FLT = 4; // native floating point
constexpr ub2 SQLT_LNG = 8; // LONG
constexpr ub2 SQLT_VCS = 9;
constexpr ub2 SQLT_RID = 11;       // ROWID
constexpr ub2 SQLT_DAT = 12;       // 7-byte DATE
constexpr ub2 SQLT_BIN = 23;       // RAW
constexpr ub2 SQLT_LBI = 24;       // LONG RAW
constexpr ub2 SQLT_UIN = 68;       // unsigned integer
constexpr ub2 SQLT_AFC = 96;       // CHAR
constexpr ub2 SQLT_IBFLOAT = 100;  // BINARY_FLOAT
constexpr ub2 SQLT_IBDOUBLE = 101; // BINARY_DOUBLE
constexpr ub2 SQLT_RDD = 104;      // ROWID descriptor
constexpr ub2 SQLT_CLOB = 112;
constexpr ub2 SQLT_BLOB = 113;
constexpr ub2 SQLT_TIMESTAMP = 187;
constexpr ub2 SQLT_TIMESTAMP_TZ = 188;
constexpr ub2 SQLT_TIMESTAMP_LTZ = 232;

// NUMBER precision/scale as describe reports them: an unconstrained NUMBER has precision 0
// and this scale; FLOAT(b) has precision b (binary digits) and this scale.
constexpr int kUnknownScale = -127;

using OCICallbackLobRead2 = sb4 (*)(void *ctx, const void *buf, ub8 len, ub1 piece, void **changedBuf,
                                    ub8 *changedLen);

// The client library's functions, resolved by name when it is loaded.
struct Api {
    sword (*EnvNlsCreate)(OCIEnv **env, ub4 mode, void *ctx, void *(*malocfp)(void *, std::size_t),
                          void *(*ralocfp)(void *, void *, std::size_t),
                          void (*mfreefp)(void *, void *), std::size_t xtramem, void **usrmem,
                          ub2 charset, ub2 ncharset);
    sword (*HandleAlloc)(const void *parent, void **handle, ub4 type, std::size_t xtramem,
                         void **usrmem);
    sword (*HandleFree)(void *handle, ub4 type);
    sword (*DescriptorAlloc)(const void *parent, void **descriptor, ub4 type, std::size_t xtramem,
                             void **usrmem);
    sword (*DescriptorFree)(void *descriptor, ub4 type);
    sword (*ErrorGet)(void *handle, ub4 record, OraText *sqlstate, sb4 *code, OraText *buf, ub4 bufSize,
                      ub4 type);
    sword (*Logon2)(OCIEnv *env, OCIError *err, OCISvcCtx **svc, const OraText *user, ub4 userLen,
                    const OraText *password, ub4 passwordLen, const OraText *database, ub4 databaseLen,
                    ub4 mode);
    sword (*Logoff)(OCISvcCtx *svc, OCIError *err);
    sword (*StmtPrepare2)(OCISvcCtx *svc, OCIStmt **stmt, OCIError *err, const OraText *text,
                          ub4 textLen, const OraText *key, ub4 keyLen, ub4 language, ub4 mode);
    sword (*StmtRelease)(OCIStmt *stmt, OCIError *err, const OraText *key, ub4 keyLen, ub4 mode);
    sword (*StmtExecute)(OCISvcCtx *svc, OCIStmt *stmt, OCIError *err, ub4 iters, ub4 rowOffset,
                         const OCISnapshot *snapIn, OCISnapshot *snapOut, ub4 mode);
    sword (*TransRollback)(OCISvcCtx *svc, OCIError *err, ub4 flags);
    sword (*StmtFetch2)(OCIStmt *stmt, OCIError *err, ub4 rows, ub2 orientation, sb4 fetchOffset,
                        ub4 mode);
    sword (*BindByName2)(OCIStmt *stmt, OCIBind **bind, OCIError *err, const OraText *placeholder,
                         sb4 placeholderLen, void *value, sb8 valueSize, ub2 type, void *indicators,
                         ub4 *lengths, ub2 *returnCodes, ub4 maxArrayLen, ub4 *currentArrayLen,
                         ub4 mode);
    sword (*DefineByPos2)(OCIStmt *stmt, OCIDefine **define, OCIError *err, ub4 position, void *value,
                          sb8 valueSize, ub2 type, void *indicators, ub4 *lengths, ub2 *returnCodes,
                          ub4 mode);
    sword (*AttrGet)(const void *handle, ub4 handleType, void *value, ub4 *size, ub4 attr,
                     OCIError *err);
    sword (*ParamGet)(const void *handle, ub4 handleType, OCIError *err, void **param, ub4 position);
    sword (*LobGetLength2)(OCISvcCtx *svc, OCIError *err, OCILobLocator *lob, ub8 *length);
    sword (*LobRead2)(OCISvcCtx *svc, OCIError *err, OCILobLocator *lob, ub8 *byteAmount,
                      ub8 *charAmount, ub8 offset, void *buf, ub8 bufLen, ub1 piece, void *ctx,
                      OCICallbackLobRead2 callback, ub2 charsetId, ub1 charsetForm);
    sword (*AttrSet)(void *handle, ub4 handleType, void *value, ub4 size, ub4 attr, OCIError *err);
    // Stops the call running on the service context; in a threaded environment another thread
    // may call it. The interrupted call fails with ORA-01013, and OCIReset then clears the
    // break on the connection.
    sword (*Break)(void *handle, OCIError *err);
    sword (*Reset)(void *handle, OCIError *err);
};

// One place to look for the client library, in the order tried.
struct SearchPlace {
    QString folder; // empty: the system's library search path
    QString origin; // why it is searched, for the error text
};

// Where the client library is looked for, always by an absolute path (a bare name would be
// looked for in the current folder too): the folder named by R20_OCI_LIB_DIR (when set), the
// folder of this module, the folders the system's loader searches (on Windows each absolute
// folder of PATH; elsewhere the absolute folders of LD_LIBRARY_PATH, then
// systemLibraryFolders()), then $ORACLE_HOME/lib (when set).
std::vector<SearchPlace> searchPlan();

// The folders of ld.so.conf (and the files it includes), then the loader's own, each once,
// those that exist.
QStringList systemLibraryFolders(const QString &ldSoConf);

// The absolute folders of a search list such as PATH, in order, each once; relative entries
// (which would mean the current folder) are left out.
QStringList absoluteFolders(const QString &list, QChar separator);

// The file names of the client library, most likely first.
std::vector<QString> libraryNames();

// Loads the library from the first place that has it and resolves every function of Api.
// Throws db::Error saying what was looked for, where, and why each found file failed.
// The library is never unloaded: the client keeps threads and state of its own.
Api loadFrom(const std::vector<SearchPlace> &plan);

// The process's client library, loaded on first use with searchPlan(). A failed load is
// not remembered, so installing the client and connecting again works without a restart.
const Api &api();

} // namespace db::oracle::oci
