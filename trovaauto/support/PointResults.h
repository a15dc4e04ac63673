#pragma once

#include <QPointF>

#include <basewrapper.h>
#include <sbkpython.h>

namespace TrovaBinding {

// A point that a frequent read answers (a vehicle's position, read for
// every vehicle in every step): a new Python QPointF holding the value, as
// the generated copy makes, but taken, where it can be, from the points it
// answered before that nobody holds any more. Making and freeing a Python
// QPointF cost three times the read of a number; handing one out again
// costs about what a number does. A point that Python still reaches (held,
// weakly referenced, given attributes, deleted) is never handed out again.
// A new reference; `type` is PySide2's QPointF.
PyObject *pointToPython(SbkObjectType *type, const QPointF &point);

} // namespace TrovaBinding
