#include "module/module_connection.h"

#include "data/global_library.h"

#include <stdexcept>

namespace r20module {

db::Connection &moduleConnection()
{
    if (!data::Global_Library)
        throw std::runtime_error("The R20 module has been released (LibExit)");
    return data::Global_Library->DBXConnection;
}

} // namespace r20module
