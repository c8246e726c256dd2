#include "json/ujson.h"

#include <gtest/gtest.h>

using namespace ujson;

namespace {

QString addressOf(const void *p)
{
    return QString::asprintf("%0*llX", int(2 * sizeof(void *)),
                             static_cast<unsigned long long>(reinterpret_cast<quintptr>(p)));
}

} // namespace

TEST(BooleanValue, ValueOfReturnsTheSharedValuesAndCreateANewOne)
{
    const _Boolean *verdadeiro = _Boolean::valueOf(true);
    ASSERT_NE(verdadeiro, nullptr);
    EXPECT_EQ(_Boolean::valueOf(true), verdadeiro);
    EXPECT_EQ(verdadeiro, _Boolean::_TRUE());
    EXPECT_EQ(_Boolean::valueOf(false), _Boolean::_FALSE());
    EXPECT_NE(_Boolean::_TRUE(), _Boolean::_FALSE());
    EXPECT_EQ(_Boolean::_TRUE()->toString(), u"true");
    EXPECT_EQ(_Boolean::_FALSE()->toString(), u"false");

    // equals is identity: a fresh true is not the shared true.
    const _Boolean novo(true);
    EXPECT_EQ(novo.toString(), u"true");
    EXPECT_FALSE(novo.equals(verdadeiro));
    EXPECT_FALSE(verdadeiro->equals(&novo));
    EXPECT_TRUE(verdadeiro->equals(verdadeiro));
    EXPECT_FALSE(verdadeiro->equals(nullptr));
}

TEST(BooleanValue, CloneGivesANewObjectWithTheSameValue)
{
    for (const _Boolean *compartilhado : {_Boolean::_TRUE(), _Boolean::_FALSE()}) {
        const std::unique_ptr<TZAbstractObject> copia = compartilhado->Clone();
        ASSERT_NE(dynamic_cast<const _Boolean *>(copia.get()), nullptr);
        EXPECT_NE(copia.get(), _Boolean::_TRUE());
        EXPECT_NE(copia.get(), _Boolean::_FALSE());
        EXPECT_EQ(copia->toString(), compartilhado->toString());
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
    EXPECT_TRUE(nulo->equals(nullptr));
    EXPECT_TRUE(nulo->equals(&outro));
    EXPECT_TRUE(outro.equals(nulo));
    EXPECT_FALSE(nulo->equals(_Boolean::_FALSE()));
    EXPECT_FALSE(nulo->equals(_Boolean::_TRUE()));
    EXPECT_FALSE(nulo->equals(&simples));
    // The other way round only identity counts.
    EXPECT_FALSE(_Boolean::_FALSE()->equals(nulo));
    EXPECT_FALSE(simples.equals(nulo));
}

TEST(AbstractObject, CloneIsNotImplementedForTheBaseAndNull)
{
    const TZAbstractObject simples;
    const NULL_ nulo;
    for (const TZAbstractObject *objeto : {&simples, static_cast<const TZAbstractObject *>(&nulo),
                                           static_cast<const TZAbstractObject *>(NULL_::shared())}) {
        try {
            objeto->Clone();
            ADD_FAILURE() << "Clone of " << objeto->ClassName().toStdString() << " returned";
        } catch (const NotImplmentedFeature &e) {
            EXPECT_EQ(e.message(), u"Rotina Não Implementada");
        }
    }
}

TEST(AbstractObject, ToStringGivesClassNameAndAddress)
{
    const TZAbstractObject simples;
    EXPECT_EQ(simples.toString(), "TZAbstractObject <" + addressOf(&simples) + ">");
    EXPECT_EQ(addressOf(&simples).size(), int(2 * sizeof(void *)));

    // The base form names the run-time class.
    const _Boolean falso(false);
    const NULL_ nulo;
    EXPECT_EQ(falso.TZAbstractObject::toString(), "_Boolean <" + addressOf(&falso) + ">");
    EXPECT_EQ(nulo.TZAbstractObject::toString(), "NULL <" + addressOf(&nulo) + ">");
}

TEST(AbstractObject, EqualsOnlyItselfAndInstanceOfAnyValue)
{
    const TZAbstractObject a;
    const TZAbstractObject b;
    EXPECT_TRUE(a.equals(&a));
    EXPECT_FALSE(a.equals(&b));
    EXPECT_FALSE(a.equals(nullptr));
    EXPECT_TRUE(a.instanceOf(&b));
    EXPECT_TRUE(a.instanceOf(NULL_::shared()));
    EXPECT_FALSE(a.instanceOf(nullptr));
}
