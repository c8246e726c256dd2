// The one check for names spliced into statement text, with the rules of each kind of name
// the module writes: a column of a database folder, a table or column of a lookup, a name in
// the schema files.

#include "db/identifier.h"

#include <QString>

#include <gtest/gtest.h>

using db::isPlainName;
using db::NameRules;

namespace {

const NameRules kFolderColumn{.dollarAndHash = false};
const NameRules kLookupName{.maxParts = 3, .maxLength = 0, .leadingUnderscore = true};
const NameRules kSchemaFileName{};

struct Case {
    const char *name;
    bool folderColumn, lookupName, schemaFileName;
};

} // namespace

TEST(PlainName, EachKindOfNameKeepsItsOwnRules)
{
    const Case cases[] = {
        //  name                          folder lookup schema
        {"LOTE_ENTRADA", true, true, true},
        {"lote_entrada", true, true, true},
        {"ROLE2PASSWORD9", true, true, true},
        {"A", true, true, true},
        {"ab12", true, true, true},
        {"VALOR$", false, true, true},
        {"NUM#", false, true, true},
        {"_OCULTO", false, true, false},
        {"TULMO_VEN.PRODUTO", false, true, false},
        {"TULMO_PCP.PKG_PARAMETROS.X", false, true, false},
        {"A.B.C.D", false, false, false},
        {"1X", false, false, false},
        {"", false, false, false},
        {"A.", false, false, false},
        {".A", false, false, false},
        {"A..B", false, false, false},
        {"DESCRICAO FROM DUAL --", false, false, false},
        {"DESCRICAO,CODIGO", false, false, false},
        {"ID_FAMILIA) --", false, false, false},
        {"\"FAMILIA\"", false, false, false},
        {"AB-C", false, false, false},
        {"USER", true, true, true},
        {"table", true, true, true},
        {"Select", true, true, true},
        {"ÇÃO", false, false, false}, // ASCII letters only
        {"ABC\n", false, false, false},
        {"ABC\nDEF", false, false, false},
    };
    for (const Case &k : cases) {
        const QString name = QString::fromUtf8(k.name);
        EXPECT_EQ(isPlainName(name, kFolderColumn), k.folderColumn) << k.name;
        EXPECT_EQ(isPlainName(name, kLookupName), k.lookupName) << k.name;
        EXPECT_EQ(isPlainName(name, kSchemaFileName), k.schemaFileName) << k.name;
    }
}

TEST(PlainName, ThirtyCharactersAtMostUnlessTheRulesLiftTheLimit)
{
    const QString thirty = QStringLiteral("A").repeated(30);
    const QString thirtyOne = thirty + u'B';
    for (const NameRules &rules : {kFolderColumn, kSchemaFileName}) {
        EXPECT_TRUE(isPlainName(thirty, rules));
        EXPECT_FALSE(isPlainName(thirtyOne, rules));
    }
    EXPECT_TRUE(isPlainName(thirtyOne + u'.' + thirtyOne, kLookupName));
}
