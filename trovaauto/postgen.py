#!/usr/bin/python3
"""The post-generation step of the binding modules.

Usage: postgen.py <generated module folder> --buckets N [--unused MEND ...]

Run by the build on the sources that shiboken2 has just generated for one
module. It mends, in every generated file at once, the places where the
generator's code behaves differently from what the module promises to Python
programs, and then folds the generated sources into N compilation units.

Each mend matches the generator's exact output and counts what it changed; a
site it should have changed but did not recognise stops the build with an
error, so a generator upgrade cannot slip through unnoticed. So does a mend
that changed nothing at all, unless the module names it with --unused (a
small module may have no site of a kind), and a mend named so that did
change something.
"""

import argparse
import pathlib
import re
import sys
import zlib

SUPPORT_INCLUDE = ''.join('#include <{}>\n'.format(header) for header in (
    'BindingErrors.h', 'RecordLifetime.h', 'SmartPointers.h', 'OverrideArguments.h', 'Containers.h',
    'ConversionChecks.h', 'KeptObjects.h', 'ObjectDeletion.h', 'RecordViews.h', 'HostThreadGil.h',
    'KeptResults.h', 'StringConversion.h', 'HelpTexts.h', 'FastPaths.h', 'RetiredObjects.h',
    'CallbackArguments.h', 'PluginOverrideProbe.h', 'EventDeliveryLock.h', 'PointResults.h',
    'WrapperDestruction.h'))


class MendError(Exception):
    pass


def mend_pure_virtual_errors(text):
    """Pure virtuals without a Python override, called by the host.

    The generated override raises NotImplementedError without the interpreter
    lock: before taking it on the cached path, and right after releasing it on
    the first call. From a host thread that crashes the process. The error now
    goes through TrovaBinding::setPureVirtualError, which takes the lock. The
    method wrapper that Python itself calls holds the lock and stays as it is.
    """
    raise_line = re.compile(
        r'^(?P<indent>[ \t]*)PyErr_SetString\(PyExc_NotImplementedError, '
        r'(?P<message>"pure virtual method \'[^\']*\' not implemented\.")\);$', re.M)
    lines = text.split('\n')
    count = 0
    for index, line in enumerate(lines):
        match = raise_line.match(line)
        if not match:
            continue
        previous = lines[index - 1].strip()
        if previous.startswith('if (Shiboken::Object::hasCppWrapper('):
            continue
        if not (re.fullmatch(r'if \(m_PyMethodCache\[\d+\]\) \{', previous)
                or re.fullmatch(r'm_PyMethodCache\[\d+\] = true;', previous)):
            raise MendError('unrecognised pure virtual error site: ' + line.strip())
        lines[index] = '{}TrovaBinding::setPureVirtualError({});'.format(
            match.group('indent'), match.group('message'))
        count += 1
    return '\n'.join(lines), count


def mend_keyword_arguments(text):
    """Keyword arguments of methods and constructors with defaulted parameters.

    The module counts positional and keyword arguments together against the
    parameter count ("too many arguments"), and a keyword that names no
    defaulted parameter only counts: it is not an error. The generator counts
    positional arguments only and raises AttributeError for such a keyword.
    Both branches after that test also release the copied keyword dictionary
    one time too many; the extra release goes. Constructors of QObject classes
    hand the other keywords on as Qt properties and signals and have no count
    test; only the extra release goes there.
    """
    count = 0

    def count_keywords(match):
        nonlocal count
        count += 1
        return '{}if (numArgs + (kwds ? PyDict_Size(kwds) : 0) > {}) {{'.format(
            match.group('head'), match.group('limit'))

    functions = re.split(r'(?=^static (?:PyObject \*|int\n)Sbk_)', text, flags=re.M)
    mended = []
    for function in functions:
        signature = function.split(')', 1)[0]
        if 'PyObject *kwds' in signature:
            function = re.sub(
                r'(?P<head>// invalid argument lengths\n[ \t]*)if \(numArgs > (?P<limit>\d+)\) \{',
                count_keywords, function)
        mended.append(function)
    text = ''.join(mended)

    unknown_keywords = re.compile(
        r'\n[ \t]*if \(PyDict_Size\(kwds_dup\) > 0\) \{\n'
        r'[ \t]*errInfo = kwds_dup\.release\(\);\n'
        r'[ \t]*goto \w+;\n'
        r'[ \t]*\} else \{\n'
        r'[ \t]*Py_DECREF\(kwds_dup\);\n'
        r'[ \t]*\}')
    text, removed = unknown_keywords.subn('', text)
    count += removed

    qt_properties = re.compile(
        r'(?P<keep>[ \t]*// fall through to handle extra keyword signals and properties\n'
        r'[ \t]*\})'
        r' else \{\n[ \t]*Py_DECREF\(kwds_dup\);\n[ \t]*\}')
    text, kept = qt_properties.subn(r'\g<keep>', text)
    count += kept

    if 'Py_DECREF(kwds_dup)' in text:
        raise MendError('unrecognised keyword dictionary release')
    return text, count


def mend_sequence_checks(text):
    """The check of a list of interface objects (QList<ILink*> …).

    Shiboken's check took anything with a length for a sequence and read the
    items of a set as null objects: assigning a set crashed the process. The
    check now goes through TrovaBinding::checkSequenceTypes, which accepts
    sequences only, as the checks of the other lists do.
    """
    return re.subn(r'\bShiboken::Conversions::checkSequenceTypes\(', 'TrovaBinding::checkSequenceTypes(', text)


def mend_argument_errors(text):
    """Every wrong-arguments error goes through the module's own function."""
    text, count = re.subn(r'\bShiboken::setErrorAboutWrongArguments\(',
                          'TrovaBinding::setErrorAboutWrongArguments(', text)
    return text, count


# Inside one generated function (up to its closing brace), lazily.
FUNCTION_BODY = r'(?:(?!^\}$).)*?'
# The line of a getter or setter that finds the record's C++ object.
CPP_SELF = (r'auto cppSelf = reinterpret_cast< (?P<type>[^\n*]+?) \*>\(Shiboken::Conversions::cppPointer\('
            r'(?P<pytype>[^,\n]+), reinterpret_cast<SbkObject \*>\(self\)\)\);\n')


def mend_view_traversal(text):
    """The collector's traversal of records that hand out views.

    A view on a field of a record is a child of the record's object. When the
    collector found both unreachable and cleared the view first, shiboken's
    clearing gave the view the ownership of the field, and releasing the view
    then deleted memory inside the living record (free(): invalid pointer).
    The traversal of such a record now hides its views from the collector
    (TrovaBinding::traverseRecord), so a view is only ever released by its
    record.
    """
    view_getter = re.compile(
        r'^static PyObject \*(?P<prefix>Sbk_\w+?)_get_\w+\(PyObject \*self, void \*\)\n\{\n'
        + FUNCTION_BODY + CPP_SELF + FUNCTION_BODY + r'Shiboken::Object::setParent\(self, pyOut\);', re.M | re.S)
    getters = list(view_getter.finditer(text))
    if len(getters) != text.count('Shiboken::Object::setParent(self, pyOut);'):
        raise MendError('unrecognised view getter')
    records = {match.group('prefix'): (match.group('type'), match.group('pytype')) for match in getters}
    count = 0
    for prefix, (cpp_type, py_type) in records.items():
        generated = ('static int {}_traverse(PyObject *self, visitproc visit, void *arg)\n{{\n'
                     '    return reinterpret_cast<PyTypeObject *>(SbkObject_TypeF())->tp_traverse(self, visit, arg);\n'
                     '}}\n').format(prefix)
        if generated not in text:
            raise MendError('no traversal to mend for ' + prefix)
        text = text.replace(generated, (
            'static int {}_traverse(PyObject *self, visitproc visit, void *arg)\n{{\n'
            '    return TrovaBinding::traverseRecord(self, visit, arg, {}, sizeof({}));\n'
            '}}\n').format(prefix, py_type, cpp_type))
        count += 1
    return text, count


