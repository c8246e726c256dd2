#pragma once
// Without a user session there is no XDG_RUNTIME_DIR, and Qt says so on every start before it
// falls back to a private folder of its own. Call this before making a QApplication: it sets
// that folder up as Qt would, quietly. Nothing changes when the variable is set, and nothing
// when the folder's name is taken by a link or by another user's folder: Qt then says so.

namespace forms {

void provideRuntimeDir();

} // namespace forms
