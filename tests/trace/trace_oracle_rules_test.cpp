// OracleRules over the trace's statements: CURSOR_SHARING=FORCE grouping, dates compared as days
// (oracle_rules.h), and one spelling of every bind across the trace's and the report's statements.

#include "reports/r20/request/queries.h"
#include "reports/trace/request/trace_queries.h"
#include "tests/r20_request/oracle_rules.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(TraceOracleRules, EveryTraceStatementKeepsThem)
{
    const QSet<QString> dates = oraclerules::schemaDateColumns();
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
    const QMap<QString, QSet<QString>> spellings = oraclerules::bindSpellings(texts);
    for (auto it = spellings.cbegin(); it != spellings.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1)
            << QStringList(it.value().begin(), it.value().end()).join(u' ').toStdString();
}

} // namespace
