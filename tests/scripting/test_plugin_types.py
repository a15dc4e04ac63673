"""The plug-in types as Python sees them and as the host calls them: their
signatures and surface, the plug-in's constructor and the factory's
argument rules, and the host's calls into a plug-in and its network
callbacks (through the probe), with the values they hand back."""

import gc
import warnings

import pytest

import trovaauto
import trovaprobe
from conftest import own_methods, raises_with, registered_signatures
from plugin_signatures import METHODS, method_names, signatures

Host = trovaprobe.ProbePluginHost
TYPES = sorted(METHODS)


@pytest.mark.parametrize('name', TYPES)
def test_every_type_registers_its_signatures(name):
    assert registered_signatures(name) == signatures(name)


@pytest.mark.parametrize('name', TYPES)
def test_the_class_holds_its_own_methods_and_nothing_unbound(name):
    cls = getattr(trovaauto, name)
    assert own_methods(cls) == method_names(name)
    assert not {'customerGui', 'removeItemFromScene', 'lastCalledMethod', 'buildError'} & set(dir(cls))


def test_py_customer_net_adds_four_ref_members_to_customer_net():
    assert trovaauto.PyCustomerNet.__bases__ == (trovaauto.CustomerNet,)
    added = set(dir(trovaauto.PyCustomerNet)) - set(dir(trovaauto.CustomerNet))
    assert added == {'ref_netFileSuffix', 'ref_curvaturePrecision', 'ref_curvatureMinDist', 'ref_labelNameAndFont'}


TEXTS = ('name', 'description', 'category', 'version', 'uuid')


@pytest.mark.parametrize('args, kwargs, texts', [
    ((), {}, ('defaultPlugin', '', '', '', '')),
    (('a', 'b', 'c', 'd', 'e'), {}, ('a', 'b', 'c', 'd', 'e')),
    (('a',), {'uuid': 'u', 'version': 'v'}, ('a', '', '', 'v', 'u')),
    ((), {'category': 'c', 'other': 1}, ('defaultPlugin', '', 'c', '', '')),
])
def test_the_plugin_keeps_its_five_texts(args, kwargs, texts):
    plugin = trovaauto.TrovaPlugin(*args, **kwargs)
    assert tuple(getattr(plugin, text)() for text in TEXTS) == texts


@pytest.mark.parametrize('args, kwargs, message', [
    (('a',), {'name': 'b'}, "got multiple values for keyword argument 'name'."),
    (('a', 'b', 'c'), {'category': 'x'}, "got multiple values for keyword argument 'category'."),
    (tuple('abcdef'), {}, 'too many arguments'),
    (tuple('abcd'), {'uuid': 'e', 'other': 1}, 'too many arguments'),
])
def test_plugin_constructor_errors(args, kwargs, message):
    raises_with(TypeError, 'trovaauto.TrovaPlugin(): ' + message, trovaauto.TrovaPlugin, *args, **kwargs)


@pytest.mark.parametrize('args, kwargs, message', [
    ((), {}, 'not enough arguments'),
    ((), {'pPlugin': trovaauto.TrovaPlugin()}, 'not enough arguments'),
    ((trovaauto.TrovaPlugin(), {}, {}), {}, 'too many arguments'),
    ((trovaauto.TrovaPlugin(), {}), {'jsonConfig': {}}, 'too many arguments'),
])
def test_build_argument_counts(args, kwargs, message):
    raises_with(TypeError, 'trovaauto.CorvexFactory.build(): ' + message, trovaauto.CorvexFactory().build, *args,
                **kwargs)


@pytest.mark.parametrize('args', [('plugin',), (trovaauto.CustomerNet(),), (None, 'config')])
def test_build_refuses_what_is_no_plugin_or_configuration(args):
    with pytest.raises(TypeError, match="'trovaauto.CorvexFactory.build' called with wrong argument types"):
        trovaauto.CorvexFactory().build(*args)


def test_the_plugin_flag_belongs_to_the_class():
    try:
        trovaauto.TrovaPlugin.setIsPlugin(True)
        assert trovaauto.TrovaPlugin.isPlugin() is True
    finally:
        trovaauto.TrovaPlugin.setIsPlugin(False)
    assert trovaauto.TrovaPlugin.isPlugin() is False


