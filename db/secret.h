#pragma once
// Passwords are overwritten once they have been used (best effort: a copy a library made, or
// one Qt shared before, is out of reach).

#include <QByteArray>
#include <QString>

namespace db {

// Overwrites the text in place, then empties it. A text shared with another QString is only
// let go here: its last holder overwrites it.
void wipe(QString &secret);
void wipe(QByteArray &secret);

} // namespace db
