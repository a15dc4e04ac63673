"""The external vehicle, its shared pointer, the host's autonomous-driving
service and the controller: the reference host's service as a Python
program reaches it, and Python implementations that the host calls (the
probe's ProbeAutoHost makes the host's calls)."""

import gc
import warnings

import pytest
from PySide2.QtCore import QCoreApplication, QEvent, QObject

import trovaauto
import trovaprobe
from conftest import assert_wrong_arguments, raises_with

Autonomous = trovaauto.TrovaAutonomous
AutoVehiType = Autonomous.AutoVehiType
SharedPointer = getattr(trovaauto, 'QSharedPointer<TrovaAutonomous::IExternalVehicle >')
AutoHost = trovaprobe.ProbeAutoHost


@pytest.fixture
def root(host):
    """The reference host's root interface."""
    host.publishHost(True, False)
    yield trovaauto.corvexIFace()
    gc.collect()


@pytest.fixture
def service(root):
    """The reference host's service; a child of the root's Python object,
    usable while that lives."""
    return root.autoInterface()


def status(kind=AutoVehiType.AV, vehicle_id=0):
    made = Autonomous.VehiStatus()
    made.vehiStableStatus.autoType = kind
    made.vehiStableStatus.id = vehicle_id
    made.vehiDynaStatus.speed = 12.5
    return made


def step(x):
    made = Autonomous.VehiDrivingOneStep()
    made.vehiDynaStatus.x = x
    return made


def test_the_root_interface_hands_out_the_hosts_service(root, service):
    assert type(service) is Autonomous.ITrovaAutoInterface
    assert root.autoInterface() is service
    assert trovaauto.TrovaInterface().autoInterface() is None


def test_a_python_root_interface_hands_its_own_service_to_the_host():
    class Root(trovaauto.TrovaInterface):
        def autoInterface(self):
            return self.service

    made = Root()
    made.service = PythonService()
    assert AutoHost.serviceOf(made) is made.service


def test_a_vehicle_is_created_read_back_and_removed_with_its_last_pointer(service):
    vehicle = service.createExternalVehicle(status(AutoVehiType.EV, 41))
    assert type(vehicle) is SharedPointer and vehicle
    assert (vehicle.id(), vehicle.getAutoVehiType(), vehicle.getVehicle().id()) == (41, AutoVehiType.EV, 41)
    assert vehicle.getVehicle().isExternal()
    assert AutoHost.hostVehicleStatus(41).vehiDynaStatus.speed == 12.5
    assert not service.createExternalVehicle(status(vehicle_id=41))
    assert not service.createExternalVehicle(status(vehicle_id=-1))
    second = vehicle.__copy__()
    del vehicle
    gc.collect()
    assert AutoHost.hostVehicleIds() == [41] and second.id() == 41
    del second
    gc.collect()
    assert AutoHost.hostVehicleIds() == []


def test_the_host_writes_the_identifier_it_chose_into_a_status_it_is_lent(service):
    lent = status()
    vehicle = service.createExternalVehicle2(lent)
    assert lent.vehiStableStatus.id == vehicle.id() > 0
    assert not service.createExternalVehicle2(None)


def test_vehicles_are_updated_and_driven_by_identifier(service):
    first, second = service.createExternalVehicle(status()), service.createExternalVehicle(status())
    moved = Autonomous.VehiDynaStatus()
    moved.x = 4.0
    assert service.updateExternalVehicle(first.id(), moved)
    assert AutoHost.hostVehicleStatus(first.id()).vehiDynaStatus.x == 4.0
    assert not service.updateExternalVehicle(999, moved) and not service.updateExternalVehicle2(first.id(), None)
    assert service.driveOneExternalVehicleByOneStep(second.id(), step(7.0))
    assert first.drive(step(8.0))
    driven = service.driveExternalVehiclesByOneStep({first.id(): step(9.0), 999: step(1.0)})
    assert driven == [first.id()]
    assert service.driveExternalVehiclesByOneStep({}) == []
    assert [AutoHost.hostVehicleSteps(vehicle.id()) for vehicle in (first, second)] == [2, 1]
    assert AutoHost.hostVehicleStatus(first.id()).vehiDynaStatus.x == 9.0


def test_the_services_methods_refuse_wrong_arguments(service):
    name = 'TrovaAutonomous.ITrovaAutoInterface.'
    assert_wrong_arguments(name + 'driveExternalVehiclesByOneStep', service.driveExternalVehiclesByOneStep,
                           {1: Autonomous.VehiDynaStatus()})
    assert_wrong_arguments(name + 'createExternalVehicle', service.createExternalVehicle, None)
    raises_with(TypeError, 'updateExternalVehicle expected 2 arguments, got 1',
                service.updateExternalVehicle, 1)


