#pragma once
// The show routine: a modal report window is shown only when the computer's clock lies
// within 3 hours (0.125 day, both ends included) of the database server's; it is freed once
// it closes. A non-modal window is shown at once, with no clock check, and lives until unload
// (closing only hides it).

#include "db/datetime.h"

#include <QString>

class QDialog;

namespace r20module {

// The server clock has whole seconds, so both readings are compared in whole seconds.
bool clockDiffersTooMuch(const db::DateTime &server, const db::DateTime &local);

// The computer's date and time, cut to whole seconds.
db::DateTime localClockInSeconds();

void MostraFormulario(QDialog *form, bool modal);

} // namespace r20module
