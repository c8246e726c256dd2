// r20 demo-db create DIR [--size demo|bench|year] [--history-years N] [--seed N] [--date DATE]
//                        [--settings FILE]

#include "cli/commands.h"
#include "cli/report_options.h"

#include "data/role_password.h"
#include "embedded/database_creator.h"

#include <QStringList>

namespace cli {

namespace {

// Ten years of the bench plant are some 5 GB of schema files.
constexpr int kMaxHistoryYears = 10;

embedded::CreateOptions createOptions(const Arguments &args)
{
    embedded::CreateOptions options;
    const QString size = args.isSet(QStringLiteral("size")) ? args.value(QStringLiteral("size"))
                                                            : QStringLiteral("demo");
    if (!embedded::parseDataSize(size, &options.size))
        throw UsageError(Text::tr("--size must be demo, bench or year, not \"%1\"").arg(size));
    if (args.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = args.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            throw UsageError(Text::tr("--seed must be a whole number from 0 to 18446744073709551615"));
    }
    if (args.isSet(QStringLiteral("history-years"))) {
        bool ok = false;
        const int years = args.value(QStringLiteral("history-years")).toInt(&ok);
        if (!ok || years < 0 || years > kMaxHistoryYears)
            throw UsageError(
                Text::tr("--history-years must be a whole number from 0 to %1").arg(kMaxHistoryYears));
        options.historyDays = years * 365;
    }
    if (args.isSet(QStringLiteral("date")))
        options.baseDate = parseDate(QStringLiteral("date"), args.value(QStringLiteral("date")));
    return options;
}

QString companiesText(const QList<int> &companies)
{
    QStringList list;
    for (int c : companies)
        list << QString::number(c);
    return list.join(QStringLiteral(", "));
}

int runDemoDb(const Arguments &args, Io &io)
{
    const QStringList positional = args.positional();
    if (positional.value(0) != u"create")
        usage(positional.isEmpty() ? Text::tr("missing subcommand: create")
                                   : Text::tr("unknown subcommand; the only one is create"));
    if (positional.size() != 2)
        usage(positional.size() < 2 ? Text::tr("missing the folder DIR")
                                    : Text::tr("only one folder DIR may be given"));
    const embedded::CreateOptions options = createOptions(args);
    const QString settings = args.isSet(QStringLiteral("settings"))
                                 ? args.value(QStringLiteral("settings"))
                                 : data::settingsFilePath();
    if (settings.isEmpty())
        usage(Text::tr("--settings needs a file name"));
    // Refused before anything is created: a link, another user's file or a file that is not a
    // settings file (a PDF given by mistake) is never overwritten.
    data::checkSettingsFile(settings);

    const embedded::CreatedDatabase created = embedded::createDatabase(positional.at(1), options);
    io.out << Text::tr("Created the demo database in %1").arg(created.folder) << "\n";
    for (const auto &[table, rows] : created.rows)
        io.out << "  " << qSetFieldWidth(44) << Qt::left << table << qSetFieldWidth(0)
               << Text::tr("%1 rows").arg(rows) << "\n";
    for (std::size_t i = 0; i < embedded::demoUsers().size(); ++i) {
        const embedded::DemoUser &user = embedded::demoUsers()[i];
        io.out << Text::tr("Connection text for user %1 (companies %2): %3")
                      .arg(user.name, companiesText(user.companies),
                           created.connectionFiles.value(qsizetype(i)))
               << "\n";
    }
    try {
        data::storeRolePassword(settings, created.rolePassword);
    } catch (const errors::Error &e) {
        io.err << "r20 demo-db: "
               << Text::tr("the database was created, but its role password could not be "
                           "stored: %1")
                      .arg(e.message())
               << "\n"
               << Text::tr("Remove %1 and create it again with --settings FILE.").arg(created.folder)
               << "\n";
        return kFailed;
    }
    io.out << Text::tr("Role password of %1 stored in %2 (it replaces any stored before)")
                  .arg(embedded::kRoleName, settings)
           << "\n";
    if (!qEnvironmentVariableIsEmpty("R20_ROLE_PASSWORD"))
        io.out << Text::tr("Note: R20_ROLE_PASSWORD is set in this environment and takes "
                           "precedence over the stored role password.")
               << "\n";
    return kOk;
}

} // namespace

Command demoDbCommand()
{
    const auto option = [](const char *name, const QString &help, const QString &valueName) {
        return QCommandLineOption(QLatin1String(name), help, valueName);
    };
    return {
        QStringLiteral("demo-db"),
        Text::tr("Creates an embedded demo database and its connection texts."),
        Text::tr("create DIR"),
        {option("size",
                Text::tr("demo (a few thousand lots, the default), bench (300 orders in 30 days) or "
                         "year (3,650 orders in 365 days)."),
                Text::tr("SIZE")),
         option("history-years",
                Text::tr("Years of earlier production before those days, at the same rate."),
                Text::tr("N")),
         option("seed", Text::tr("Seed of the generated data."), Text::tr("N")),
         option("date", Text::tr("The last production day, YYYY-MM-DD or dd/mm/yyyy; default: today."),
                Text::tr("DATE")),
         option("settings", Text::tr("Settings file that receives the role password."),
                Text::tr("FILE"))},
        runDemoDb};
}

} // namespace cli
