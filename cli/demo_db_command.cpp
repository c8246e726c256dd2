// r20 demo-db create DIR [--size demo|bench] [--seed N] [--date YYYY-MM-DD] [--settings FILE]

#include "cli/commands.h"

#include "data/role_password.h"
#include "embedded/database_creator.h"

#include <QStringList>

namespace cli {

namespace {

embedded::CreateOptions createOptions(const ParsedArgs &args)
{
    embedded::CreateOptions options;
    const QString size = args.option(QStringLiteral("size"), QStringLiteral("demo"));
    if (!embedded::parseDataSize(size, &options.size))
        throw UsageError(QStringLiteral("--size must be demo or bench, not \"%1\"")
                             .arg(size).toStdString());
    if (args.options.count(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = args.option(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            throw UsageError("--seed must be a whole number from 0 to 18446744073709551615");
    }
    if (args.options.count(QStringLiteral("date"))) {
        options.baseDate = QDate::fromString(args.option(QStringLiteral("date")), Qt::ISODate);
        if (!options.baseDate.isValid())
            throw UsageError("--date must be a date written YYYY-MM-DD");
    }
    return options;
}

QString companiesText(const QList<int> &companies)
{
    QStringList list;
    for (int c : companies)
        list << QString::number(c);
    return list.join(QStringLiteral(", "));
}

} // namespace

int runDemoDb(const QStringList &args, Io &io)
{
    if (args.isEmpty() || args.first() != QLatin1String("create"))
        throw UsageError(args.isEmpty() ? "missing subcommand: create"
                                        : "unknown subcommand; the only one is create");
    const ParsedArgs parsed = parseArgs(
        args.mid(1), {QStringLiteral("size"), QStringLiteral("seed"), QStringLiteral("date"),
                      QStringLiteral("settings")});
    if (parsed.positional.size() != 1)
        throw UsageError(parsed.positional.isEmpty() ? "missing the folder DIR"
                                                     : "only one folder DIR may be given");
    const embedded::CreateOptions options = createOptions(parsed);
    const QString settings = parsed.option(QStringLiteral("settings"), data::settingsFilePath());
    if (settings.isEmpty())
        throw UsageError("--settings needs a file name");

    const embedded::CreatedDatabase created = embedded::createDatabase(parsed.positional.first(),
                                                                       options);
    io.out << "Created the demo database in " << created.folder << "\n";
    for (const auto &[table, rows] : created.rows)
        io.out << "  " << qSetFieldWidth(44) << Qt::left << table << qSetFieldWidth(0)
               << rows << " rows\n";
    for (std::size_t i = 0; i < embedded::demoUsers().size(); ++i) {
        const embedded::DemoUser &user = embedded::demoUsers()[i];
        io.out << "Connection text for user " << user.name << " (companies "
               << companiesText(user.companies) << "): " << created.connectionFiles.value(qsizetype(i))
               << "\n";
    }
    try {
        data::storeRolePassword(settings, created.rolePassword);
    } catch (const std::exception &e) {
        io.err << "r20 demo-db: the database was created, but its role password could not be "
                  "stored: " << e.what() << "\nRemove " << created.folder
               << " and create it again with --settings FILE.\n";
        return kFailed;
    }
    io.out << "Role password of " << embedded::kRoleName << " stored in " << settings
           << " (it replaces any stored before)\n";
    if (!qEnvironmentVariableIsEmpty("R20_ROLE_PASSWORD"))
        io.out << "Note: R20_ROLE_PASSWORD is set in this environment and takes precedence "
                  "over the stored role password.\n";
    return kOk;
}

} // namespace cli