def test_the_plugin_keeps_names_and_configuration_without_looking_at_files():
    plugin = trovaauto.TrovaPlugin()
    plugin.setLibrary('/no/such/folder/libcolours.so.2')
    plugin.setWorkspace('/no/workspace')
    plugin.setCorvexDir('/no/corvex')
    plugin.setCorvexConfig({'a': 1})
    plugin.setConfigProperty('b', 'x')
    assert (plugin.library(), plugin.pluginFileName(), plugin.pluginFileBaseName(), plugin.pluginFileSuffix()) == \
        ('/no/such/folder/libcolours.so.2', 'libcolours.so.2', 'libcolours.so', '2')
    assert (plugin.workspace(), plugin.corvexDir(), plugin.corvexConfig()) == \
        ('/no/workspace', '/no/corvex', {'a': 1, 'b': 'x'})


def test_call_method_never_reads_the_pointers_it_is_given():
    plugin = trovaauto.TrovaPlugin()
    assert Host.callMethodWithAddresses(plugin, 'colourLinks', 3) == 'colourLinks:3'
    assert plugin.callMethod('again', []) is None
    assert Host.callMethodWithAddresses(plugin, 'again', 0) == 'again:0'


def raising(*args):
    raise ValueError('override failed')


@pytest.mark.parametrize('override, warned', [
    (lambda self: None, None),
    (lambda self: 5, 'Invalid return value in function TrovaPlugin.customerNet, expected trovaauto.CustomerNet, '
                     'got int.'),
    (raising, None),
])
def test_customer_net_results_the_host_gets_null_for(override, warned):
    plugin = type('Plugin', (trovaauto.TrovaPlugin,), {'customerNet': override})()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.customerNet(plugin) is None
    assert [str(warning.message) for warning in caught] == ([warned] if warned else [])


def test_a_callback_object_made_in_the_override_lives_while_the_plugin_does():
    class Net(trovaauto.CustomerNet):
        def netFileSuffix(self, suffix):
            return True

    plugin = type('Plugin', (trovaauto.TrovaPlugin,), {'customerNet': lambda self: Net()})()
    net = Host.customerNet(plugin)
    del net
    gc.collect()
    assert Host.netFileSuffix(Host.customerNet(plugin), 'trova') == [True, 'trova']


def test_a_python_made_plugin_called_unbound_runs_the_host_implementation():
    plugin = type('Plugin', (trovaauto.TrovaPlugin,), {'customerNet': lambda self: trovaauto.CustomerNet(),
                                                       'projName': lambda self: 'mine'})()
    assert trovaauto.TrovaPlugin.customerNet(plugin) is None
    assert (trovaauto.TrovaPlugin.projName(plugin), Host.projName(plugin)) == ('', 'mine')


def subclass(base, **methods):
    return type('Py' + base, (getattr(trovaauto, base),), methods)()


def set_suffix(self, holder):
    holder.value = 'colours'
    return True


def replace_suffix(self, suffix):
    suffix = 'colours'
    return bool(suffix)


def set_min_dist(self, item_type, item_id, holder):
    holder.value = 7.5


def set_label(self, item_type, item_id, prop, size):
    prop.value, size.value = 2, 4.5


def set_precision(self, item_type, item_id, extend1, extend2, precision):
    extend1.value, extend2.value, precision.value = 1.0, 2.0, 0.25
    return item_type == 65541


def assign_text_to_real(self, item_type, item_id, holder):
    holder.value = 'far'
    return True


# What the host's plain members give back to the host: through the ref_
# member's holders on a PyCustomerNet, never through a plain override's copy.
@pytest.mark.parametrize('net, call, args, result', [
    (subclass('PyCustomerNet', ref_netFileSuffix=set_suffix), Host.netFileSuffix, ('trova',), [True, 'colours']),
    (subclass('CustomerNet', netFileSuffix=replace_suffix), Host.netFileSuffix, ('trova',), [True, 'trova']),
    (subclass('PyCustomerNet', netFileSuffix=replace_suffix), Host.netFileSuffix, ('trova',), [True, 'trova']),
    (subclass('PyCustomerNet'), Host.netFileSuffix, ('trova',), [False, 'trova']),
    (subclass('PyCustomerNet', ref_curvaturePrecision=set_precision), Host.curvaturePrecision,
     (65541, 3, 10.0, 10.0, 1.0), [True, 1.0, 2.0, 0.25]),
    (subclass('PyCustomerNet', ref_curvaturePrecision=set_precision), Host.curvaturePrecision,
     (65538, 3, 10.0, 10.0, 1.0), [False, 10.0, 10.0, 1.0]),
    (subclass('PyCustomerNet', ref_labelNameAndFont=set_label), Host.labelNameAndFont, (65538, 1, 0, 3.0),
     [None, 2, 4.5]),
    (subclass('CustomerNet', labelNameAndFont=set_label), Host.labelNameAndFont, (65538, 1, 0, 3.0),
     [None, 0, 3.0]),
    (subclass('PyCustomerNet', ref_curvatureMinDist=assign_text_to_real), Host.curvatureMinDist, (65541, 1, 2.0),
     [False, 2.0]),
    (subclass('CustomerNet', linkType=lambda self, types: types.append('mine') or True), Host.linkType,
     (['road'],), [True, ['road']]),
])
def test_what_reaches_the_host_through_references(net, call, args, result):
    assert call(net, *args) == result


