#include "WrapperDestruction.h"

#include "HostThreadGil.h"

#include <basewrapper.h>
#include <bindingmanager.h>

namespace {

void destroy(void *object)
{
    SbkObject *wrapper = Shiboken::BindingManager::instance().retrieveWrapper(object);
    Shiboken::Object::destroy(wrapper, object);
}

} // namespace

namespace TrovaBinding {

void destroyPythonObjectOf(void *object)
{
    // Without an interpreter there is no lock; while it ends, only the
    // thread that ends it may take the lock.
    if (!Py_IsInitialized() || (_Py_IsFinalizing() && !PyGILState_Check())) {
        destroy(object);
        return;
    }
    const HostThreadGil gil;
    destroy(object);
}

} // namespace TrovaBinding