# The check that closes a module's initialiser: what sets the module up goes
# in front of it.
MODULE_INITIALISER_END = re.compile(r'^(?P<check>    if \(PyErr_Occurred\(\)\) \{\n        PyErr_Print\(\);\n'
                                    r'        Py_FatalError\("can\'t initialize module (?P<module>\w+)"\);)', re.M)


def add_to_module_initialiser(text, call):
    """Puts the line call (a replacement template: \\g<module> is the
    module's name) at the end of every module initialiser of text."""
    text, count = MODULE_INITIALISER_END.subn('    {}\n\\g<check>'.format(call), text)
    if count != text.count("Py_FatalError(\"can't initialize module"):
        raise MendError('unrecognised module initialiser')
    return text, count


def mend_view_registration(text):
    """Views, which a getter hands out into its record.

    shiboken2.delete deletes the native object of whatever it is given; for
    a view that is memory inside a record (free(): invalid pointer). Every
    view that a getter makes is registered with its record
    (TrovaBinding::registerView): the module's initialiser puts a guard in
    front of shiboken2.delete that refuses views and objects deleted before
    (TrovaBinding::guardObjectDeletion), and a record is refused when an
    object kept through its view of a nested record was deleted, as when it
    keeps the object itself (TrovaBinding::checkKeptObjects).
    """
    made = 'Shiboken::Object::setParent(self, pyOut);\n    return pyOut;\n}'
    text, count = re.subn(re.escape(made), (
        'Shiboken::Object::setParent(self, pyOut);\n'
        '    if (!TrovaBinding::registerView(self, pyOut)) {\n'
        '        Py_DECREF(pyOut);\n'
        '        return nullptr;\n'
        '    }\n'
        '    return pyOut;\n}'), text)
    if count != text.count('Shiboken::Object::setParent(self, pyOut);'):
        raise MendError('unrecognised view getter')
    text, guarded = add_to_module_initialiser(text, r'TrovaBinding::guardObjectDeletion("\g<module>");')
    return text, count + guarded


def mend_retired_objects(text):
    """Host objects that the host frees while Python holds them.

    A vehicle's objects go when it leaves the network; their Python objects
    stayed valid and reached freed memory, and a new vehicle at the same
    address came back as the old one's Python object. Every module's
    initialiser listens for what the host frees
    (TrovaBinding::watchRetiredObjects), which marks those Python objects
    deleted.
    """
    return add_to_module_initialiser(text, 'TrovaBinding::watchRetiredObjects();')



def mend_host_waits(text):
    """A host thread that waits for the simulation's thread while the
    Python program's thread holds the interpreter lock (a run stopped from
    Python) waited for ever when the simulation thread called the plug-in
    meanwhile. Every module's initialiser has the host give the lock up
    while it waits (TrovaBinding::releaseLockWhileHostWaits)."""
    return add_to_module_initialiser(text, 'TrovaBinding::releaseLockWhileHostWaits();')


def mend_plugin_override_probe(text):
    """A run called every callback of a Python plug-in, each a look-up in
    Python, though most were not overridden. Every module's initialiser
    tells the host which ones are (TrovaBinding::probePluginOverrides), and
    a run asks once."""
    return add_to_module_initialiser(text, 'TrovaBinding::probePluginOverrides();')


SETTER_START = re.compile(r'^static int (?P<prefix>Sbk_\w+?)_set_(?P<field>\w+)'
                          r'\(PyObject \*self, PyObject \*pyIn, void \*\)\n\{\n', re.M)
LOCAL_VALUE = re.compile(r'^[ \t]*(?P<type>[^\n]+?) cppOut_local[(;]', re.M)


def attribute_setters(text):
    """(prefix, Python type, native type, field, native field type, whether
    the setter keeps the assigned object, end of the setter) of each
    attribute setter of the file."""
    for start in SETTER_START.finditer(text):
        end = text.index('\n}\n', start.end()) + 3
        body = text[start.start():end]
        cpp_self, local = re.search(CPP_SELF, body), LOCAL_VALUE.search(body)
        if not cpp_self or not local:
            continue
        keeps = 'keepReference(reinterpret_cast<SbkObject *>(self), "{}", pyIn);'.format(start.group('field')) in body
        yield (start.group('prefix'), cpp_self.group('pytype'), cpp_self.group('type').strip(': '),
               start.group('field'), local.group('type'), keeps, end)


def module_records(texts):
    """The records of the module by native type: the file, prefix and Python
    type of each, and its fields (field, native field type, whether the
    setter keeps the assigned object)."""
    records = {}
    for name, text in texts.items():
        for prefix, py_type, cpp_type, field, field_type, keeps, _ in attribute_setters(text):
            record = records.setdefault(cpp_type, {'file': name, 'prefix': prefix, 'pytype': py_type, 'fields': []})
            record['fields'].append((field, field_type, keeps))
    return records


# The reference the generated setter of a plain pointer field keeps.
GENERATED_KEEP = r'Shiboken::Object::keepReference\(reinterpret_cast<SbkObject \*>\(self\), ("\w+"), pyIn\);'


def pointed_paths(records):
    """The paths from each record to the interface objects its fields point
    at, as "field" or "field.field…" (through nested records and lists of
    records); only records that hold pointers anywhere are named. A variant
    field counts as a pointer: it may hold a QObject."""
    paths = {}

    def of(record, seen):
        if record in paths:
            return paths[record]
        found = []
        for field, field_type, keeps in records[record]['fields']:
            if keeps or '*' in field_type or 'QVariant' in field_type:
                found.append(field)
                continue
            for name in set(re.findall(r'[A-Za-z_][\w:]*', field_type)):
                name = name.strip(':')
                if name in records and name not in seen:
                    found += ['{}.{}'.format(field, path) for path in of(name, seen | {name})]
        paths[record] = found
        return found

    for record in records:
        of(record, {record})
    return {record: found for record, found in paths.items() if found}


def mend_pointed_objects(texts):
    """Records built from Python that point at interface objects.

    Assigning an interface-pointer field keeps a reference to the assigned
    object; a record copied from another (copy constructor, __copy__) or built
    by a constructor that takes the pointer got the pointer only, and so did
    a record given a list of interface objects or a nested record (or a list
    of them) that points at some: such a record pointed at freed memory once
    Python dropped the objects. The constructor and __copy__ of a record that
    holds pointers anywhere, and the setters of the fields that hold them
    (other than a plain pointer field, which keeps its object itself), now
    keep the objects those pointers point at (TrovaBinding::keepPointedObjects,
    along the paths to them). Mends every file of the module at once, since a
    record's fields may be records of other files.
    """
    records = module_records(texts)
    kept = sum(len(re.findall(GENERATED_KEEP, text)) for text in texts.values())
    if kept != sum(keeps for record in records.values() for _, _, keeps in record['fields']):
        raise MendError('unrecognised keeping attribute setter')

    def call(target, py_type, paths):
        return 'TrovaBinding::keepPointedObjects({}, {}, {{{}}});'.format(
            target, py_type, ', '.join('"{}"'.format(path) for path in paths))

    count = 0
    for cpp_type, paths in sorted(pointed_paths(records).items()):
        record = records[cpp_type]
        name, prefix, py_type = record['file'], record['prefix'], record['pytype']
        text = texts[name]
        init = re.compile(r'^(?P<head>' + prefix + r'_Init\(PyObject \*self, PyObject \*args, PyObject \*kwds\)\n\{\n'
                          + FUNCTION_BODY + r')(?P<end>\n    return 1;\n)', re.M | re.S)
        copy = re.compile(r'^(?P<head>static PyObject \*' + prefix + r'___copy__\(PyObject \*self\)\n\{\n'
                          + FUNCTION_BODY + r')(?P<end>\n    return pyResult;\n\})', re.M | re.S)
        for function, target in ((init, 'self'), (copy, 'pyResult')):
            text, found = function.subn(
                lambda match: '{}\n    {}{}'.format(match.group('head'), call(target, py_type, paths),
                                                    match.group('end')), text)
            if found != 1:
                raise MendError('{}: no constructor or __copy__ to mend for {}'.format(name, prefix))
            count += 1
        for setter_prefix, _, _, field, _, keeps, end in reversed(list(attribute_setters(text))):
            field_paths = [path for path in paths if path.split('.')[0] == field]
            if setter_prefix != prefix or keeps or not field_paths:
                continue
            tail = '\n    return 0;\n}\n'
            if text[end - len(tail):end] != tail:
                raise MendError('{}: unrecognised end of the setter of {}'.format(name, field))
            text = text[:end - len(tail)] + '\n    {}{}'.format(call('self', py_type, field_paths), tail) + text[end:]
            count += 1
        texts[name] = text
    return count


