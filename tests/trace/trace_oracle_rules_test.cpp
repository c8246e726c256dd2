// OracleRules over the trace's statements: CURSOR_SHARING=FORCE grouping, dates compared as days
// (oracle_rules.h), and one spelling of every bind across the trace's and the report's statements.

#include "reports/r20/request/queries.h"
#include "reports/trace/request/trace_queries.h"
#include "tests/r20_request/oracle_rules.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QSet<QString> dateColumns()
{
    const QString root = QStringLiteral(R20_SOURCE_DIR);
    QStringList ddl;
    for (const QString &name : QDir(root + "/embedded/schema").entryList({"*.sql"}))
        ddl << root + "/embedded/schema/" + name;
    ddl << root + "/embedded/oracle/session_objects.sql";
    return oraclerules::dateColumnsOf(ddl);
}

TEST(TraceOracleRules, EveryTraceStatementKeepsThem)
{
    const QSet<QString> dates = dateColumns();
    const QStringList names = trace::queries::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names)
        EXPECT_EQ(oraclerules::findings(trace::queries::statement(name), dates), QStringList())
            << name.toStdString();
}

TEST(TraceOracleRules, EveryBindNameIsSpeltOneWayWithTheReports)
{
    QStringList texts;
    for (const QString &name : trace::queries::names())
        texts << trace::queries::statement(name);
    for (const QString &file : QDir(QStringLiteral(":/r20/queries")).entryList({"*.sql"}))
        texts << r20::queries::statement(file.chopped(4));
    const QRegularExpression bind(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QMap<QString, QSet<QString>> spellings;
    for (const QString &sql : texts)
        for (const auto &m : bind.globalMatch(sql))
            spellings[m.captured(1).toUpper()].insert(m.captured(1));
    for (auto it = spellings.cbegin(); it != spellings.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1)
            << QStringList(it.value().begin(), it.value().end()).join(u' ').toStdString();
}

} // namespace
