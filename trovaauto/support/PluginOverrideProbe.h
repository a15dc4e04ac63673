#pragma once

namespace TrovaBinding {

// Tells the host which callbacks a plug-in object made in Python overrides
// (PluginOverrides): a method of its Python class or of the object itself,
// under the callback's name or its ref_ name.
void probePluginOverrides();

} // namespace TrovaBinding
