// Code that the probe's typesystem injects into the generated bindings.

// @snippet return-pyobject
// The native function already returns a new Python reference.
%PYARG_0 = %TYPE::%FUNCTION_NAME(%ARGUMENT_NAMES);
// @snippet return-pyobject
