#include "module/show_routine.h"

#include "data/shared_queries.h"
#include "errors/catalogue.h"
#include "module/headless.h"
#include "forms/messages.h"
#include "module/module_application.h"
#include "module/module_connection.h"

#include <QDialog>

#include <cmath>
#include <cstdlib>

namespace r20module {

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kTolerance = kSecondsPerDay / 8; // 0.125 day

long long wholeSeconds(const db::DateTime &t)
{
    return std::llround(t.days * double(kSecondsPerDay));
}

// Frees a modal window when the show routine leaves, also on error.
struct FreeOnExit {
    QDialog *form;
    ~FreeOnExit() { ModuleApplication::instance().freeWindow(form); }
};

} // namespace

bool clockDiffersTooMuch(const db::DateTime &server, const db::DateTime &local)
{
    return std::llabs(wholeSeconds(server) - wholeSeconds(local)) > kTolerance;
}

db::DateTime localClockInSeconds()
{
    QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    now.setTime(QTime(t.hour(), t.minute(), t.second()));
    return db::DateTime::fromQDateTime(now);
}

void MostraFormulario(QDialog *form, bool modal)
{
    armAutoClose(form);
    if (!modal) {
        form->show();
        return;
    }
    FreeOnExit freeing{form};
    const db::DateTime server = data::DataHoraServidor(moduleConnection());
    if (clockDiffersTooMuch(server, localClockInSeconds())) {
        forms::showWarning(errors::text(errors::Message::ServerClockDiffers));
        return;
    }
    form->exec();
}

} // namespace r20module