def mend_kept_object_checks(texts):
    """Records whose kept objects were deleted.

    A record keeps the objects its pointers point at (mend_pointed_objects),
    but a kept object can still lose its native object: the host or
    shiboken2.delete deletes it. Reading the field then made a wrapper of
    freed memory, and so did copying the record or handing it to the host.
    The record now remembers which field keeps which object
    (TrovaBinding::keepFieldObjects, in place of the reference the generator
    keeps for a plain pointer field, and inside keepPointedObjects); the
    getter of such a field and __copy__ refuse a record whose kept object was
    deleted, as does every function the record is handed to
    (TrovaBinding::checkArguments). Runs after mend_pointed_objects.
    """
    records = module_records(texts)
    count = 0
    for cpp_type, paths in sorted(pointed_paths(records).items()):
        record = records[cpp_type]
        name, prefix = record['file'], record['prefix']
        text = texts[name]
        for field in sorted({path.split('.')[0] for path in paths}):
            getter = re.compile(r'^(?P<head>static PyObject \*' + prefix + '_get_' + field
                                + r'\(PyObject \*self, void \*\)\n\{\n' + FUNCTION_BODY + r'SBK_UNUSED\(cppSelf\)\n)',
                                re.M | re.S)
            text, checked = getter.subn(lambda match: '{}    if (!TrovaBinding::checkFieldObjects(self, "{}"))\n'
                                        '        return nullptr;\n'.format(match.group('head'), field), text)
            if checked != 1:
                raise MendError('{}: no getter to check for {}.{}'.format(name, prefix, field))
            count += 1
        copy_start = re.compile(r'^(?P<head>static PyObject \*' + prefix + r'___copy__\(PyObject \*self\)\n\{\n'
                                r'    if \(!Shiboken::Object::isValid\(self\)\)\n        return \{\};\n)', re.M)
        text, checked = copy_start.subn(r'\g<head>    if (!TrovaBinding::checkKeptObjects(self))\n'
                                        r'        return {};\n', text)
        if checked != 1:
            raise MendError('{}: no __copy__ to check for {}'.format(name, prefix))
        texts[name] = text
        count += 1
    for name, text in texts.items():
        texts[name], replaced = re.subn(GENERATED_KEEP, r'if (!TrovaBinding::keepFieldObjects(self, \1, pyIn))\n'
                                        r'        return -1;', text)
        count += replaced
    return count


CONTAINER_TYPE = re.compile(r'(?:::)?(?:QList|QVector|QMap|QMultiMap|QHash|QMultiHash|QSet|QPair|QLinkedList'
                            r'|QQueue|QStack|QStringList|QByteArrayList|std::\w+)\b')


# Container fields that the host API merges a dict into rather than replace:
# the heat map's colour scales, by the name of their setters.
MERGING_SETTERS = ('Sbk_IPedestrianHeatmapParam_set_trafficHeatmapColorConfig',
                   'Sbk_IPedestrianHeatmapParam_set_densityHeatmapColorConfig',
                   'Sbk_IPedestrianHeatmapParam_set_speedHeatmapColorConfig')


def mend_attribute_setters(text):
    """Attribute setters of holders and value types.

    A setter reports failure by returning -1. The generated setter returned 0
    after a failed validity check or a failed conversion, so Python saw a
    success with an exception set (SystemError). It also converted into the
    field itself, and the container conversions only append or insert, so
    assigning a list or a dict to a container attribute kept the old elements.
    Every setter now converts into a local value (a new, empty container for
    container types, a copy of the field for the MERGING_SETTERS), and
    stores it only when the conversion succeeded.
    """
    setter_start = re.compile(r'(static int Sbk_\w+_set_\w+\(PyObject \*self, PyObject \*pyIn, void \*\)\n\{\n'
                              r'[ \t]*if \(!Shiboken::Object::isValid\(self\)\)\n[ \t]*)return 0;')
    text, count = setter_start.subn(r'\1return -1;', text)

    copied = re.compile(r'^(?P<indent>[ \t]*)(?P<type>[^\n]+?) cppOut_local = cppSelf->(?P<field>\w+);\n'
                        r'(?P=indent)pythonToCpp\(pyIn, &cppOut_local\);\n'
                        r'(?P=indent)cppSelf->(?P=field) = cppOut_local;$', re.M)
    in_place = re.compile(r'^(?P<indent>[ \t]*)(?P<type>[^\n]+?)& cppOut_ptr = cppSelf->(?P<field>\w+);\n'
                          r'(?P=indent)pythonToCpp\(pyIn, &cppOut_ptr\);$', re.M)

    merged = []

    def store_on_success(match):
        indent, field = match.group('indent'), match.group('field')
        value_type = match.group('type').rstrip()
        setter = re.findall(r'^static int (Sbk_\w+)\(', match.string[:match.start()], re.M)[-1]
        if setter in MERGING_SETTERS:
            merged.append(setter)
        if CONTAINER_TYPE.match(value_type) and setter not in MERGING_SETTERS:
            local = '{}{} cppOut_local;'.format(indent, value_type)
        else:
            local = '{}{} cppOut_local(cppSelf->{});'.format(indent, value_type, field)
        return '\n'.join((local,
                          '{}pythonToCpp(pyIn, &cppOut_local);'.format(indent),
                          '{}if (PyErr_Occurred())'.format(indent),
                          '{}    return -1;'.format(indent),
                          '{}cppSelf->{} = std::move(cppOut_local);'.format(indent, field)))

    for pattern in (copied, in_place):
        text, stored = pattern.subn(store_on_success, text)
        count += stored
    if any(setter in text for setter in MERGING_SETTERS) and sorted(merged) != sorted(MERGING_SETTERS):
        raise MendError('unrecognised merging attribute setter')
    if re.search(r'cppOut_ptr = cppSelf->|^[ \t]*cppSelf->\w+ = cppOut_local;$', text, re.M):
        raise MendError('unrecognised attribute setter')
    if re.search(r'_set_\w+\(PyObject \*self, PyObject \*pyIn, void \*\)\n\{\n[^\n]*\n[ \t]*return 0;', text):
        raise MendError('unrecognised attribute setter validity check')
    return text, count


