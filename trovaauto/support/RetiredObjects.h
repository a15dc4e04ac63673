#pragma once

namespace TrovaBinding {

// Objects that the host frees while Python may still hold them (the objects
// of a vehicle that left the network): the host names them before it frees
// them (InterfaceObjectRetirement in the interface library), and their
// Python objects then raise the deleted-object error on every use, as
// objects deleted through the binding do; a new host object at the same
// address gets a Python object of its own. Only objects the host made and
// Python does not own are touched.
//
// Called by every module's initialiser (the post-generation step,
// trovaauto/postgen.py, puts the call in); listens until the interpreter
// exits.
void watchRetiredObjects();

} // namespace TrovaBinding
