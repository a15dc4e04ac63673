// @snippet build-result
// The host holds the plug-in until it has closed and gone: its Python object
// lives as long. A host that was not built says why.
if (%0) {
    TrovaBinding::keepUntilDestroyed(%0, %PYARG_1);
} else {
    const QString error = %CPPSELF.buildError();
    if (!error.isEmpty())
        PyErr_Format(PyExc_RuntimeError, "the host was not built: %s", qUtf8Printable(error));
}
// @snippet build-result