def mend_smart_pointers(text):
    """The shared-pointer types (QSharedPointer<IExternalVehicle> …).

    Such a type has no constructor of its own: its objects come from the
    host. Calling the type still made an object that held no pointer, which
    the host could then be handed; calling it now raises TypeError saying so
    (TrovaBinding::refuseSharedPointerInstance), as for a namespace type. The generated attribute setter leaked a reference to the
    pointee on every assignment it forwarded, and when the pointer's getter
    failed (an object whose shared pointer is gone) it went on with the
    error set and reported success; it now goes through
    TrovaBinding::setSmartPointerAttribute.
    """
    if 'kSmartPointerGetter' not in text:
        return text, 0
    text, created = re.subn(r'(\{Py_tp_new, +reinterpret_cast<void \*>\()SbkObjectTpNew\)',
                            r'\1TrovaBinding::refuseSharedPointerInstance)', text)
    setter = re.compile(
        r'\{\n[ \t]*// Try to find the \'name\' attribute, by retrieving the PyObject for the corresponding C\+\+ '
        r'object held by the smart pointer\.\n'
        r'[ \t]*PyObject \*rawObj = PyObject_CallMethod\(self, const_cast<char \*>\((?P<getter>\w+)\), 0\);\n'
        r'[ \t]*if \(rawObj\) \{\n'
        r'[ \t]*int hasAttribute = PyObject_HasAttr\(rawObj, name\);\n'
        r'[ \t]*if \(hasAttribute\) \{\n'
        r'[ \t]*return PyObject_GenericSetAttr\(rawObj, name, value\);\n'
        r'[ \t]*\}\n'
        r'[ \t]*Py_DECREF\(rawObj\);\n'
        r'[ \t]*\}\n'
        r'[ \t]*return PyObject_GenericSetAttr\(self, name, value\);\n\}')
    text, forwarded = setter.subn(
        lambda match: '{{\n    return TrovaBinding::setSmartPointerAttribute(self, name, value, {});\n}}'.format(
            match.group('getter')), text)
    if created != 1 or forwarded != 1:
        raise MendError('unrecognised shared-pointer type')
    return text, 1


def mend_invalidate_after_use(text):
    """Arguments that an override may use during the call only.

    The generated override invalidated such an argument (an event, a host
    record passed by pointer) only when the Python method returned a value of
    the right type: one that raised or returned something else left the
    argument valid, and an override that had kept it reached the host's
    object after the host had freed it. The invalidation now happens on every
    way out of the override (TrovaBinding::InvalidateAfterUse).
    """
    flag = re.compile(r'^(?P<indent>[ \t]*)bool invalidateArg(?P<number>\d+) = '
                      r'PyTuple_GET_ITEM\(pyArgs, (?P<index>\d+)\)->ob_refcnt == 1;$', re.M)
    text, count = flag.subn(
        r'\g<indent>TrovaBinding::InvalidateAfterUse invalidateArg\g<number>(pyArgs, \g<index>);', text)
    text, removed = re.subn(r'\n[ \t]*if \(invalidateArg\d+\)\n[ \t]*Shiboken::Object::invalidate\('
                            r'PyTuple_GET_ITEM\(pyArgs, \d+\)\);', '', text)
    if removed != count or re.search(r'\bbool invalidateArg|if \(invalidateArg', text):
        raise MendError('unrecognised invalidation of an override argument')
    return text, count


# A Python-callable function of the generated code that takes arguments, up to
# its opening brace; init functions return int, the others an object.
ARGUMENT_FUNCTION = re.compile(
    r'^(?P<head>static (?P<result>PyObject \*|int\n) ?Sbk\w+\(PyObject \*self, PyObject \*(?P<arg>args|pyArg)'
    r'(?P<kwds>, PyObject \*kwds)?(?:, int op)?\)\n\{\n)', re.M)


def mend_argument_checks(text):
    """Every argument a Python program passes is looked at before conversion.

    The generated code checks that a wrapped argument still has its native
    object, but not the objects inside a list, a dict or a variant, nor a
    record that refers to a deleted object; and Qt's
    conversions of variants and JSON objects recurse once per level of
    nesting, so a list that contains itself overflowed the C stack. Each
    method, constructor and function now starts with
    TrovaBinding::checkArguments (or checkValue for a single argument).
    """
    def check(match):
        failure = '-1' if match.group('result').startswith('int') else '{}'
        if match.group('arg') == 'pyArg':
            call = 'TrovaBinding::checkValue(pyArg)'
        else:
            call = 'TrovaBinding::checkArguments(args, {})'.format('kwds' if match.group('kwds') else 'nullptr')
        return '{}    if (!{})\n        return {};\n'.format(match.group('head'), call, failure)

    text, count = ARGUMENT_FUNCTION.subn(check, text)
    definitions = re.findall(r'\(PyObject \*self, [^)]*PyObject \*(?:args|pyArg)\b[^)]*\)\n\{', text)
    if len(definitions) != count:
        raise MendError('unrecognised function taking arguments')
    return text, count


# The integer types of the module's fields, as the generator names them.
INTEGER_TYPE = (r'(?:(?:unsigned |signed )?(?:char|short|int|long|long long)|u(?:char|short|int|long)'
                r'|qu?int(?:8|16|32|64)|qu?longlong|size_t|std::u?int(?:8|16|32|64)_t)')


def mend_setter_values(text):
    """What an attribute setter accepts.

    The value is looked at as the arguments of a method are
    (TrovaBinding::checkValue): assigning a view whose record is gone read
    freed memory, and a list or dict that contains itself overflowed the C
    stack. An integer field took NaN and infinities and stored an arbitrary
    number; they are refused with the field's wrong-type message.
    """
    deletion_refused = re.compile(r'(    if \(pyIn == nullptr\) \{\n'
                                  r'        PyErr_SetString\(PyExc_TypeError, "\'\w+\' may not be deleted"\);\n'
                                  r'        return -1;\n    \}\n)')
    text, count = deletion_refused.subn(r'\1    if (!TrovaBinding::checkValue(pyIn))\n        return -1;\n', text)
    if count != len(re.findall(r'_set_\w+\(PyObject \*self, PyObject \*pyIn, void \*\)\n\{', text)):
        raise MendError('unrecognised attribute setter start')
    integer_check = re.compile(r'if \(!\(pythonToCpp = Shiboken::Conversions::isPythonToCppConvertible\('
                               r'Shiboken::Conversions::PrimitiveTypeConverter<' + INTEGER_TYPE
                               + r'>\(\), \(pyIn\)\)\)\) \{')
    text, integers = integer_check.subn(lambda match: 'if (TrovaBinding::isNonFiniteFloat(pyIn)\n        || '
                                        + match.group(0)[len('if ('):], text)
    return text, count + integers


def mend_override_results(text):
    """What a Python override returns to the host.

    The result is looked at as an argument is (TrovaBinding::checkValue)
    before it is converted; a refused result is reported like an exception
    raised in the override, and the host gets the default value.
    """
    unchecked = re.compile(r'(    if \()pyResult\.isNull\(\)(\) \{\n        PyErr_Print\(\);\n        return [^;\n]+;)')
    text, count = unchecked.subn(r'\1pyResult.isNull() || !TrovaBinding::checkValue(pyResult)\2', text)
    results = len(re.findall(r'if \(pyResult\.isNull\(\)', text))
    voids = len(re.findall(r'if \(pyResult\.isNull\(\)\) \{\n        PyErr_Print\(\);\n        return;', text))
    if results != count + voids:
        raise MendError('unrecognised override result check')
    return text, count


# One generated override of a host virtual, from its signature to its end.
OVERRIDE_FUNCTION = re.compile(r'^[^\s][^\n]*Wrapper::\w+\((?P<params>[^)]*)\)[^\n]*\n\{\n.*?^\}\n', re.M | re.S)


