// @snippet close-hosts-at-exit
// A program that ends with hosts still open closes them before Python ends,
// while the plug-ins' unload can still run: registered with atexit when the
// first host is built. The hosts close without the interpreter lock, which
// the plug-ins' methods take themselves.
static PyObject *closeTrovaHosts(PyObject *, PyObject *)
{
    Py_BEGIN_ALLOW_THREADS
    CorvexFactory::closeAll();
    Py_END_ALLOW_THREADS
    Py_RETURN_NONE;
}

static void closeHostsAtExit()
{
    static bool registered = false;
    if (registered)
        return;
    static PyMethodDef closing = {"closeTrovaHosts", closeTrovaHosts, METH_NOARGS, nullptr};
    Shiboken::AutoDecRef function(PyCFunction_New(&closing, nullptr));
    Shiboken::AutoDecRef atexit(PyImport_ImportModule("atexit"));
    Shiboken::AutoDecRef done(atexit.isNull() ? nullptr
                                              : PyObject_CallMethod(atexit, "register", "O", function.object()));
    registered = !done.isNull();
    if (!registered)
        PyErr_Print();
}
// @snippet close-hosts-at-exit

// @snippet build-result
// The host holds the plug-in until it has closed and gone: its Python object
// lives as long. A host that was not built says why.
if (%0) {
    TrovaBinding::keepUntilDestroyed(%0, %PYARG_1);
    closeHostsAtExit();
} else {
    const QString error = %CPPSELF.buildError();
    if (!error.isEmpty())
        PyErr_Format(PyExc_RuntimeError, "the host was not built: %s", qUtf8Printable(error));
}
// @snippet build-result