def test_a_default_status_is_new_each_time(service):
    made, other = service.createDefaultVehiStatus(), Autonomous.ITrovaAutoInterface.createDefaultVehiStatus(
        PythonService())
    made.vehiStableStatus.id = 3
    assert other.vehiStableStatus.autoType is AutoVehiType.Null and other.vehiStableStatus.id == 0
    assert service.createDefaultVehiStatus().vehiStableStatus.id == 0


def test_the_shared_pointer_forwards_to_the_vehicle(service):
    pointer = service.createExternalVehicle(status())
    vehicle = pointer.get()
    assert pointer.get() is vehicle and type(vehicle) is Autonomous.IExternalVehicle
    pointer.note = 'kept on the pointer'
    assert pointer.note == 'kept on the pointer' and not hasattr(vehicle, 'note')
    vehicle.tag = 1
    pointer.tag = 2
    assert vehicle.tag == 2
    raises_with(AttributeError, "'trovaauto.QSharedPointer_TrovaAutonomous_IExternal' object has no attribute 'speed'",
                getattr, pointer, 'speed')
    del pointer
    gc.collect()
    with pytest.raises(RuntimeError):
        vehicle.id()


def test_a_null_shared_pointer(service):
    pointer = service.createExternalVehicle2(None)
    assert not pointer and pointer.get() is None
    raises_with(AttributeError, "'trovaauto.QSharedPointer_TrovaAutonomous_IExternal' object has no attribute 'id'",
                getattr, pointer, 'id')
    pointer.id = 3
    assert pointer.id == 3


def test_shared_pointers_come_from_the_host_only(service, delete_native):
    raises_with(TypeError, 'trovaauto.QSharedPointer_TrovaAutonomous_IExternalVehicle cannot be instantiated: it holds '
                           'a shared pointer, and only the host makes shared pointers', SharedPointer)
    gone = service.createExternalVehicle(status())
    delete_native(gone)
    for use in (lambda: bool(gone), gone.get, lambda: setattr(gone, 'x', 1)):
        with pytest.raises(RuntimeError):
            use()
    assert AutoHost.hostVehicleIds() == []