def mend_unit_pointers(text):
    """The unit of a unit form: a pointer to a UnitOfMeasure.

    The generated override handed Python the pointer's own bits as the
    unit, and the generated method converted the Python unit into the
    pointer itself, which the host then followed: garbage or a crash either
    way. The override now hands Python the unit the pointer designates, and
    UnitOfMeasure.Default for a null pointer (TrovaBinding::unitOrDefault);
    the method converts into a unit of its own and passes its address.
    """
    count = 0

    def override(match):
        nonlocal count
        names = re.findall(r'UnitOfMeasure \* (\w+)', match.group('params'))
        body = match.group(0)
        for name in names:
            body, found = re.subn(r'(copyToPython\(\*PepType_SGTP\(\w+\[SBK_UNITOFMEASURE_IDX\]\)->converter, )&'
                                  + name + r'\)', r'\1TrovaBinding::unitOrDefault(' + name + '))', body)
            if found != 1:
                raise MendError('unrecognised unit pointer handed to an override')
            count += found
        return body

    text = OVERRIDE_FUNCTION.sub(override, text)
    method = re.compile(r'^(?P<indent>[ \t]*)::UnitOfMeasure \*cppArg(?P<n>\d+);\n'
                        r'(?P=indent)pythonToCpp\[(?P=n)\]\(pyArgs\[(?P=n)\], &cppArg(?P=n)\);$', re.M)
    text, converted = method.subn(r'\g<indent>::UnitOfMeasure cppUnit\g<n>{};\n'
                                  r'\g<indent>pythonToCpp[\g<n>](pyArgs[\g<n>], &cppUnit\g<n>);\n'
                                  r'\g<indent>::UnitOfMeasure *cppArg\g<n> = &cppUnit\g<n>;', text)
    if re.search(r'::UnitOfMeasure \*cppArg\d+;', text):
        raise MendError('unrecognised unit pointer taken from Python')
    return text, count + converted


def mend_override_failures(text):
    """An override that raised, or whose result does not convert, is noted
    for the host (TrovaBinding::noteOverrideFailure), on the thread that
    called it: the host then drops what the override changed in part of
    the values it handed it."""
    text, raised = re.subn(r'(    if \(pyResult\.isNull\(\)[^\n]*\) \{\n        PyErr_Print\(\);\n)',
                           r'\1        TrovaBinding::noteOverrideFailure();\n', text)
    text, invalid = re.subn(r'^(?P<indent>[ \t]*)(Shiboken::warning\(PyExc_RuntimeWarning, 2, "Invalid return value)',
                            r'\g<indent>TrovaBinding::noteOverrideFailure();\n\g<indent>\2', text, flags=re.M)
    if raised != len(re.findall(r'if \(pyResult\.isNull\(\)', text)):
        raise MendError('unrecognised failure of an override')
    return text, raised + invalid


def mend_namespace_creation(text):
    """Calling a namespace type raised TypeError without a message.

    The generator gives a namespace type shiboken's refusing creation slot
    (marked with the comment it writes there).
    """
    text, count = re.subn(r'reinterpret_cast<void \*>\(SbkDummyNew /\* PYSIDE-595: [^*]*\*/\)',
                          'reinterpret_cast<void *>(TrovaBinding::refuseNamespaceInstance)', text)
    if 'SbkDummyNew /*' in text:
        raise MendError('unrecognised namespace creation slot')
    return text, count


def mend_host_thread_states(text):
    """The interpreter lock that an override of a host virtual takes.

    Shiboken::GilState made and dropped a Python thread state on every call
    from a host thread that Python does not know (some 40 us a call). The
    overrides take TrovaBinding::HostThreadGil instead: such a thread keeps
    one state for its life, and the lock is still taken per call.
    """
    text, count = re.subn(r'^(    )Shiboken::GilState gil;$', r'\1TrovaBinding::HostThreadGil gil;', text, flags=re.M)
    if 'Shiboken::GilState' in text:
        raise MendError('unrecognised interpreter lock of an override')
    return text, count


def mend_result_keeping(text):
    """The single object that a method returns.

    The return-value heuristic makes it a child of self, and shiboken marks
    children deleted when their parent's Python object goes: a host object
    reached through another (lane.section()) became unusable, although the
    host still held it, as soon as the object it came from was dropped. It
    goes through TrovaBinding::keepResult, which keeps a host object by
    reference and makes anything else a child as before.
    """
    text, count = re.subn(r'\bShiboken::Object::setParent\(self, pyResult\);',
                          'TrovaBinding::keepResult(self, pyResult);', text)
    if re.search(r'setParent\([^;]*pyResult', text):
        raise MendError('unrecognised parent of a result')
    return text, count


def mend_string_conversions(text):
    """QString to Python: straight from the text (TrovaBinding::stringToPython)
    rather than through PySide2's converter, which copies every text into a
    wide-character buffer on the heap first; reading a text field cost three
    times a call of a builtin function."""
    text, count = re.subn(
        r'\bShiboken::Conversions::copyToPython\(SbkPySide2_QtCoreTypeConverters\[SBK_QSTRING_IDX\], '
        r'&(?P<value>\w+(?:->\w+)?)\)', r'TrovaBinding::stringToPython(\g<value>)', text)
    if 'copyToPython(SbkPySide2_QtCoreTypeConverters[SBK_QSTRING_IDX]' in text:
        raise MendError('unrecognised text conversion')
    return text, count


def mend_argument_unpacking(text):
    """The positional arguments of a method with defaulted parameters.

    After the argument count is tested (mend_keyword_arguments), the
    generated PyArg_ParseTuple with "|O…" only copies the arguments, reading
    its format on every call; TrovaBinding::takePositionalArguments copies
    them alike. Constructors of QObject classes, which have no count test,
    keep theirs.
    """
    count = 0

    def unpack(match):
        nonlocal count
        limit = re.findall(r'if \(numArgs \+ \(kwds \? PyDict_Size\(kwds\) : 0\) > (\d+)\) \{', match.group('before'))
        if not limit or int(limit[-1]) != len(match.group('objects')):
            return match.group(0)
        count += 1
        return '{}{}TrovaBinding::takePositionalArguments(args, pyArgs);'.format(match.group('before'),
                                                                           match.group('indent'))

    parse = re.compile(r'(?P<before>^static (?:PyObject \*|int\n)Sbk\w+\(PyObject \*self, PyObject \*args, '
                       r'PyObject \*kwds\)\n\{\n' + FUNCTION_BODY + r')'
                       r'(?P<indent>[ \t]*)if \(!PyArg_ParseTuple\(args, "\|(?P<objects>O+):\w+"(?:, &\(pyArgs\[\d+\]\))+\)\)'
                       r'\n[ \t]*return (?:\{\}|-1);', re.M | re.S)
    text = parse.sub(unpack, text)
    return text, count


def mend_number_conversions(text):
    """Numbers to Python: straight through Python's own functions
    (TrovaBinding::numberToPython) rather than through a lookup of
    shiboken's primitive converter and a call through it."""
    return re.subn(r'\bShiboken::Conversions::copyToPython\(Shiboken::Conversions::PrimitiveTypeConverter<'
                   r'(?P<type>bool|int|long|qint64|double|qreal)>\(\), &(?P<value>\w+(?:->\w+)?)\)',
                   r'TrovaBinding::numberToPython<\g<type>>(\g<value>)', text)


