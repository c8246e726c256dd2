/*
 * Tests the shared and fresh values of Boolean_ and NULL_ and the base TZAbstractObject. They
 * check that valueOf and the TRUE_, FALSE_ and shared accessors hand back one shared object each,
 * and that equals compares identity except on the NULL_ side. They also check that Clone copies
 * Boolean_ but throws for the base and NULL_, and that the base toString prints the run-time class
 * name and the address.
 */
#include "json/ujson.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

using namespace ujson;

namespace {

// A pointer of 8 bytes prints as 16 hex digits, which is the count the pattern in
// expectNameAndAddress demands.
static_assert(sizeof(void *) == 8, "the expected texts below are those of a 64-bit build");

// `text` reads "<name> <address>": the object's address as 16 upper-case hex digits.
void expectNameAndAddress(const QString &text, const char *name, const void *object)
{
    // The pattern is compiled once and anchored at both ends, so any extra text fails the match.
    // Group 1 is the name and group 2 the address.
    static const QRegularExpression form(QStringLiteral("^(\\S+) <([0-9A-F]{16})>$"));
    const QRegularExpressionMatch m = form.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_EQ(m.captured(1), QLatin1String(name));
    bool ok = false;
    // toULongLong returns 0 when parsing fails, so ok is checked on its own; otherwise a failed
    // parse could pass for a null object.
    EXPECT_EQ(m.captured(2).toULongLong(&ok, 16), reinterpret_cast<quintptr>(object));
    EXPECT_TRUE(ok);
}

} // namespace

TEST(BooleanValue, ValueOfReturnsTheSharedValuesAndCreateANewOne)
{
    const Boolean_ *verdadeiro = Boolean_::valueOf(true);
    ASSERT_NE(verdadeiro, nullptr);
    EXPECT_EQ(Boolean_::valueOf(true), verdadeiro);
    EXPECT_EQ(verdadeiro, Boolean_::TRUE_());
    EXPECT_EQ(Boolean_::valueOf(false), Boolean_::FALSE_());
    EXPECT_NE(Boolean_::TRUE_(), Boolean_::FALSE_());
    EXPECT_EQ(Boolean_::TRUE_()->toString(), u"true");
    EXPECT_EQ(Boolean_::FALSE_()->toString(), u"false");

    // equals is identity: a fresh true is not the shared true.
    const Boolean_ novo(true);
    EXPECT_EQ(novo.toString(), u"true");
    EXPECT_FALSE(novo.equals(verdadeiro));
    EXPECT_FALSE(verdadeiro->equals(&novo));
    EXPECT_TRUE(verdadeiro->equals(verdadeiro));
    EXPECT_FALSE(verdadeiro->equals(nullptr));
}

TEST(BooleanValue, CloneGivesANewObjectWithTheSameValue)
{
    // Each shared value is paired with the text its clone must print.
    const std::pair<const Boolean_ *, const char16_t *> cases[] = {
        {Boolean_::TRUE_(), u"true"},
        {Boolean_::FALSE_(), u"false"},
    };
    for (const auto &[compartilhado, texto] : cases) {
        const std::unique_ptr<TZAbstractObject> copia = compartilhado->Clone();
        ASSERT_NE(dynamic_cast<const Boolean_ *>(copia.get()), nullptr);
        // The clone must be a new object, never either of the shared ones.
        EXPECT_NE(copia.get(), Boolean_::TRUE_());
        EXPECT_NE(copia.get(), Boolean_::FALSE_());
        EXPECT_EQ(copia->toString(), texto);
        // Equal text does not make them equal, since Boolean_::equals compares identity.
        EXPECT_FALSE(copia->equals(compartilhado));
    }
}

TEST(NullValue, EqualsNoneAndAnyNullButNoOtherValue)
{
    const NULL_ *nulo = NULL_::shared();
    ASSERT_NE(nulo, nullptr);
    EXPECT_EQ(NULL_::shared(), nulo);
    EXPECT_EQ(nulo->toString(), u"null");

    const NULL_ outro;
    const TZAbstractObject simples;
    // Unlike the base, NULL_ equals a null pointer and every other NULL_ instance.
    EXPECT_TRUE(nulo->equals(nullptr));
    EXPECT_TRUE(nulo->equals(&outro));
    EXPECT_TRUE(outro.equals(nulo));
    EXPECT_FALSE(nulo->equals(Boolean_::FALSE_()));
    EXPECT_FALSE(nulo->equals(Boolean_::TRUE_()));
    EXPECT_FALSE(nulo->equals(&simples));
    // The other way round only identity counts.
    EXPECT_FALSE(Boolean_::FALSE_()->equals(nulo));
    EXPECT_FALSE(simples.equals(nulo));
}

TEST(AbstractObject, CloneIsNotImplementedForTheBaseAndNull)
{
    const TZAbstractObject simples;
    const NULL_ nulo;
    // A braced list needs one element type, so both NULL_ pointers are cast to the base pointer
    // type.
    for (const TZAbstractObject *objeto : {&simples, static_cast<const TZAbstractObject *>(&nulo),
                                           static_cast<const TZAbstractObject *>(NULL_::shared())}) {
        try {
            objeto->Clone();
            // This line is reached only if Clone returned instead of throwing; the returned object
            // is discarded.
            ADD_FAILURE() << "Clone of " << objeto->ClassName().toStdString() << " returned";
        } catch (const NotImplmentedFeature &e) {
            EXPECT_EQ(e.message(), u"Rotina Não Implementada");
        }
    }
}

TEST(AbstractObject, ToStringGivesClassNameAndAddress)
{
    const TZAbstractObject simples;
    expectNameAndAddress(simples.toString(), "TZAbstractObject", &simples);

    // The base form names the run-time class.
    const Boolean_ falso(false);
    const NULL_ nulo;
    // The qualified call skips the override and prints the name the class reports, which is not
    // its C++ identifier.
    expectNameAndAddress(falso.TZAbstractObject::toString(), "_Boolean", &falso);
    expectNameAndAddress(nulo.TZAbstractObject::toString(), "NULL", &nulo);
}

TEST(AbstractObject, EqualsOnlyItselfAndInstanceOfAnyValue)
{
    const TZAbstractObject a;
    const TZAbstractObject b;
    EXPECT_TRUE(a.equals(&a));
    EXPECT_FALSE(a.equals(&b));
    EXPECT_FALSE(a.equals(nullptr));
    // instanceOf holds for any non-null argument, even an object that does not equal this one.
    EXPECT_TRUE(a.instanceOf(&b));
    EXPECT_TRUE(a.instanceOf(NULL_::shared()));
    EXPECT_FALSE(a.instanceOf(nullptr));
}
