#pragma once

#include <sbkpython.h>

// Explicit deletion of wrapped objects (shiboken2.delete), which deletes the
// native object whatever it is: a view on a record's field is memory inside
// the record, and an object deleted before has nothing left to delete; both
// ended the process. It also destroyed the application now and then in
// place of the object it was given.
namespace TrovaBinding {

// Puts a guard in front of shiboken2.delete (once per process): it refuses a
// view with TypeError and an object already deleted (or never initialised)
// with RuntimeError, and deletes everything else, the application only when
// given the application. Leaves a Python error pending if shiboken2 cannot
// be reached.
void guardObjectDeletion();

} // namespace TrovaBinding
