#pragma once

#include <sbkpython.h>

#include <basewrapper.h>

namespace TrovaBinding {

// The Python objects that the simulation's callbacks get, made once rather
// than per call (the post-generation step, trovaauto/postgen.py, routes the
// arguments of CustomerSimulator's and PyCustomerSimulator's overrides
// here).
//
// The callbacks run on the simulation's thread while the program's thread
// runs Qt's event loop without the interpreter lock, and PySide2's own
// QObject wrappers (a Python-made QTimer, QEventLoop or QApplication) look
// their Python objects up in shiboken's table of wrappers there, without the
// lock. Every Python object made or freed on the simulation's thread
// changes that table: a wrapper made and freed per call (a vehicle, a road,
// a holder) changed it thousands of times a second, and the lookup on the
// program's thread then read a table being rebuilt and crashed. Made once,
// a callback's arguments leave the table alone (and cost no allocation).

// A host object handed to a callback: its Python object lives on until the
// host retires the object (InterfaceObjectRetirement), so the next callback
// finds it. `object` is a new reference, which the result passes on.
PyObject *retainedHostObject(PyObject *object);
// The same for each host object of a list of them.
PyObject *retainedHostObjects(PyObject *list);
// Lets go of the host object's Python object that the callbacks kept.
void releaseRetainedHostObject(SbkObject *wrapper);

// A holder lent to a callback: a Python holder of a pool, given the host's
// value, which HolderLoan writes back and invalidates as the callback ends.
// A new reference.
PyObject *lendHolder(SbkObjectType *type, const void *value, void (*copy)(void *to, const void *from));

template<class Holder>
PyObject *lendHolder(SbkObjectType *type, Holder &holder)
{
    return lendHolder(type, &holder, [](void *to, const void *from) {
        static_cast<Holder *>(to)->value = static_cast<const Holder *>(from)->value;
    });
}

class HolderLoanBase
{
public:
    HolderLoanBase(PyObject *arguments, Py_ssize_t index);
    HolderLoanBase(const HolderLoanBase &) = delete;
    HolderLoanBase &operator=(const HolderLoanBase &) = delete;

protected:
    // The pool's holder; null when the callback's arguments were not made.
    void *lent() const;
    // Invalidates the Python holder and gives it back to the pool.
    void giveBack();

private:
    PyObject *mPython;
};

template<class Holder>
class HolderLoan : public HolderLoanBase
{
public:
    HolderLoan(PyObject *arguments, Py_ssize_t index, Holder &host)
        : HolderLoanBase(arguments, index)
        , mHost(host)
    {
    }
    ~HolderLoan()
    {
        if (auto *holder = static_cast<Holder *>(lent()))
            mHost.value = holder->value;
        giveBack();
    }

private:
    Holder &mHost;
};

} // namespace TrovaBinding
