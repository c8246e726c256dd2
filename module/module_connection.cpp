#include "module/module_connection.h"

#include "data/global_library.h"
#include "errors/error.h"

namespace r20module {

db::Connection &moduleConnection()
{
    if (!data::Global_Library)
        throw errors::ModuleError(errors::Message::ModuleReleased);
    return data::Global_Library->DBXConnection;
}

} // namespace r20module
