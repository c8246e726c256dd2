#include "errors/catalogue.h"
#include "errors/error.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using errors::Message;

namespace {

// The placeholder numbers a text holds, as written.
std::set<int> placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    std::set<int> numbers;
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
        numbers.insert(m.captured(1).toInt());
    return numbers;
}

} // namespace

// Every id has a text; its placeholders run from %1 without a gap, and given as many
// arguments the text keeps none of them and shows every argument.
TEST(Catalogue, EveryIdHasATextWhosePlaceholdersAreAllFilled)
{
    ASSERT_GE(errors::allMessages().size(), 50);
    for (const Message id : errors::allMessages()) {
        SCOPED_TRACE(errors::number(id));
        const QString pattern = errors::pattern(id);
        EXPECT_FALSE(pattern.trimmed().isEmpty());
        const std::set<int> numbers = placeholders(pattern);
        QStringList arguments;
        for (int n = 1; n <= int(numbers.size()); ++n) {
            EXPECT_TRUE(numbers.count(n)) << pattern.toStdString() << " lacks %" << n;
            arguments << QStringLiteral("«argument %1»").arg(n);
        }
        const QString text = errors::text(id, arguments);
        EXPECT_TRUE(placeholders(text).empty()) << text.toStdString();
        for (const QString &argument : arguments)
            EXPECT_TRUE(text.contains(argument)) << text.toStdString();
    }
}

TEST(Catalogue, ArgumentsGoInAsTheyAreInOnePass)
{
    struct Case {
        Message id;
        QStringList arguments;
        const char *expected;
    };
    const Case cases[] = {
        // A file name or a database message that holds "%1" or "%2" is not read as a placeholder.
        {Message::CannotCreateFile,
         {"/tmp/100%2.pdf", "disco %1 cheio"},
         "Não foi possível criar o arquivo /tmp/100%2.pdf: disco %1 cheio"},
        {Message::DatabaseError,
         {"ORA-01756: quoted string not properly terminated %1"},
         "Erro no banco de dados: ORA-01756: quoted string not properly terminated %1"},
        {Message::PageOfPages, {"3", "12"}, "Página 3 de 12"},
        // A placeholder without an argument stays as written; a text without any keeps its letters.
        {Message::PageOfPages, {"3"}, "Página 3 de %2"},
        {Message::ProductNotFound,
         {"ignored"},
         "ATENÇÃO! Produto não localizado. Por favor verifique."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errors::text(c.id, c.arguments), QString::fromUtf8(c.expected)) << c.expected;
}

// The numbers are what support tickets and logs quote: they must never move. A few pinned here
// catch a renumbering; the compiler already refuses an id without a text or a number twice.
TEST(Catalogue, NumbersArePermanentAndOnlyIdsHaveTexts)
{
    EXPECT_EQ(errors::reference(Message::ProductNotFound), "R20-1001");
    EXPECT_EQ(errors::reference(Message::InvalidInteger), "R20-1007");
    EXPECT_EQ(errors::reference(Message::ReportHasNoPages), "R20-1101");
    EXPECT_EQ(errors::reference(Message::CannotCreateFile), "R20-1201");
    EXPECT_EQ(errors::reference(Message::ModuleReleased), "R20-1501");
    EXPECT_EQ(errors::reference(Message::DatabaseUnreachable), "R20-1601");
    for (const int free : {errors::kFirstNumber, 1100, 1599, errors::kLastNumber})
        EXPECT_TRUE(errors::pattern(Message(free)).isEmpty()) << free;
    const QList<Message> ids = errors::allMessages();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_TRUE(ids.contains(Message::ProductNotFound));
}

TEST(ModuleErrorTest, CarriesItsIdAndTheFilledTextAsUtf8)
{
    const errors::ModuleError error(Message::InvalidInteger, {QStringLiteral("12x")});
    EXPECT_EQ(error.id(), Message::InvalidInteger);
    EXPECT_EQ(error.reference(), "R20-1007");
    EXPECT_EQ(error.message(), QStringLiteral("'12x' não é um número inteiro válido."));
    EXPECT_STREQ(error.what(), "'12x' não é um número inteiro válido.");
    const errors::Error &base = error; // caught as the module's error, and as any std error
    const std::exception &any = error;
    EXPECT_EQ(base.message(), error.message());
    EXPECT_STREQ(any.what(), error.what());
}