def mend_string_results(text):
    """Python to QString, for method arguments, fields and override results:
    PySide2's conversion copied every text through UCS-4 into a growing
    buffer, two thirds of a host call of an override returning a str. A
    conversion found for a QString goes through TrovaBinding::stringFromPython,
    which copies the common texts straight and refuses a text that a QString
    would not keep as given."""
    text, count = re.subn(r'^(?P<indent>[ \t]*)::QString (?P<target>\w+)(?P<init>[^;\n]*);\n'
                          r'(?P=indent)(?P<convert>pythonToCpp(?:\[\d+\])?)\((?P<value>[\w\[\]]+), '
                          r'&(?P=target)\);$',
                          r'\g<indent>::QString \g<target>\g<init>;\n'
                          r'\g<indent>TrovaBinding::stringFromPython(\g<convert>, \g<value>, &\g<target>);', text,
                          flags=re.M)
    # An argument with a default, converted only when given.
    text, optional = re.subn(r'^(?P<indent>[ \t]*)::QString (?P<target>\w+)(?P<init>[^;\n]*);\n'
                             r'(?P=indent)if \((?P<convert>pythonToCpp\[\d+\])\) (?P=convert)\((?P<value>[\w\[\]]+), '
                             r'&(?P=target)\);$',
                             r'\g<indent>::QString \g<target>\g<init>;\n'
                             r'\g<indent>if (\g<convert>) TrovaBinding::stringFromPython(\g<convert>, \g<value>, '
                             r'&\g<target>);', text, flags=re.M)
    return text, count + optional


def mend_failed_result_conversions(text):
    """An override's result that passes the conversion check and then fails
    to convert (a float for a qint64, an int too large for an int).

    The conversion left its error pending and the host got an undefined
    value; the error then surfaced in whatever Python code the host call
    returned to. Such a result is a result that does not convert: the
    override's RuntimeWarning is issued and the host gets the default.
    """
    converted = re.compile(
        r'(?P<check>    if \(!pythonToCpp\) \{\n(?P<warning>        Shiboken::warning\([^\n]*\n)'
        r'        return (?P<default>[^;\n]*);\n    \}\n(?P<declare>    [^\n]* \*?cppResult(?:\{[^;\n]*\}| = [^;\n]*)?;\n))'
        r'    pythonToCpp\(pyResult, &cppResult\);\n    return cppResult;')
    # A float is no 64-bit integer: shiboken's check lets it through, and
    # its conversion then warns of an overflow before it fails.
    text, refused = re.subn(r'(PythonToCppFunc pythonToCpp = )(Shiboken::Conversions::isPythonToCppConvertible\('
                            r'Shiboken::Conversions::PrimitiveTypeConverter<(?:qint64|quint64|long long)>\(\), '
                            r'pyResult\);)', r'\1PyFloat_Check(pyResult) ? nullptr : \2', text)
    text, count = converted.subn(
        lambda match: '{}    pythonToCpp(pyResult, &cppResult);\n    if (PyErr_Occurred()) {{\n        PyErr_Clear();\n'
                      '{}        return {};\n    }}\n    return cppResult;'.format(
                          match.group('check'), match.group('warning'), match.group('default')), text)
    if text.count('pythonToCpp(pyResult, &cppResult);\n    return cppResult;'):
        raise MendError('unrecognised conversion of an override result')
    return text, count + refused


def mend_untyped_result_warnings(text):
    """The warning for an override of an untyped-pointer result (road(),
    dynaInfo()) that returns what the void-pointer conversion refuses.

    The generator names the expected type through the Python type of void,
    which there is none of: the warning read a null type and crashed. It
    names the void-pointer type, which such an override returns.
    """
    text, count = re.subn(r'reinterpret_cast<PyTypeObject \*>\(Shiboken::SbkType< void >\(\)\)->tp_name',
                          '"shiboken2.VoidPtr"', text)
    if 'SbkType< void >' in text:
        raise MendError('unrecognised expected type of an untyped pointer')
    return text, count


def mend_meta_object_locks(text):
    """The meta-object calls of a QObject class's wrapper (metaObject,
    qt_metacast, qt_metacall) reach Python objects (the object's Python type
    and dynamic meta-object, its slots) without the interpreter lock, and Qt
    makes them on any thread: from a host thread that could crash. Each now
    takes the lock (TrovaBinding::HostThreadGil) before it touches Python."""
    meta_object = re.compile(r'(\n    if \(QObject::d_ptr->metaObject\)\n        return QObject::d_ptr->dynamicMetaObject\(\);\n)'
                             r'(    SbkObject \*pySelf = Shiboken::BindingManager::instance\(\)\.retrieveWrapper\(this\);)')
    text, objects = meta_object.subn(r'\1    TrovaBinding::HostThreadGil gil;\n\2', text)
    text, casts = re.subn(r'(        if \(!_clname\) return \{\};\n)(        SbkObject \*pySelf = )',
                          r'\1        TrovaBinding::HostThreadGil gil;\n\2', text)
    text, calls = re.subn(r'return result < 0 \? result : PySide::SignalManager::qt_metacall\(this, call, id, args\);',
                          'if (result < 0)\n        return result;\n    TrovaBinding::HostThreadGil gil;\n'
                          '    return PySide::SignalManager::qt_metacall(this, call, id, args);', text)
    wrappers = len(re.findall(r'::metaObject\(\) const\n\{', text))
    if not objects == casts == calls == wrappers:
        raise MendError('unrecognised meta-object call of a QObject wrapper')
    return text, objects + casts + calls


def mend_event_delivery_locks(text):
    """PySide2's own QObject wrappers (a Python-made QTimer, the
    QApplication) make the same meta-object lookup without the lock, and the
    module cannot mend them: while a plug-in's callbacks made and dropped
    Python objects on the run's thread, the window's thread read shiboken's
    table of wrappers on its way to such an object and crashed now and then.
    Every module's initialiser has events for Python-made objects delivered
    holding the lock (TrovaBinding::lockEventDeliveryToPythonObjects)."""
    return add_to_module_initialiser(text, 'TrovaBinding::lockEventDeliveryToPythonObjects();')


def mend_wrapper_destructors(text):
    """The destructor of a wrapper class, which runs when the host frees an
    object a script made (a script's region freed with the host item it is
    the child of), on whatever thread the host frees it. It looked the
    object's Python object up in shiboken's table of wrappers before it took
    the interpreter lock, while other threads changed that table under the
    lock: now and then it crashed, or missed the object, whose Python object
    then reached freed memory. It goes through
    TrovaBinding::destroyPythonObjectOf, which holds the lock for both."""
    destructor = re.compile(r'^(?P<head>(?P<wrapper>\w+Wrapper)::~(?P=wrapper)\(\)\n\{\n)'
                            r'    SbkObject \*wrapper = Shiboken::BindingManager::instance\(\)\.retrieveWrapper\(this\);\n'
                            r'    Shiboken::Object::destroy\(wrapper, this\);\n\}$', re.M)
    destructors = len(re.findall(r'^(\w+Wrapper)::~\1\(\)$', text, re.M))
    text, count = destructor.subn(r'\g<head>    TrovaBinding::destroyPythonObjectOf(this);\n}', text)
    if count != destructors:
        raise MendError('unrecognised destructor of a wrapper class')
    return text, count


def mend_point_results(text):
    """A vehicle's position, which plug-ins read for every vehicle in every
    step: each read made and freed a Python QPointF, three times the cost
    of reading its speed. It now hands out again a point nobody holds any
    more (TrovaBinding::pointToPython)."""
    made = ('Shiboken::Conversions::copyToPython(reinterpret_cast<SbkObjectType *>'
            '(SbkPySide2_QtCoreTypes[SBK_QPOINTF_IDX]), &cppResult)')
    count = 0

    def pooled(function):
        nonlocal count
        if not function.startswith('static PyObject *Sbk_IVehicleFunc_pos('):
            return function
        if function.count(made) != 1:
            raise MendError('unrecognised point result of IVehicle.pos')
        count += 1
        return function.replace(made, 'TrovaBinding::pointToPython(reinterpret_cast<SbkObjectType *>'
                                      '(SbkPySide2_QtCoreTypes[SBK_QPOINTF_IDX]), cppResult)')

    functions = re.split(r'(?=^static (?:PyObject \*|int\n)Sbk_)', text, flags=re.M)
    return ''.join(pooled(function) for function in functions), count


