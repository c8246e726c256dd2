#pragma once
// uJSON: the base of the JSON value model - an abstract value, the boolean and
// null values, and the error raised by operations a value class lacks.
// The shared false, true and null values are built when the library loads and
// freed when it unloads (json_load.cpp); callers never free them.

#include "errors/error.h"

#include <QString>

#include <memory>

namespace ujson {

// Raised by value operations a class does not implement.
class NotImplmentedFeature : public errors::ModuleError {
public:
    NotImplmentedFeature();
};

// Values have identity: they are handled by pointer and never copied.
class TZAbstractObject {
public:
    TZAbstractObject() = default;
    TZAbstractObject(const TZAbstractObject &) = delete;
    TZAbstractObject &operator=(const TZAbstractObject &) = delete;
    virtual ~TZAbstractObject() = default;

    // True when value is this very object (none is never equal).
    virtual bool equals(const TZAbstractObject *value) const;
    // A new object owned by the caller; raises NotImplmentedFeature here.
    virtual std::unique_ptr<TZAbstractObject> Clone() const;
    // "<class name> <address in hex>".
    virtual QString toString() const;

    // True when value is not none.
    bool instanceOf(const TZAbstractObject *value) const;
    // The run-time class name, as toString shows it.
    virtual QString ClassName() const;
};

// The system names the boolean class _Boolean and its shared values _TRUE and _FALSE. A
// leading underscore followed by a capital is reserved to the C++ implementation, so here the
// underscore goes at the end (Boolean_, TRUE_, FALSE_, as with NULL_ below); ClassName() still
// answers "_Boolean".
class Boolean_ : public TZAbstractObject {
public:
    explicit Boolean_(bool b) : fvalue(b) {}

    std::unique_ptr<TZAbstractObject> Clone() const override;
    QString toString() const override; // "true" / "false"
    QString ClassName() const override;

    static const Boolean_ *TRUE_();
    static const Boolean_ *FALSE_();
    static const Boolean_ *valueOf(bool b);

private:
    bool fvalue;
};

// The JSON null value. Spelt NULL_ because NULL is the C null-pointer macro;
// ClassName() still answers "NULL".
class NULL_ : public TZAbstractObject {
public:
    // True for none and for any NULL_ object.
    bool equals(const TZAbstractObject *value) const override;
    QString toString() const override; // "null"
    QString ClassName() const override;

    static const NULL_ *shared(); // the module's one null value
};

} // namespace ujson
