#include "errors/catalogue.h"
#include "errors/error.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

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
    for (int i = 0; i < errors::kMessageCount; ++i) {
        SCOPED_TRACE(i);
        const Message id = Message(i);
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
        {Message::CannotCreateFile, {"/tmp/100%2.pdf", "disco %1 cheio"},
         "Não foi possível criar o arquivo /tmp/100%2.pdf: disco %1 cheio"},
        {Message::DatabaseError, {"ORA-01756: quoted string not properly terminated %1"},
         "Erro no banco de dados: ORA-01756: quoted string not properly terminated %1"},
        {Message::PageOfPages, {"3", "12"}, "Página 3 de 12"},
        // A placeholder without an argument stays as written; a text without any keeps its letters.
        {Message::PageOfPages, {"3"}, "Página 3 de %2"},
        {Message::ProductNotFound, {"ignored"}, "ATENÇÃO! Produto não localizado. Por favor verifique."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errors::text(c.id, c.arguments), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(ModuleErrorTest, CarriesItsIdAndTheFilledTextAsUtf8)
{
    const errors::ModuleError error(Message::InvalidInteger, {QStringLiteral("12x")});
    EXPECT_EQ(error.id(), Message::InvalidInteger);
    EXPECT_EQ(error.message(), QStringLiteral("'12x' não é um número inteiro válido."));
    EXPECT_STREQ(error.what(), "'12x' não é um número inteiro válido.");
    const errors::Error &base = error;   // caught as the module's error, and as any std error
    const std::exception &any = error;
    EXPECT_EQ(base.message(), error.message());
    EXPECT_STREQ(any.what(), error.what());
}