def mend_qobject_keywords(text):
    """The keywords of a QObject class's constructor without parameters
    (ISignalPlan(objectName=...)), which set Qt properties and connect
    signals. The generator hands PySide2 only the keywords left over from its
    own parameters, so without parameters it handed none: the keywords were
    ignored. Such a constructor now hands it all of them."""
    count = 0
    functions = re.split(r'(?=^static (?:PyObject \*|int\n)Sbk_)', text, flags=re.M)
    mended = []
    for function in functions:
        if 'PySide::fillQtProperties(' in function and 'kwds_dup' not in function:
            function, found = re.subn(r'^(    )if \(errInfo && PyDict_Check\(errInfo\)\) \{$',
                                      r'\1if (!errInfo && kwds && PyDict_Size(kwds) > 0)\n\1    errInfo = PyDict_Copy(kwds);\n'
                                      r'\1if (errInfo && PyDict_Check(errInfo)) {', function, flags=re.M)
            if found != 1:
                raise MendError('unrecognised Qt property keywords of a constructor')
            count += 1
        mended.append(function)
    return ''.join(mended), count


def mend_kept_arguments(text):
    """The arguments of a reference-count modification (the plans handed to
    a controller). Shiboken keeps an argument in the Python object of self,
    which a host object may lose while the host still holds the argument, and
    its removal passes None rather than the argument, so it removed nothing.
    Both go through TrovaBinding::keepArgument and releaseArgument, which
    keep what a host object holds until it is released or the host retires
    the object."""
    text, kept = re.subn(r'Shiboken::Object::keepReference\(reinterpret_cast<SbkObject \*>\(self\), "(\w+)", pyArg, true\);',
                         r'TrovaBinding::keepArgument(self, "\1", pyArg);', text)
    text, released = re.subn(r'Shiboken::Object::removeReference\(reinterpret_cast<SbkObject \*>\(self\), "(\w+)", Py_None\);',
                             r'TrovaBinding::releaseArgument(self, "\1", pyArg);', text)
    if 'Shiboken::Object::removeReference(' in text:
        raise MendError('unrecognised removal of a reference-count modification')
    return text, kept + released


def mend_wrapper_downcasts(text):
    """The self of a method of a class with protected members (the QObject
    classes). The generator cast every self to the class's wrapper, also the
    objects the host made, which are no wrapper: undefined behaviour, which
    UBSan reports on every call. The methods call only public members, so
    self stays a pointer to the host class."""
    text, count = re.subn(r'static_cast<\w+Wrapper \*>\((reinterpret_cast< ::[\w:]+ \*>\(Shiboken::Conversions::'
                          r'cppPointer\(\w+\[\w+\], reinterpret_cast<SbkObject \*>\(self\)\)\))\)', r'\1', text)
    if re.search(r'static_cast<\w+Wrapper \*>\(reinterpret_cast<', text):
        raise MendError('unrecognised cast of self to a wrapper')
    return text, count


def mend_help_texts(text):
    """The module's help texts: its initialiser asks for them
    (TrovaBinding::provideHelpTexts), as shiboken2 gives PySide2's modules."""
    return add_to_module_initialiser(text, r'TrovaBinding::provideHelpTexts("\g<module>");')


def mend_override_cache(header):
    """The override cache of a wrapper class (one flag per virtual).

    Host threads read and set the flags without the interpreter lock while
    Python clears them under it; plain bools make that a data race. The
    flags become atomic booleans.
    """
    header, count = re.subn(r'\bmutable bool m_PyMethodCache\[', 'mutable std::atomic<bool> m_PyMethodCache[', header)
    if count:
        guard = re.search(r'^#define SBK_\w+_H\n', header, re.M)
        if not guard:
            raise MendError('no include guard to put the atomic include after')
        header = header[:guard.end()] + '\n#include <atomic>\n' + header[guard.end():]
    if 'bool m_PyMethodCache[' in header.replace('std::atomic<bool> m_PyMethodCache[', ''):
        raise MendError('unrecognised override cache')
    return header, count


# The overrides whose results the host keeps, by the name their
# invalid-result warning gives them: a plug-in's callback objects, the
# intervals of an accident zone.
KEPT_OVERRIDE_RESULTS = ('TrovaPlugin.customerNet', 'TrovaPlugin.customerSimulator',
                         'IAccidentZone.addAccidentZoneInterval', 'IAccidentZone.findAccidentZoneIntervalById',
                         'IAccidentZone.findAccidentZoneIntervalByStartTime')


def mend_kept_override_results(texts):
    """Objects a Python override hands the host to keep.

    The generated override converts its result to the host's pointer and
    drops the Python object: one that the override made and kept nowhere
    else was freed while the host held its pointer. The overrides of
    KEPT_OVERRIDE_RESULTS have the Python object whose override it is keep
    what they return (TrovaBinding::keepOverrideResult). A module that binds
    such a class must have its override.
    """
    count = 0
    for name in KEPT_OVERRIDE_RESULTS:
        cls, function = name.split('.')
        source = '{}_wrapper.cpp'.format(cls.lower())
        if source not in texts:
            continue
        text = texts[source]
        warning = '"Invalid return value in function %s, expected %s, got %s.", "{}",'.format(name)
        start = text.find(warning)
        conversion = '    pythonToCpp(pyResult, &cppResult);\n'
        at = text.find(conversion, start)
        if start < 0 or at < 0 or at > text.find('\n}\n', start):
            raise MendError('{}: no override result to keep for {}'.format(source, name))
        keep = '    TrovaBinding::keepOverrideResult(this, "{}()", pyResult);\n'.format(function)
        texts[source] = text[:at + len(conversion)] + keep + text[at + len(conversion):]
        count += 1
    return count


# The sources of the simulation callbacks, which the simulation's thread
# calls.
SIMULATION_CALLBACK_SOURCES = ('customersimulator_wrapper.cpp', 'pycustomersimulator_wrapper.cpp')
HOST_OBJECT_ARGUMENT = re.compile(r'(Shiboken::Conversions::pointerToPython\(reinterpret_cast<SbkObjectType \*>'
                                  r'\(SbktrovaautoTypes\[SBK_I[A-Z]+_IDX\]\), \w+\))')
HOST_OBJECTS_ARGUMENT = re.compile(r'(Shiboken::Conversions::copyToPython\(SbktrovaautoTypeConverters'
                                   r'\[SBK_TROVAAUTO_QLIST_I[A-Z]+PTR_IDX\], &\w+\))')
HOLDER_ARGUMENT = re.compile(r'Shiboken::Conversions::referenceToPython\((reinterpret_cast<SbkObjectType \*>'
                             r'\(SbktrovaautoTypes\[SBK_OBJ[A-Z]+_IDX\]\)), &(\w+)\)')
ARGUMENT_TUPLE = re.compile(r'(?P<head>Py_BuildValue\("\(\w+\)",\n)(?P<arguments>(?:.*\n)*?)(?P<tail>    \)\);\n)'
                            r'(?P<invalidations>(?:    TrovaBinding::InvalidateAfterUse invalidateArg\d+\(pyArgs, \d+\);\n)*)')


def lent_holders(match):
    """An override's argument tuple and invalidations with its holders
    lent from the pool."""
    lines = match.group('arguments').split('\n')
    invalidations = match.group('invalidations')
    for index, line in enumerate(lines):
        holder = HOLDER_ARGUMENT.search(line)
        if not holder:
            continue
        lines[index] = HOLDER_ARGUMENT.sub(r'TrovaBinding::lendHolder(\1, \2)', line)
        invalidation = '    TrovaBinding::InvalidateAfterUse invalidateArg{}(pyArgs, {});\n'.format(index + 1, index)
        if invalidation not in invalidations:
            raise MendError('a holder argument that is not invalidated')
        invalidations = invalidations.replace(invalidation, '    TrovaBinding::HolderLoan loanArg{}(pyArgs, {}, {});\n'.format(
            index + 1, index, holder.group(2)))
    return match.group('head') + '\n'.join(lines) + match.group('tail') + invalidations


