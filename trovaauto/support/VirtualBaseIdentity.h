#pragma once

#include <sbkpython.h>

#include <bindingmanager.h>
#include <sbkconverter.h>

namespace TrovaBinding {

// Pedestrian items reach their interfaces through virtual bases, whose
// place inside an object depends on the object's most derived class: a host
// region and a Python subclass of the same type have them at different
// offsets. The binding's offset cache is kept per type and handed on to
// subclasses, so an object would be registered and released under another
// layout's addresses. These types register their objects only at the
// object's start (where the Qt item part lies); a pointer to one of the
// interfaces finds the object through the start of the complete object.

// An offset list without aliases, for setMultipleInheritanceFunction.
int *noAliasAddresses(const void *object);

// The Python object registered at the start of the complete object when it
// is one of the declared type, or else the declared type's own conversion.
template<typename Interface>
PyObject *completeObjectToPython(const void *cppIn, PyObject *(*declaredType)(const void *))
{
    if (cppIn) {
        const void *complete = dynamic_cast<const void *>(static_cast<const Interface *>(cppIn));
        SbkObject *known = Shiboken::BindingManager::instance().retrieveWrapper(complete);
        if (known && PyObject_TypeCheck(reinterpret_cast<PyObject *>(known), Shiboken::SbkType<Interface>())) {
            Py_INCREF(known);
            return reinterpret_cast<PyObject *>(known);
        }
    }
    return declaredType(cppIn);
}

} // namespace TrovaBinding
