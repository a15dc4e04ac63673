#pragma once

namespace TrovaBinding {

// What the destructor of an object a script made does to its Python object
// (the post-generation step, trovaauto/postgen.py, has every generated
// wrapper's destructor call it): finds it in shiboken's table of wrappers
// and marks it deleted, holding the interpreter lock for both.
//
// The host frees such objects on threads of its own without the lock (a
// script's region that is the child of a host item goes with the item),
// while other threads make and free Python objects under it, which changes
// that table. The generated destructor read the table before it took the
// lock: read while it changed, it crashed now and then or missed the
// object, whose Python object then reached freed memory.
void destroyPythonObjectOf(void *object);

} // namespace TrovaBinding