def mend_callback_arguments(texts):
    """The arguments of the simulation callbacks: each call made Python
    objects of its vehicle, roads and holders and freed them again, on the
    simulation's thread, and every one changed shiboken's table of wrappers,
    which PySide2's QObject wrappers read without the interpreter lock on
    the program's thread: a crash now and then. A host object's Python
    object now stays until the host retires the object
    (TrovaBinding::retainedHostObject), and the holders come from a pool
    (TrovaBinding::lendHolder, HolderLoan), which copies the host's value in
    and out and invalidates the holder after the call, as before."""
    count = 0
    for source in SIMULATION_CALLBACK_SOURCES:
        if source not in texts:
            continue
        text = texts[source]
        holders = len(HOLDER_ARGUMENT.findall(text))
        try:
            text = ARGUMENT_TUPLE.sub(lent_holders, text)
        except MendError as error:
            raise MendError('{}: {}'.format(source, error)) from None
        if HOLDER_ARGUMENT.search(text):
            raise MendError('{}: a holder argument outside an argument tuple'.format(source))
        text, objects = HOST_OBJECT_ARGUMENT.subn(r'TrovaBinding::retainedHostObject(\1)', text)
        text, lists = HOST_OBJECTS_ARGUMENT.subn(r'TrovaBinding::retainedHostObjects(\1)', text)
        texts[source] = text
        count += holders + objects + lists
    return count


SOURCE_MENDS = (mend_pure_virtual_errors, mend_keyword_arguments, mend_argument_errors,
                mend_sequence_checks, mend_attribute_setters, mend_view_traversal, mend_view_registration,
                mend_smart_pointers, mend_invalidate_after_use, mend_argument_checks, mend_setter_values,
                mend_override_results, mend_namespace_creation, mend_host_thread_states, mend_result_keeping,
                mend_string_conversions, mend_string_results, mend_help_texts, mend_argument_unpacking,
                mend_number_conversions, mend_retired_objects, mend_untyped_result_warnings,
                mend_failed_result_conversions, mend_unit_pointers, mend_override_failures, mend_host_waits,
                mend_plugin_override_probe, mend_meta_object_locks, mend_event_delivery_locks, mend_qobject_keywords,
                mend_kept_arguments, mend_wrapper_downcasts, mend_point_results, mend_wrapper_destructors)
# Mends that see every source of the module at once, after SOURCE_MENDS.
MODULE_MENDS = (mend_pointed_objects, mend_kept_object_checks, mend_kept_override_results, mend_callback_arguments)
HEADER_MENDS = (mend_override_cache,)


def add_support_include(text, module):
    marker = '#include "{}_python.h"\n'.format(module)
    if marker not in text:
        raise MendError('no module include to put the support include after')
    return text.replace(marker, marker + SUPPORT_INCLUDE, 1)


def mended(path, mends, totals):
    text = path.read_text()
    for mend in mends:
        try:
            text, count = mend(text)
        except MendError as error:
            raise MendError('{}: {}'.format(path.name, error)) from None
        totals[mend.__name__] += count
    return text


# File-scope helpers that every generated source defines again under the same
# name; each file gets its own name for them inside a shared compilation unit.
FILE_LOCAL_NAMES = ('typeNameOf', 'mi_offsets')


def write_buckets(folder, module, bucket_count):
    """Folds the generated sources into bucket_count compilation units.

    The generated sources share most of their (heavy) includes, so compiling
    them together saves most of the build time. A source keeps its bucket
    while it exists (chosen by a hash of its name), so adding a type changes
    one bucket only.
    """
    buckets = [[] for _ in range(bucket_count)]
    for source in sorted(folder.glob('*_wrapper.cpp')):
        buckets[zlib.crc32(source.name.encode()) % bucket_count].append(source.name)
    for number, sources in enumerate(buckets, start=1):
        lines = ['// Generated by postgen.py: the sources of one compilation unit.\n']
        for index, source in enumerate(sources):
            local = '_{}_{}'.format(number, index)
            lines += ['#define {0} {0}{1}\n'.format(name, local) for name in FILE_LOCAL_NAMES]
            lines.append('#include "{}"\n'.format(source))
            lines += ['#undef {}\n'.format(name) for name in FILE_LOCAL_NAMES]
        (folder / '{}_bucket_{}.cpp'.format(module, number)).write_text(''.join(lines))


def write_host_classes(folder, module, sources):
    """Writes <module>_host_classes.h: the host classes the module binds as
    object types (wrapped, without the copy conversion of a value type), as
    TROVA_HOST_CLASSES(X), which calls X(type, "name") for each, so that a
    check of the host classes covers every one the module binds."""
    entries = []
    for name, text in sorted(sources.items()):
        bound = re.search(r'registerConverterName\(converter, typeid\((::[\w:]+)\)\.name\(\)\);', text)
        if bound and '_COPY' not in text:
            entries.append('    X({0}, "{1}")'.format(bound.group(1), bound.group(1)[2:]))
    lines = ['// Generated by postgen.py: the host classes {} binds as object types.\n'.format(module),
             '#define TROVA_HOST_CLASSES(X) \\\n', ' \\\n'.join(entries), '\n']
    (folder / '{}_host_classes.h'.format(module)).write_text(''.join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder', type=pathlib.Path)
    parser.add_argument('--buckets', type=int, default=8)
    parser.add_argument('--unused', action='append', default=[], metavar='MEND',
                        help='a mend (without its mend_ prefix) that has nothing to change in this module')
    options = parser.parse_args()
    folder, module = options.folder, options.folder.name
    totals = {mend.__name__: 0 for mend in SOURCE_MENDS + MODULE_MENDS + HEADER_MENDS}
    try:
        sources = {source.name: mended(source, SOURCE_MENDS, totals)
                   for source in sorted(folder.glob('*_wrapper.cpp'))}
        for mend in MODULE_MENDS:
            totals[mend.__name__] += mend(sources)
        for name, text in sources.items():
            (folder / name).write_text(add_support_include(text, module))
        for header in sorted(folder.glob('*_wrapper.h')):
            header.write_text(mended(header, HEADER_MENDS, totals))
    except MendError as error:
        sys.exit('postgen.py: {}: the generator no longer writes what this step expects'.format(error))
    write_host_classes(folder, module, sources)
    counts = {name[len('mend_'):]: count for name, count in totals.items()}
    summary = ', '.join('{} {}'.format(name, count) for name, count in counts.items())
    (folder / 'postgen.log').write_text(summary + '\n')
    check_counts(module, counts, set(options.unused))
    write_buckets(folder, module, options.buckets)


def check_counts(module, counts, unused):
    """Stops the build when a mend changed nothing that the module does not
    name as unused, or changed something that it does."""
    unknown = sorted(unused - counts.keys())
    if unknown:
        sys.exit('postgen.py: {}: no such mend: {}'.format(module, ', '.join(unknown)))
    idle = [name for name, count in counts.items() if count == 0 and name not in unused]
    if idle:
        sys.exit('postgen.py: {}: these mends changed nothing, so the generated code they mend has changed '
                 '(a module without such sites names them with --unused): {}'.format(module, ', '.join(idle)))
    applied = [name for name in sorted(unused) if counts[name] > 0]
    if applied:
        sys.exit('postgen.py: {}: named as unused but changed something: {}'.format(module, ', '.join(applied)))


if __name__ == '__main__':
    main()