def test_a_holder_set_before_an_unusable_result_keeps_its_value_and_the_host_gets_false():
    net = subclass('PyCustomerNet', ref_curvatureMinDist=set_min_dist)
    with pytest.warns(RuntimeWarning, match='PyCustomerNet.ref_curvatureMinDist, expected bool, got NoneType'):
        assert Host.curvatureMinDist(net, 65541, 1, 2.0) == [False, 2.0]
    with pytest.warns(RuntimeWarning):
        assert Host.refCurvatureMinDist(net, 65541, 1, 2.0) == [False, 7.5]


def test_what_the_host_lends_a_callback_is_unusable_after_it():
    kept = []

    def keep(self, holder):
        kept.append(holder)
        return False

    Host.netFileSuffix(subclass('PyCustomerNet', ref_netFileSuffix=keep), 'trova')
    raises_with(RuntimeError, 'Internal C++ object (trovaauto.objstring) already deleted.', getattr, kept[0], 'value')


@pytest.mark.parametrize('result, table, warned', [
    ({'routes': 'CREATE TABLE routes (id INTEGER)'}, {'routes': 'CREATE TABLE routes (id INTEGER)'}, False),
    (['CREATE TABLE routes (id INTEGER)'], {}, True),
])
def test_customer_table_ddl_results(result, table, warned):
    net = subclass('CustomerNet', customerTableDDL=lambda self: result)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        assert Host.customerTableDDL(net) == table
    assert [str(warning.message) for warning in caught] == (
        ['Invalid return value in function CustomerNet.customerTableDDL, expected map, got list.'] if warned else [])


def test_a_host_made_py_customer_net_arrives_as_one():
    net = Host.hostMadeNet()
    assert type(net) is trovaauto.PyCustomerNet
    holder = trovaauto.objstring('kept')
    assert net.ref_netFileSuffix(holder) is False and holder.value == 'kept'


@pytest.mark.parametrize('call, args', [
    ('curvatureMinDist', (1, 2, 3)),
    ('ref_curvatureMinDist', (1, 2, 3.0)),
    ('ref_netFileSuffix', ('text',)),
    ('ref_netFileSuffix', (None,)),
])
def test_reference_parameters_refuse_the_wrong_kinds(call, args):
    with pytest.raises(TypeError, match="'trovaauto.PyCustomerNet.{}' called with wrong argument".format(call)):
        getattr(trovaauto.PyCustomerNet(), call)(*args)


def test_python_calls_with_references_leave_the_callers_values():
    net = trovaauto.CustomerNet()
    assert net.curvatureMinDist(1, 2, 3.0) is False
    assert net.afterViewKeyPressEvent(None) is None


# The holders of the module core hold one value each, without virtual
# members; the factory has no virtual member at all. Every interface has a
# virtual destructor, so that freeing a Python-made object runs its
# wrapper's destructor.
HOLDERS = {'objint', 'objint64', 'objlong', 'objreal', 'objstring', 'objbool', 'objUnitOfMeasure'}
NO_VIRTUAL_DESTRUCTOR = {'CorvexFactory'}
HOST_CLASSES = sorted((name, traits) for name, traits in trovaprobe.ProbeHostClasses.traits().items()
                      if name not in HOLDERS)


def python_class(name):
    cls = trovaauto
    for part in name.split('::'):
        cls = getattr(cls, part)
    return cls


@pytest.mark.parametrize('name, traits', HOST_CLASSES, ids=[name for name, _ in HOST_CLASSES])
def test_every_bound_host_class_follows_the_host_api_rules(name, traits):
    assert traits['polymorphic'] == (name != 'CorvexFactory')
    assert traits['virtualDestructor'] == (name.split('::')[-1] not in NO_VIRTUAL_DESTRUCTOR)
    try:
        python_class(name)()
        refused = False
    except NotImplementedError as error:
        refused = 'represents a C++ abstract class' in str(error)
    assert traits['abstract'] == refused
    assert traits['abstract'] or traits['defaultConstructible']


def test_the_host_class_check_sees_the_plugin_classes():
    names = {name for name, _ in HOST_CLASSES}
    assert {'TrovaPlugin', 'CorvexFactory', 'CustomerNet', 'PyCustomerNet', 'CustomerSimulator'} <= names
