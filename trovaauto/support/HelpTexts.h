#pragma once

namespace TrovaBinding {

// Gives the types, methods, constructors and functions of the module the
// help texts that PySide2's own have: their signatures, one line each, as
// help() shows them. shiboken2 makes these texts for PySide2's modules only
// (from the same signature strings); the module's initialiser calls this
// with its name (the post-generation step, trovaauto/postgen.py, puts the
// call in). The texts are made when they are asked for.
void provideHelpTexts(const char *moduleName);

} // namespace TrovaBinding
