#include "errors/error.h"

namespace errors {

ModuleError::ModuleError(Message id, const QStringList &arguments) : Error(text(id, arguments)), id_(id)
{
}

} // namespace errors
