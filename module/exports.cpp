// The four exports. Errors travel back to the host as exceptions derived from
// std::exception; nothing is caught and swallowed here.

#include "module/exports.h"

#include "data/shared_queries.h"
#include "errors/error.h"
#include "module/connection_text.h"
#include "module/module_application.h"
#include "module/module_connection.h"
#include "module/show_routine.h"
#include "reports/r20/window/report_window.h"

#include <stdexcept>

using namespace r20module;

namespace {

// Hosts rely on every error being a std::exception; anything else is wrapped in one.
template <class F>
void guarded(F &&body)
{
    try {
        body();
    } catch (const std::exception &) {
        throw;
    } catch (...) {
        throw errors::ModuleError(errors::Message::UnexpectedModuleError);
    }
}

} // namespace

extern "C" {

R20_EXPORT void R20_CALL DBSyncXE(std::int32_t, std::int32_t, const char *parametros)
{
    guarded([&] {
        ModuleApplication::instance().ensureGui();
        const ConnectionText text = ConnectionText::fromHost(parametros);
        db::Connection &connection = moduleConnection();
        text.applyTo(connection);
        connection.open();
    });
}

R20_EXPORT void R20_CALL SetEmpresa(double empresa)
{
    guarded([&] { data::setSessionCompany(moduleConnection(), empresa); });
}

R20_EXPORT void R20_CALL Ex_F_RRastreabilidadeSinteseDesossaV6(std::int32_t, std::uint8_t modal)
{
    guarded([&] { MostraFormulario(ModuleApplication::instance().createReportWindow(), modal != 0); });
}

R20_EXPORT void R20_CALL LibExit()
{
    guarded([] { ModuleApplication::instance().libExit(); });
}

} // extern "C"
