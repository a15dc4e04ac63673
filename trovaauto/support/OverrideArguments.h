#pragma once

#include <TrovaEnums.h>
#include <sbkpython.h>

// What the Python overrides of host virtuals do with their arguments beyond
// the generated code, as the post-generation step (trovaauto/postgen.py)
// routes it.
namespace TrovaBinding {

// An argument that the host lends to one override call only (an event, a
// record the host keeps): when its Python object was made for the call, it
// is invalidated as the override returns, on every way out, so that an
// override that kept it cannot reach the host's object afterwards.
class InvalidateAfterUse
{
public:
    InvalidateAfterUse(PyObject *arguments, Py_ssize_t index);
    ~InvalidateAfterUse();

    InvalidateAfterUse(const InvalidateAfterUse &) = delete;
    InvalidateAfterUse &operator=(const InvalidateAfterUse &) = delete;

private:
    PyObject *mArgument;
    bool mMadeForTheCall;
};

// The unit a unit form's pointer designates, for Python: a null pointer
// gives Default.
const UnitOfMeasure *unitOrDefault(const UnitOfMeasure *unit);

// A Python override failed (it raised, or its result does not convert):
// the host learns it through OverrideFailures.
void noteOverrideFailure();

} // namespace TrovaBinding
