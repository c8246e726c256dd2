// The module's load-time set-up and its unload. This file is linked after every other part of
// the library, so its object is built after all other static objects (among them the JSON
// ones) and destroyed before them.

#include "module/module_application.h"

namespace {
r20module::ModuleApplication application;
}
