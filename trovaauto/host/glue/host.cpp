// @snippet keep-loaded-plugin
if (%0)
    TrovaBinding::keepArgument(%PYSELF, "loadPluginFromMem", %PYARG_1);
// @snippet keep-loaded-plugin

// @snippet release-loaded-plugins
TrovaBinding::releaseArgumentsNamed(%PYSELF, "loadPluginFromMem");
// @snippet release-loaded-plugins
