#include "SignatureSupport.h"

#include <autodecref.h>
#include <sbkpython.h>

namespace {

// The error handler only picks the message's kind by the annotations: a
// container annotation matched no argument before (isinstance refused it,
// noisily), and matches none now, quietly.
constexpr char Teaching[] = R"(
import typing
from shibokensupport.signature import errorhandler, mapping

mapping.type_map['QString("Corvex")'] = 'Corvex'
plain_isinstance = errorhandler.qt_isinstance

def qt_isinstance(value, annotation):
    if typing.get_origin(annotation) is not None:
        return False
    return plain_isinstance(value, annotation)

errorhandler.qt_isinstance = qt_isinstance
)";

} // namespace

namespace TrovaBinding {

void quietSignatureSupport()
{
    static bool taught = false;
    if (taught)
        return;
    taught = true;
    Shiboken::AutoDecRef globals(PyDict_New());
    if (globals.isNull() || PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) < 0) {
        PyErr_Clear();
        return;
    }
    // Without the support (an older shiboken2) the module works as before.
    Shiboken::AutoDecRef done(PyRun_String(Teaching, Py_file_input, globals, globals));
    if (done.isNull())
        PyErr_Clear();
}

} // namespace TrovaBinding
