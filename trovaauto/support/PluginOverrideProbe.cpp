#include "PluginOverrideProbe.h"

#include "HostThreadGil.h"

#include <PluginOverrides.h>
#include <bindingmanager.h>
#include <sbkpython.h>
#include <string>

namespace TrovaBinding {
namespace {

// A name the object does not have leaves an AttributeError behind.
bool overrides(const void *object, const char *name)
{
    PyObject *nameCache[2] = {};
    PyObject *found = Shiboken::BindingManager::instance().getOverride(object, nameCache, name);
    Py_XDECREF(found);
    PyErr_Clear();
    return found != nullptr;
}

bool probe(const void *object, const char *const *names, std::size_t count, bool *overridden)
{
    if (!Py_IsInitialized())
        return false;
    HostThreadGil gil;
    if (!Shiboken::BindingManager::instance().retrieveWrapper(object))
        return false;
    // An error the caller has pending stays for it.
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    for (std::size_t i = 0; i < count; ++i)
        overridden[i] = overrides(object, names[i]) || overrides(object, (std::string("ref_") + names[i]).c_str());
    PyErr_Restore(type, value, traceback);
    return true;
}

} // namespace

void probePluginOverrides()
{
    PluginOverrides::setProbe(probe);
}

} // namespace TrovaBinding
