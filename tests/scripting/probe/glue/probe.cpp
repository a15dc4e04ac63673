// Code that the probe's typesystem injects into the generated bindings.

// @snippet return-pyobject
// The native function already returns a new Python reference.
%PYARG_0 = %TYPE::%FUNCTION_NAME(%ARGUMENT_NAMES);
// @snippet return-pyobject

// @snippet call-with-pyobject
// The generated call would miss the Python object argument.
%RETURN_TYPE %0 = %TYPE::%FUNCTION_NAME(%ARGUMENT_NAMES);
%PYARG_0 = %CONVERTTOPYTHON[%RETURN_TYPE](%0);
// @snippet call-with-pyobject
