#pragma once

namespace TrovaBinding {

// Teaches shiboken2's signature support what the module's signatures need,
// so that reading them (help(), a wrong call's error) warns of nothing: the
// default value QString("Corvex"), and the container annotations
// (typing.List[...] and the like), which its error handler tests with
// isinstance and reports with "FIXME Subscripted generics cannot be used
// with class and instance checks". Once per process, after PySide2 loaded.
void quietSignatureSupport();

} // namespace TrovaBinding
