#pragma once

namespace TrovaBinding {

// Has every event for a Python-made QObject (a QTimer, QEventLoop or widget
// of the program) delivered holding the interpreter lock.
//
// PySide2's wrappers of such objects look their Python object up in
// shiboken's table of wrappers in metaObject(), without the lock, and Qt asks
// for the meta-object of an event's receiver on the way to it (the gesture
// filter's qobject_cast). A plug-in's callbacks make and drop Python objects
// on the run's thread meanwhile, under the lock, which changes that table:
// read while it changed, the window's thread crashed now and then. An
// event that arrives on a thread without the lock is delivered with it; one
// that arrives holding it (from Python, or within such a delivery) goes its
// usual way.
void lockEventDeliveryToPythonObjects();

} // namespace TrovaBinding
