#pragma once

#include <sbkpython.h>

// Explicit deletion of wrapped objects (shiboken2.delete), which deletes the
// native object whatever it is: a view on a record's field is memory inside
// the record, an object deleted before has nothing left to delete, and an
// object the host handed out stays in the host's hands; each ended the
// process. It also destroyed the application now and then in
// place of the object it was given.
namespace TrovaBinding {

// Puts a guard in front of shiboken2.delete (once per process): it refuses a
// view, and an object of `module` that the host made and handed out, with
// TypeError, an object already deleted (or never initialised) with
// RuntimeError, and deletes everything else, the application only when
// given the application. Each binding module calls it with its name. Leaves
// a Python error pending if shiboken2 cannot be reached.
void guardObjectDeletion(const char *module);

} // namespace TrovaBinding
