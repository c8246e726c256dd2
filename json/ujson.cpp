#include "json/ujson.h"

namespace ujson {

NotImplmentedFeature::NotImplmentedFeature()
    : errors::ModuleError(errors::Message::RoutineNotImplemented)
{
}

bool TZAbstractObject::equals(const TZAbstractObject *value) const
{
    return value == this;
}

std::unique_ptr<TZAbstractObject> TZAbstractObject::Clone() const
{
    throw NotImplmentedFeature();
}

QString TZAbstractObject::toString() const
{
    // "%s <%p>": the address as upper-case hex digits filling the pointer's width.
    const auto address = reinterpret_cast<quintptr>(this);
    const QString hex = QString::number(address, 16).toUpper();
    return QStringLiteral("%1 <%2>").arg(ClassName(),
                                         hex.rightJustified(int(2 * sizeof(void *)), u'0'));
}

bool TZAbstractObject::instanceOf(const TZAbstractObject *value) const
{
    return value != nullptr;
}

QString TZAbstractObject::ClassName() const
{
    return QStringLiteral("TZAbstractObject");
}

std::unique_ptr<TZAbstractObject> Boolean_::Clone() const
{
    return std::make_unique<Boolean_>(fvalue);
}

QString Boolean_::toString() const
{
    return fvalue ? QStringLiteral("true") : QStringLiteral("false");
}

QString Boolean_::ClassName() const
{
    return QStringLiteral("_Boolean");
}

const Boolean_ *Boolean_::valueOf(bool b)
{
    return b ? TRUE_() : FALSE_();
}

bool NULL_::equals(const TZAbstractObject *value) const
{
    return value == nullptr || dynamic_cast<const NULL_ *>(value) != nullptr;
}

QString NULL_::toString() const
{
    return QStringLiteral("null");
}

QString NULL_::ClassName() const
{
    return QStringLiteral("NULL");
}

} // namespace ujson
