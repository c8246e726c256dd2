#pragma once
// The catalogue of the module's own texts: every message box, status text and error text a
// user of the module can see, by id, in one table (catalogue.cpp). Texts hold the placeholders
// %1, %2… for the details of the case (a file name, the database's own message).

#include <QString>
#include <QStringList>

namespace errors {

enum class Message {
    // Message boxes of the report window and the search dialogs.
    ProductNotFound,
    InvalidDataType,
    ServerClockDiffers,
    ChooseActiveOrInactive,
    InvalidSearchOperator,
    InvalidNumber,
    InvalidInteger,
    InvalidPageNumber,
    UnknownError,
    DatabaseError,
    RoutineNotImplemented,
    // Status texts of the preview, its find bar and the request's progress.
    ReportHasNoPages,
    PageOfPages,
    TextNotFound,
    MatchOfMatches,
    GeneratingReport,
    Printing,
    SavingPdf,
    ExportingWorkbook,
    PdfSaved,
    WorkbookSaved,
    SelectingReportData,
    BuildingPages,
    // Files and the printer.
    CannotCreateFile,
    CannotWriteFile,
    CannotWriteFileBecause,
    WorkbookWrittenInPart,
    WorkbookNotCreated,
    CannotStartPrinting,
    CannotOpenLog,
    CannotWriteLog,
    InvalidLogName,
    // Reports whose definition and data do not match.
    ReportFieldMissing,
    ReportElementMissing,
    ReportDatesMissing,
    StatementMissing,
    // Search statements the search dialogs cannot run.
    ConnectionNotOpen,
    SearchFieldNotFound,
    SearchFieldOutOfRange,
    SearchWithoutKeyColumn,
    SearchTooManyColumns,
    SearchMarkersLost,
    // The module towards its host and its settings.
    ModuleReleased,
    HostWithoutWidgets,
    UnexpectedModuleError,
    RolePasswordNotSet,
    RolePasswordMalformed,
    // Bounded and checked input: the session company, the connection text, files read.
    CompanyNotWholeNumber,
    CompanyNotPermitted,
    ConnectionTextTooLong,
    FileNotRegular,
    FileTooLarge,
    CannotReadFile,

    Count   // not a message: the number of ids above
};

inline constexpr int kMessageCount = int(Message::Count);

// The catalogue's text for the id, placeholders as written.
QString pattern(Message id);

// The text with %1, %2… replaced by the arguments in one pass: an argument's own "%1" stays as
// it is. A placeholder without an argument stays as written.
QString text(Message id, const QStringList &arguments = {});

} // namespace errors
