#pragma once
// Errors of the report engine: a definition that does not match its data, an output that
// cannot be written. Their texts come from the module's catalogue.

#include "errors/error.h"

namespace reporting {

class Error : public errors::Error {
public:
    explicit Error(errors::Message id, const QStringList &arguments = {})
        : errors::Error(errors::text(id, arguments))
    {
    }
};

} // namespace reporting