class Vehicle(Autonomous.IExternalVehicle):
    """An external vehicle made in Python; drive answers what drive_result
    says and records the steps it got."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.steps = []
        self.drive_result = True

    def id(self):
        return 21

    def drive(self, drivingOneStep):
        self.steps.append(drivingOneStep.vehiDynaStatus.x)
        return self.drive_result


@pytest.mark.parametrize('name', ['IExternalVehicle', 'ITrovaAutoInterface', 'ITrovaAuto'])
def test_the_interfaces_are_abstract(name):
    raises_with(NotImplementedError, "'TrovaAutonomous::{}' represents a C++ abstract class and cannot be "
                "instantiated".format(name), getattr(Autonomous, name))


def test_a_python_vehicle_ignores_constructor_arguments():
    made = Vehicle(1, 'two', three=3)
    assert made.id() == 21 and made.getAutoVehiType() is AutoVehiType.Null
    assert AutoHost.autoVehiTypeOf(made) is AutoVehiType.Null
    assert_wrong_arguments('TrovaAutonomous.IExternalVehicle.drive', Autonomous.IExternalVehicle.drive, made,
                           Autonomous.VehiDynaStatus())
    raises_with(NotImplementedError, "pure virtual method 'IExternalVehicle.getVehicle()' not implemented.",
                made.getVehicle)


def test_the_host_drives_a_python_vehicle_from_its_own_thread():
    vehicle = Vehicle()
    assert AutoHost.driveFromThread(vehicle, 2.5) and AutoHost.vehicleIdFromThread(vehicle) == 21
    vehicle.drive_result = None
    with pytest.warns(RuntimeWarning, match=r'Invalid return value in function IExternalVehicle\.drive, '
                                            r'expected bool, got NoneType\.'):
        assert not AutoHost.drive(vehicle, 3.5)
    assert vehicle.steps == [2.5, 3.5]


def test_a_vehicle_without_drive_gives_the_host_false():
    class OnlyId(Autonomous.IExternalVehicle):
        def id(self):
            return 1

    with pytest.raises(NotImplementedError, match=r"pure virtual method 'IExternalVehicle\.drive\(\)'"):
        AutoHost.drive(OnlyId(), 1.0)


def test_a_vehicle_type_of_the_wrong_kind_gives_the_host_null():
    class Typed(Vehicle):
        def getAutoVehiType(self):
            return 3

    with pytest.warns(RuntimeWarning, match=r'IExternalVehicle\.getAutoVehiType, expected '
                                            r'trovaauto\.TrovaAutonomous\.AutoVehiType, got int'):
        assert AutoHost.autoVehiTypeOf(Typed()) is AutoVehiType.Null


class PythonService(Autonomous.ITrovaAutoInterface):
    """A service made in Python: answers with what the test sets and keeps
    what it was given."""

    def __init__(self):
        super().__init__()
        self.given = []
        self.answer = None

    def createExternalVehicle(self, vs):
        self.given.append(vs)
        return self.answer

    def driveExternalVehiclesByOneStep(self, hDrivingOneSteps):
        self.given.append(hDrivingOneSteps)
        return self.answer


def test_a_python_services_answers_reach_the_host(service):
    python = PythonService()
    python.answer = [3, 5, 3]
    assert AutoHost.driveVehicles(python, [5, 3]) == [3, 5]
    assert sorted(python.given[0]) == [3, 5] and type(python.given[0][3]) is Autonomous.VehiDrivingOneStep
    python.answer = service.createExternalVehicle(status(vehicle_id=77))
    assert AutoHost.createVehicle(python, status()) == 77
    assert python.given[1].vehiDynaStatus.speed == 12.5


@pytest.mark.parametrize('call, expected', [
    (lambda python: AutoHost.driveVehicles(python, [1]), 'set'),
    (lambda python: AutoHost.createVehicle(python, status()), 'QSharedPointer'),
])
def test_a_python_service_answering_with_the_wrong_type_gives_the_host_nothing(call, expected):
    python = PythonService()
    python.answer = 'no'
    with pytest.warns(RuntimeWarning, match=r'expected {}, got str\.'.format(expected)):
        assert call(python) in ([], -1)


def test_a_python_service_without_a_method_falls_back_or_raises():
    python = PythonService()
    assert not python.updateExternalVehicle2(1, Autonomous.VehiDynaStatus())
    assert not python.createExternalVehicle2(None)
    raises_with(NotImplementedError, "pure virtual method 'ITrovaAutoInterface.updateExternalVehicle()' not "
                "implemented.", python.updateExternalVehicle, 1, Autonomous.VehiDynaStatus())


class Lender(Autonomous.ITrovaAutoInterface):
    """Changes the records the host lends it, keeps them, and may raise."""

    def __init__(self, fail, vehicle):
        super().__init__()
        self.kept = []
        self.fail = fail
        self.vehicle = vehicle

    def createExternalVehicle2(self, pvs):
        pvs.vehiStableStatus.id = 88
        return self.lent(pvs, self.vehicle)

    def updateExternalVehicle2(self, id, pvs):
        pvs.x = 9.0
        return self.lent(pvs, True)

    def lent(self, record, answer):
        self.kept.append(record)
        if self.fail:
            raise ValueError('refused on purpose')
        return answer


@pytest.mark.parametrize('fail', [False, True], ids=['answers', 'raises'])
def test_a_record_the_host_lends_is_changed_in_place_and_unusable_afterwards(service, fail):
    lender = Lender(fail, service.createExternalVehicle2(None))
    assert AutoHost.createVehicleFromHostStatus(lender, 0) == 88
    assert AutoHost.updateFromHostStatus(lender, 1) == 9.0
    for kept in lender.kept:
        with pytest.raises(RuntimeError):
            kept.toString()


class Controller(Autonomous.ITrovaAuto):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.flags = []

    def beforeStartWrap(self, keepOn):
        self.flags.append(keepOn)
        return False

    def event(self, event):
        return 'handled'


def test_a_controller_is_a_qt_object_with_a_parent():
    parent = QObject()
    child = Controller(parent)
    assert child.parent() is parent and child.start() and child.stop()
    raises_with(TypeError, "trovaauto.TrovaAutonomous.ITrovaAuto(): got multiple values for keyword argument "
                "'parent'.", Controller, parent, parent=parent)
    with pytest.raises(AttributeError):
        Controller(noSuchProperty=1)
    assert Controller(objectName='named').objectName() == 'named'


def test_the_keep_on_flag_passes_one_way():
    controller = Controller()
    assert AutoHost.keepsOnBeforeStart(controller)
    assert controller.flags == [True]
    host_made = AutoHost.hostController()
    assert not AutoHost.keepsOnBeforeStart(host_made)
    assert host_made.beforeStartWrap(True) is None
    assert_wrong_arguments('TrovaAutonomous.ITrovaAuto.beforeStartWrap', host_made.beforeStartWrap, 1)
    raises_with(NotImplementedError, "pure virtual method 'ITrovaAuto.afterStopWrap()' not implemented.",
                controller.afterStopWrap)


def test_an_event_answer_of_the_wrong_type_gives_qt_false():
    application = QCoreApplication.instance() or QCoreApplication([])
    controller = Controller(application)
    with pytest.warns(RuntimeWarning, match=r'Invalid return value in function ITrovaAuto\.event, expected bool'):
        assert not QCoreApplication.sendEvent(controller, QEvent(QEvent.User))
