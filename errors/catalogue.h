#pragma once
// The catalogue of the module's own texts: every message box, status text and error text a
// user of the module can see, by id, in one table (catalogue.cpp). Texts hold the placeholders
// %1, %2… for the details of the case (a file name, the database's code).
//
// Every id has a number, written beside it, that never changes and is never reused: an error
// box shows it as "R20-1007" (reference()), so a support ticket or a log line names its entry.
// The hundreds group the ids by area. A new id:
//   - goes at the end of its area's group, with the next free number of that area (gaps are
//     fine: a number removed with its id stays unused);
//   - a new area takes the next free hundred (1700, 1800, …);
//   - gets its text in catalogue.cpp. The build refuses an id without a text and two ids with
//     one number.
// The texts never carry the number themselves: several of them are the wording the plant
// knows, to the letter, and status lines are no errors.

#include <QList>
#include <QString>
#include <QStringList>

namespace errors {

enum class Message : int {
    // Message boxes of the report window and the search dialogs.
    ProductNotFound = 1001,
    InvalidDataType = 1002,
    ServerClockDiffers = 1003,
    ChooseActiveOrInactive = 1004,
    InvalidSearchOperator = 1005,
    InvalidNumber = 1006,
    InvalidInteger = 1007,
    InvalidPageNumber = 1008,
    UnknownError = 1009,
    DatabaseError = 1010,
    RoutineNotImplemented = 1011,
    // Status texts of the preview, its find bar and the request's progress.
    ReportHasNoPages = 1101,
    PageOfPages = 1102,
    TextNotFound = 1103,
    MatchOfMatches = 1104,
    GeneratingReport = 1105,
    Printing = 1106,
    SavingPdf = 1107,
    ExportingWorkbook = 1108,
    PdfSaved = 1109,
    WorkbookSaved = 1110,
    SelectingReportData = 1111,
    BuildingPages = 1112,
    // Files and the printer.
    CannotCreateFile = 1201,
    CannotWriteFile = 1202,
    CannotWriteFileBecause = 1203,
    WorkbookWrittenInPart = 1204,
    WorkbookNotCreated = 1205,
    CannotStartPrinting = 1206,
    CannotOpenLog = 1207,
    CannotWriteLog = 1208,
    InvalidLogName = 1209,
    WorkbookTextCut = 1210,
    WorkbookTooManyRows = 1211,
    WorkbookLibraryError = 1212,
    // Reports whose definition and data do not match.
    ReportFieldMissing = 1301,
    ReportElementMissing = 1302,
    ReportDatesMissing = 1303,
    StatementMissing = 1304,
    // Search statements the search dialogs cannot run.
    ConnectionNotOpen = 1401,
    SearchFieldNotFound = 1402,
    SearchFieldOutOfRange = 1403,
    SearchWithoutKeyColumn = 1404,
    SearchTooManyColumns = 1405,
    SearchMarkersLost = 1406,
    // The module towards its host and its settings.
    ModuleReleased = 1501,
    HostWithoutWidgets = 1502,
    UnexpectedModuleError = 1503,
    RolePasswordNotSet = 1504,
    RolePasswordMalformed = 1505,
    SettingsFileIsLink = 1506,
    SettingsFileNotSettings = 1507,
    SettingsFileOtherOwner = 1508,
    // Bounded and checked input: the session company, the connection text.
    CompanyNotWholeNumber = 1509,
    CompanyNotPermitted = 1510,
    ConnectionTextTooLong = 1511,
    ConnectionFileNotText = 1512,
    ConnectionFileWithoutServer = 1513,
    ConnectionFileCompanyNotNumber = 1514,
    // The database's failures as the error box says them, one text per kind of failure, and
    // the Oracle session's own failures.
    DatabaseUnreachable = 1601,
    DatabaseLoginRefused = 1602,
    DatabaseConstraint = 1603,
    DatabaseErrorWithoutCode = 1604,
    ErrorReference = 1605,
    OracleEnvironmentFailed = 1606,
    OracleErrorHandleFailed = 1607,
    OracleCallFailed = 1608,
    ConnectionWasLost = 1609,
    // 17xx: why a file or folder could not be written, from the system's error number.
    CannotCreateFolder = 1701,
    ReasonNameTooLong = 1702,
    ReasonAccessDenied = 1703,
    ReasonDiskFull = 1704,
    ReasonFileTooLarge = 1705,
    ReasonQuotaExceeded = 1706,
    ReasonFolderMissing = 1707,
    ReasonNotAFolder = 1708,
    ReasonIsAFolder = 1709,
    ReasonReadOnlyFileSystem = 1710,
    ReasonSystemError = 1711,
    // Files read: only regular files of a bounded size.
    FileNotRegular = 1712,
    FileTooLarge = 1713,
    CannotReadFile = 1714,
    // Why a file could not be written (17xx), continued.
    ReasonFolderReplaced = 1720,
    // Status texts of the preview while the pages are being laid out.
    PageWhilePagesArrive = 1113,
    WaitingForPage = 1114,
    WaitingForLastPage = 1115,
    // The database's failures (16xx), continued: a statement that did not answer in time.
    DatabaseCallTimedOut = 1610,
    // 18xx: files and folders that other users could change: links, owners, shared folders.
    ReasonFolderNotPrivate = 1801,
    FileIsLink = 1802,
    FileChangeableByOthers = 1803,
    FolderIsLink = 1804,
    FolderOtherOwner = 1805,
    SettingsFolderShared = 1806,
    ReasonTemporaryReplaced = 1807,
    ReasonFileMissing = 1808,
    // 19xx: the trace (rastreio): a start that names nothing, its findings, its summary.
    TraceNothingFound = 1901,
    TraceWeighingWithoutCarcass = 1902,
    TraceCarcassWithoutSlaughterLot = 1903,
    TraceBoxWithoutSalesOrder = 1904,
    TraceBoxWithoutDestination = 1905,
    TraceOrderWithoutCertificate = 1906,
    TraceInputWithoutSif = 1907,
    TraceMixedSlaughterSifs = 1908,
    TraceMixedProductionDays = 1909,
    TraceDone = 1910,
    TraceNumberInvalid = 1911,
    TraceTextMissing = 1912,
    // 20xx: the PDF as evidence: its request read back, the certificate that signs it.
    RequestFieldInvalid = 2001,
    CertificateNotPkcs12 = 2002,
    CertificateWrongPassword = 2003,
    CertificateExpired = 2004,
    CertificateNotYetValid = 2005,
    CertificateWithoutKey = 2006,
    SigningFailed = 2007,
    SignPasswordMissing = 2008,
    NotAReadablePdf = 2009,
};

// The range every number lies in.
inline constexpr int kFirstNumber = 1000;
inline constexpr int kLastNumber = 9999;

// The permanent number of the id, and the reference a user quotes: "R20-1007".
constexpr int number(Message id)
{
    return int(id);
}
QString reference(Message id);

// Every id of the catalogue, by number.
QList<Message> allMessages();

// The catalogue's text for the id, placeholders as written; empty for a number without an id.
QString pattern(Message id);

// The text with %1, %2… replaced by the arguments in one pass: an argument's own "%1" stays as
// it is. A placeholder without an argument stays as written.
QString text(Message id, const QStringList &arguments = {});

} // namespace errors
