/*
 * Sends Python values through the module's container converters and back, so that a test can
 * compare what went in with what came out. A container name selects a row of kInstances, the row
 * supplies a converter index and a function instantiated for the matching native type, and that
 * function converts to native and back to Python. The remaining functions build a list on the
 * native side and inspect the converter table itself. They use the Python C API, so the caller
 * must hold the interpreter lock, and the module must have filled its converter table beforehand.
 */
#include "ProbeConverters.h"

#include <trovaauto_python.h>

#include <TrovaInterface.h>

#include <QColor>
#include <QJsonObject>
#include <QPolygonF>
#include <QVector3D>

#include <algorithm>
#include <iterator>

namespace {

// Reads the module's table afresh on each call and keeps no copy, so it returns whatever the slot
// holds at that moment, which may be null as allConvertersSet allows for. The index is not
// range-checked: it has to be one of the module's SBK_ index constants, or a number from 0 up to,
// but not including, the converter count.
SbkConverter *moduleConverter(int index)
{
    return SbktrovaautoTypeConverters[index];
}

// Container must be the native type that the converter at this index was made for. Converters take
// the native side as an untyped pointer, so neither the compiler nor the runtime would notice a
// mismatch, and the converter would write one type into the memory of another. On refusal or a
// failed conversion the result is null with a Python exception set; on success it is a new
// reference that the caller owns.
template <class Container>
PyObject *roundTripThrough(int index, PyObject *value)
{
    SbkConverter *converter = moduleConverter(index);
    // This step picks a conversion function for this particular value and converts nothing yet. A
    // null result means that the converter does not accept the value, so the test below must come
    // before the function pointer is called.
    PythonToCppFunc toNative = Shiboken::Conversions::isPythonToCppConvertible(converter, value);
    if (!toNative) {
        // The message names the type of the outer value: an int given to a list converter reads
        // "the converter refuses int". Setting the exception is part of the contract, since
        // returning null to Python without one raises a SystemError instead of a useful error.
        PyErr_Format(PyExc_TypeError, "the converter refuses %s", Py_TYPE(value)->tp_name);
        return nullptr;
    }
    // Starts default-constructed and belongs to this call. The converter fills it in place, and it
    // is destroyed on return, after copyToPython has built the Python result from it. For
    // containers of pointers just the pointers are held here, so the objects they point to are
    // neither copied nor deleted.
    Container native;
    toNative(value, &native);
    // The conversion function returns void, so a failure inside it shows up just as a pending
    // Python exception. Without this check the half-filled container would be converted back and a
    // result returned with an exception still set, which Python reports as a SystemError. For the
    // same reason the caller must not enter with an exception already pending, because it would be
    // taken for a failure of this conversion.
    if (PyErr_Occurred())
        return nullptr;
    // The same converter handles the way back, so a difference between input and result can come
    // from either direction. The result is built from the native container alone, not from the
    // original value, which is why a round trip may return an equal object of another Python type.
    return Shiboken::Conversions::copyToPython(converter, &native);
}

using RoundTrip = PyObject *(*)(int, PyObject *);

// One row of the lookup table. The rows are brace-initialised by position, so the order of the
// fields must stay name, index, function. The index and the function belong together: the
// function's template argument has to be the container that the index stands for. Since the
// function is stored through a plain pointer type, instantiations for different containers fit in
// one array, and a new container needs just a new row.
struct Instance
{
    const char *name;
    int index;
    RoundTrip roundTrip;
};

// Each registered name of the module's converters, with its native container.
const Instance kInstances[] = {
    {"QList<QVariant>", SBK_TROVAAUTO_QLIST_QVARIANT_IDX, roundTripThrough<QList<QVariant>>},
    {"QMap<QString,QString>", SBK_TROVAAUTO_QMAP_QSTRING_QSTRING_IDX,
     roundTripThrough<QMap<QString, QString>>},
    {"QList<QString>&", SBK_TROVAAUTO_QLIST_QSTRING_IDX, roundTripThrough<QList<QString>>},
    {"QList<int>", SBK_TROVAAUTO_QLIST_INT_IDX, roundTripThrough<QList<int>>},
    {"QList<long>", SBK_TROVAAUTO_QLIST_LONG_IDX, roundTripThrough<QList<long>>},
    {"QList<QPointF>", SBK_TROVAAUTO_QLIST_QPOINTF_IDX, roundTripThrough<QList<QPointF>>},
    {"QList<QJsonObject>", SBK_TROVAAUTO_QLIST_QJSONOBJECT_IDX, roundTripThrough<QList<QJsonObject>>},
    {"const QList<QObject*>&", SBK_TROVAAUTO_QLIST_QOBJECTPTR_IDX, roundTripThrough<QList<QObject *>>},
    {"QList<QObject*>", SBK_TROVAAUTO_QLIST_QOBJECTPTR_IDX, roundTripThrough<QList<QObject *>>},
    {"QList<QByteArray>", SBK_TROVAAUTO_QLIST_QBYTEARRAY_IDX, roundTripThrough<QList<QByteArray>>},
    {"QList<QVector3D>", SBK_TROVAAUTO_QLIST_QVECTOR3D_IDX, roundTripThrough<QList<QVector3D>>},
    {"QVector<QList<QPointF>>", SBK_TROVAAUTO_QVECTOR_QLIST_QPOINTF_IDX,
     roundTripThrough<QVector<QList<QPointF>>>},
    {"QList<QPolygonF>", SBK_TROVAAUTO_QLIST_QPOLYGONF_IDX, roundTripThrough<QList<QPolygonF>>},
    {"QMap<qreal,QColor>", SBK_TROVAAUTO_QMAP_QREAL_QCOLOR_IDX, roundTripThrough<QMap<qreal, QColor>>},
    {"QMap<QString,QVariant>", SBK_TROVAAUTO_QMAP_QSTRING_QVARIANT_IDX,
     roundTripThrough<QMap<QString, QVariant>>},
    {"QSet<long>", SBK_TROVAAUTO_QSET_LONG_IDX, roundTripThrough<QSet<long>>},
    {"QPair<long,long>", SBK_TROVAAUTO_QPAIR_LONG_LONG_IDX, roundTripThrough<QPair<long, long>>},
    {"QMap<QString,QList<QVector3D>>", SBK_TROVAAUTO_QMAP_QSTRING_QLIST_QVECTOR3D_IDX,
     roundTripThrough<QMap<QString, QList<QVector3D>>>},
    {"QList<QMap<QString,QList<QVector3D>>>", SBK_TROVAAUTO_QLIST_QMAP_QSTRING_QLIST_QVECTOR3D_IDX,
     roundTripThrough<QList<QMap<QString, QList<QVector3D>>>>},
    {"QList<qreal>", SBK_TROVAAUTO_QLIST_QREAL_IDX, roundTripThrough<QList<qreal>>},
    {"QMap<int,qreal>", SBK_TROVAAUTO_QMAP_INT_QREAL_IDX, roundTripThrough<QMap<int, qreal>>},
    {"QVector<QPointF>", SBK_TROVAAUTO_QVECTOR_QPOINTF_IDX, roundTripThrough<QVector<QPointF>>},
    {"QHash<long,QVector<QPointF>>", SBK_TROVAAUTO_QHASH_LONG_QVECTOR_QPOINTF_IDX,
     roundTripThrough<QHash<long, QVector<QPointF>>>},
    {"QHash<QString,QHash<long,QVector<QPointF>>>", SBK_TROVAAUTO_QHASH_QSTRING_QHASH_LONG_QVECTOR_QPOINTF_IDX,
     roundTripThrough<QHash<QString, QHash<long, QVector<QPointF>>>>},
    {"QMap<int,int>", SBK_TROVAAUTO_QMAP_INT_INT_IDX, roundTripThrough<QMap<int, int>>},
    {"QList<void*>", SBK_TROVAAUTO_QLIST_VOIDPTR_IDX, roundTripThrough<QList<void *>>},
    {"QList<Online::DispatchInterval>", SBK_TROVAAUTO_QLIST_ONLINE_DISPATCHINTERVAL_IDX,
     roundTripThrough<QList<Online::DispatchInterval>>},
    {"QList<Online::DecipointFlowRatioByInterval>", SBK_TROVAAUTO_QLIST_ONLINE_DECIPOINTFLOWRATIOBYINTERVAL_IDX,
     roundTripThrough<QList<Online::DecipointFlowRatioByInterval>>},
    {"QList<Online::SignalContralParam>", SBK_TROVAAUTO_QLIST_ONLINE_SIGNALCONTRALPARAM_IDX,
     roundTripThrough<QList<Online::SignalContralParam>>},
    {"QList<ILaneConnector*>", SBK_TROVAAUTO_QLIST_ILANECONNECTORPTR_IDX,
     roundTripThrough<QList<ILaneConnector *>>},
    {"QList<Online::FollowingModelParam>", SBK_TROVAAUTO_QLIST_ONLINE_FOLLOWINGMODELPARAM_IDX,
     roundTripThrough<QList<Online::FollowingModelParam>>},
    {"QList<Online::FollowingParamByVehiType>", SBK_TROVAAUTO_QLIST_ONLINE_FOLLOWINGPARAMBYVEHITYPE_IDX,
     roundTripThrough<QList<Online::FollowingParamByVehiType>>},
    {"QList<Online::RoutingFlowRatio>", SBK_TROVAAUTO_QLIST_ONLINE_ROUTINGFLOWRATIO_IDX,
     roundTripThrough<QList<Online::RoutingFlowRatio>>},
    {"QList<Online::VehiComposition>", SBK_TROVAAUTO_QLIST_ONLINE_VEHICOMPOSITION_IDX,
     roundTripThrough<QList<Online::VehiComposition>>},
    {"QList<Online::DynaReduceSpeedIntervalParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNAREDUCESPEEDINTERVALPARAM_IDX,
     roundTripThrough<QList<Online::DynaReduceSpeedIntervalParam>>},
    {"QList<Online::DynaReduceSpeedVehiTypeParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNAREDUCESPEEDVEHITYPEPARAM_IDX,
     roundTripThrough<QList<Online::DynaReduceSpeedVehiTypeParam>>},
    {"QList<Online::DispatchTime>", SBK_TROVAAUTO_QLIST_ONLINE_DISPATCHTIME_IDX,
     roundTripThrough<QList<Online::DispatchTime>>},
    {"QList<ILaneObject*>", SBK_TROVAAUTO_QLIST_ILANEOBJECTPTR_IDX, roundTripThrough<QList<ILaneObject *>>},
    {"QList<_RoutingFLowRatio>", SBK_TROVAAUTO_QLIST__ROUTINGFLOWRATIO_IDX,
     roundTripThrough<QList<_RoutingFLowRatio>>},
    {"QList<_LaneLimitChange>", SBK_TROVAAUTO_QLIST__LANELIMITCHANGE_IDX,
     roundTripThrough<QList<_LaneLimitChange>>},
    {"QList<Online::ColorInterval>", SBK_TROVAAUTO_QLIST_ONLINE_COLORINTERVAL_IDX,
     roundTripThrough<QList<Online::ColorInterval>>},
    {"QList<Online::CrossPoint>", SBK_TROVAAUTO_QLIST_ONLINE_CROSSPOINT_IDX,
     roundTripThrough<QList<Online::CrossPoint>>},
    {"QList<Online::PassengerArrivings>", SBK_TROVAAUTO_QLIST_ONLINE_PASSENGERARRIVINGS_IDX,
     roundTripThrough<QList<Online::PassengerArrivings>>},
    {"QList<Online::Location>", SBK_TROVAAUTO_QLIST_ONLINE_LOCATION_IDX,
     roundTripThrough<QList<Online::Location>>},
    {"QList<IPedestrianType>", SBK_TROVAAUTO_QLIST_IPEDESTRIANTYPE_IDX,
     roundTripThrough<QList<IPedestrianType>>},
    {"QList<_Lane>", SBK_TROVAAUTO_QLIST__LANE_IDX, roundTripThrough<QList<_Lane>>},
    {"QList<Online::VehicleCompositionList>", SBK_TROVAAUTO_QLIST_ONLINE_VEHICLECOMPOSITIONLIST_IDX,
     roundTripThrough<QList<Online::VehicleCompositionList>>},
    {"QList<_VehicleType>", SBK_TROVAAUTO_QLIST__VEHICLETYPE_IDX, roundTripThrough<QList<_VehicleType>>},
    {"QList<Online::SignalPhaseColor>", SBK_TROVAAUTO_QLIST_ONLINE_SIGNALPHASECOLOR_IDX,
     roundTripThrough<QList<Online::SignalPhaseColor>>},
    {"QList<Online::VehiclePosition>", SBK_TROVAAUTO_QLIST_ONLINE_VEHICLEPOSITION_IDX,
     roundTripThrough<QList<Online::VehiclePosition>>},
    {"QList<Online::VehiInfoAggregated>", SBK_TROVAAUTO_QLIST_ONLINE_VEHIINFOAGGREGATED_IDX,
     roundTripThrough<QList<Online::VehiInfoAggregated>>},
    {"QList<Online::VehiInfoCollected>", SBK_TROVAAUTO_QLIST_ONLINE_VEHIINFOCOLLECTED_IDX,
     roundTripThrough<QList<Online::VehiInfoCollected>>},
    {"QList<Online::VehiQueueAggregated>", SBK_TROVAAUTO_QLIST_ONLINE_VEHIQUEUEAGGREGATED_IDX,
     roundTripThrough<QList<Online::VehiQueueAggregated>>},
    {"QList<Online::VehiQueueCounted>", SBK_TROVAAUTO_QLIST_ONLINE_VEHIQUEUECOUNTED_IDX,
     roundTripThrough<QList<Online::VehiQueueCounted>>},
    {"QList<Online::VehicleStatus>", SBK_TROVAAUTO_QLIST_ONLINE_VEHICLESTATUS_IDX,
     roundTripThrough<QList<Online::VehicleStatus>>},
    {"QList<Online::VehiTravelAggregated>", SBK_TROVAAUTO_QLIST_ONLINE_VEHITRAVELAGGREGATED_IDX,
     roundTripThrough<QList<Online::VehiTravelAggregated>>},
    {"QList<Online::VehiTravelDetected>", SBK_TROVAAUTO_QLIST_ONLINE_VEHITRAVELDETECTED_IDX,
     roundTripThrough<QList<Online::VehiTravelDetected>>},
    {"QList<Online::Pedestrian::PedestrianStatus>", SBK_TROVAAUTO_QLIST_ONLINE_PEDESTRIAN_PEDESTRIANSTATUS_IDX,
     roundTripThrough<QList<Online::Pedestrian::PedestrianStatus>>},
    {"QList<Online::Pedestrian::LayerInfo>", SBK_TROVAAUTO_QLIST_ONLINE_PEDESTRIAN_LAYERINFO_IDX,
     roundTripThrough<QList<Online::Pedestrian::LayerInfo>>},
    {"QList<Online::Pedestrian::PedestrianComposition>",
     SBK_TROVAAUTO_QLIST_ONLINE_PEDESTRIAN_PEDESTRIANCOMPOSITION_IDX,
     roundTripThrough<QList<Online::Pedestrian::PedestrianComposition>>},
    {"QList<Online::TollStation::DynaTollParkingTimeDis>",
     SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNATOLLPARKINGTIMEDIS_IDX,
     roundTripThrough<QList<Online::TollStation::DynaTollParkingTimeDis>>},
    {"QList<Online::TollStation::DynaTollDisInfo>", SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNATOLLDISINFO_IDX,
     roundTripThrough<QList<Online::TollStation::DynaTollDisInfo>>},
    {"QList<Online::TollStation::DynaTollParkingTime>", SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNATOLLPARKINGTIME_IDX,
     roundTripThrough<QList<Online::TollStation::DynaTollParkingTime>>},
    {"QList<Online::TollStation::DynaMtcTimeDetail>", SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNAMTCTIMEDETAIL_IDX,
     roundTripThrough<QList<Online::TollStation::DynaMtcTimeDetail>>},
    {"QList<Online::TollStation::DynaEtcSpeedDetail>", SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNAETCSPEEDDETAIL_IDX,
     roundTripThrough<QList<Online::TollStation::DynaEtcSpeedDetail>>},
    {"QList<Online::TollStation::DynaTollPoint>", SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNATOLLPOINT_IDX,
     roundTripThrough<QList<Online::TollStation::DynaTollPoint>>},
    {"QList<Online::TollStation::DynaRoutingDisTollInfo>",
     SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNAROUTINGDISTOLLINFO_IDX,
     roundTripThrough<QList<Online::TollStation::DynaRoutingDisTollInfo>>},
    {"QList<Online::TollStation::DynaEtcTollInfo>", SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNAETCTOLLINFO_IDX,
     roundTripThrough<QList<Online::TollStation::DynaEtcTollInfo>>},
    {"QList<Online::TollStation::DynaVehicleTollDisInfo>",
     SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNAVEHICLETOLLDISINFO_IDX,
     roundTripThrough<QList<Online::TollStation::DynaVehicleTollDisInfo>>},
    {"QList<Online::TollStation::DynaVehicleTollDisDetail>",
     SBK_TROVAAUTO_QLIST_ONLINE_TOLLSTATION_DYNAVEHICLETOLLDISDETAIL_IDX,
     roundTripThrough<QList<Online::TollStation::DynaVehicleTollDisDetail>>},
    {"QList<Online::Pedestrian::GenPedestrianInfo>", SBK_TROVAAUTO_QLIST_ONLINE_PEDESTRIAN_GENPEDESTRIANINFO_IDX,
     roundTripThrough<QList<Online::Pedestrian::GenPedestrianInfo>>},
    {"QList<Online::Pedestrian::PedestrianTrafficDistributionInfo>",
     SBK_TROVAAUTO_QLIST_ONLINE_PEDESTRIAN_PEDESTRIANTRAFFICDISTRIBUTIONINFO_IDX,
     roundTripThrough<QList<Online::Pedestrian::PedestrianTrafficDistributionInfo>>},
    {"QMap<int,QList<Online::Pedestrian::PedestrianTrafficDistributionInfo>>",
     SBK_TROVAAUTO_QMAP_INT_QLIST_ONLINE_PEDESTRIAN_PEDESTRIANTRAFFICDISTRIBUTIONINFO_IDX,
     roundTripThrough<QMap<int, QList<Online::Pedestrian::PedestrianTrafficDistributionInfo>>>},
    {"QList<IPedestrianRegion*>", SBK_TROVAAUTO_QLIST_IPEDESTRIANREGIONPTR_IDX,
     roundTripThrough<QList<IPedestrianRegion *>>},
    {"QList<Online::ParkingLot::DynaParkingParkTime>", SBK_TROVAAUTO_QLIST_ONLINE_PARKINGLOT_DYNAPARKINGPARKTIME_IDX,
     roundTripThrough<QList<Online::ParkingLot::DynaParkingParkTime>>},
    {"QList<Online::ParkingLot::DynaParkingStall>", SBK_TROVAAUTO_QLIST_ONLINE_PARKINGLOT_DYNAPARKINGSTALL_IDX,
     roundTripThrough<QList<Online::ParkingLot::DynaParkingStall>>},
    {"QList<Online::ParkingLot::DynaRoutingDisVehicleInfo>",
     SBK_TROVAAUTO_QLIST_ONLINE_PARKINGLOT_DYNAROUTINGDISVEHICLEINFO_IDX,
     roundTripThrough<QList<Online::ParkingLot::DynaRoutingDisVehicleInfo>>},
    {"QList<Online::ParkingLot::DynaParkRegionVehicleDisDetail>",
     SBK_TROVAAUTO_QLIST_ONLINE_PARKINGLOT_DYNAPARKREGIONVEHICLEDISDETAIL_IDX,
     roundTripThrough<QList<Online::ParkingLot::DynaParkRegionVehicleDisDetail>>},
    {"QList<Online::Junction::FlowTurning>", SBK_TROVAAUTO_QLIST_ONLINE_JUNCTION_FLOWTURNING_IDX,
     roundTripThrough<QList<Online::Junction::FlowTurning>>},
    {"QList<IConnector*>", SBK_TROVAAUTO_QLIST_ICONNECTORPTR_IDX,
     roundTripThrough<QList<IConnector *>>},
    {"QList<ILane*>", SBK_TROVAAUTO_QLIST_ILANEPTR_IDX, roundTripThrough<QList<ILane *>>},
    {"QList<ILink*>", SBK_TROVAAUTO_QLIST_ILINKPTR_IDX, roundTripThrough<QList<ILink *>>},
    {"QList<IBusStation*>", SBK_TROVAAUTO_QLIST_IBUSSTATIONPTR_IDX, roundTripThrough<QList<IBusStation *>>},
    {"QList<IBusStationLine*>", SBK_TROVAAUTO_QLIST_IBUSSTATIONLINEPTR_IDX,
     roundTripThrough<QList<IBusStationLine *>>},
    {"QList<IRouting*>", SBK_TROVAAUTO_QLIST_IROUTINGPTR_IDX, roundTripThrough<QList<IRouting *>>},
    {"QList<IVehicle*>", SBK_TROVAAUTO_QLIST_IVEHICLEPTR_IDX, roundTripThrough<QList<IVehicle *>>},
    {"QList<IVehicleDrivingTask*>", SBK_TROVAAUTO_QLIST_IVEHICLEDRIVINGTASKPTR_IDX,
     roundTripThrough<QList<IVehicleDrivingTask *>>},
    {"QList<IReduceSpeedInterval*>", SBK_TROVAAUTO_QLIST_IREDUCESPEEDINTERVALPTR_IDX,
     roundTripThrough<QList<IReduceSpeedInterval *>>},
    {"QList<IReduceSpeedVehiType*>", SBK_TROVAAUTO_QLIST_IREDUCESPEEDVEHITYPEPTR_IDX,
     roundTripThrough<QList<IReduceSpeedVehiType *>>},
    {"QList<ISignalPhase*>", SBK_TROVAAUTO_QLIST_ISIGNALPHASEPTR_IDX, roundTripThrough<QList<ISignalPhase *>>},
    {"QList<ISignalLamp*>", SBK_TROVAAUTO_QLIST_ISIGNALLAMPPTR_IDX, roundTripThrough<QList<ISignalLamp *>>},
    {"QList<ISignalPlan*>", SBK_TROVAAUTO_QLIST_ISIGNALPLANPTR_IDX, roundTripThrough<QList<ISignalPlan *>>},
    {"QList<IAccidentZoneInterval*>", SBK_TROVAAUTO_QLIST_IACCIDENTZONEINTERVALPTR_IDX,
     roundTripThrough<QList<IAccidentZoneInterval *>>},
    {"QList<IPedestrianPathPoint*>", SBK_TROVAAUTO_QLIST_IPEDESTRIANPATHPOINTPTR_IDX,
     roundTripThrough<QList<IPedestrianPathPoint *>>},
    {"QList<IHelpModifyPedestrianRegionSizeDotItem*>", SBK_TROVAAUTO_QLIST_IHELPMODIFYPEDESTRIANREGIONSIZEDOTITEMPTR_IDX,
     roundTripThrough<QList<IHelpModifyPedestrianRegionSizeDotItem *>>},
    {"QList<Online::DynaRoutingUnitParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNAROUTINGUNITPARAM_IDX,
     roundTripThrough<QList<Online::DynaRoutingUnitParam>>},
    {"QList<QList<Online::DynaRoutingUnitParam>>", SBK_TROVAAUTO_QLIST_QLIST_ONLINE_DYNAROUTINGUNITPARAM_IDX,
     roundTripThrough<QList<QList<Online::DynaRoutingUnitParam>>>},
    {"QList<Online::DynaVehiclePathParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNAVEHICLEPATHPARAM_IDX,
     roundTripThrough<QList<Online::DynaVehiclePathParam>>},
    {"QList<Online::DynaScriptParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNASCRIPTPARAM_IDX,
     roundTripThrough<QList<Online::DynaScriptParam>>},
    {"QList<Online::DynaPedestrianPathParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNAPEDESTRIANPATHPARAM_IDX,
     roundTripThrough<QList<Online::DynaPedestrianPathParam>>},
    {"QList<Online::DynaVehicleWaypointParam>", SBK_TROVAAUTO_QLIST_ONLINE_DYNAVEHICLEWAYPOINTPARAM_IDX,
     roundTripThrough<QList<Online::DynaVehicleWaypointParam>>},
    {"QHash<long,TrovaAutonomous::VehiDrivingOneStep>", SBK_TROVAAUTO_QHASH_LONG_TROVAAUTONOMOUS_VEHIDRIVINGONESTEP_IDX,
     roundTripThrough<QHash<long, TrovaAutonomous::VehiDrivingOneStep>>},
    {"QVector<TrovaAutonomous::SurroundingVehi>", SBK_TROVAAUTO_QVECTOR_TROVAAUTONOMOUS_SURROUNDINGVEHI_IDX,
     roundTripThrough<QVector<TrovaAutonomous::SurroundingVehi>>},
};

} // namespace

// Looks the name up and runs the round trip of its row. The text must equal the registered
// spelling, including spaces, references and const: "QList<QString>&" is found but
// "QList<QString>" is not, and "QMap<QString, QString>" with a space is not. The two
// QList<QObject*> spellings have their own rows that lead to the same converter. An unknown name
// gives null with a KeyError, whereas a value the converter does not accept gives null with a
// TypeError.
PyObject *ProbeConverters::roundTrip(const QString &containerName, PyObject *value)
{
    // Kept in a named variable because both the comparison and the error message use its bytes,
    // and constData() is valid just as long as the array lives. UTF-8 is also what PyErr_Format
    // expects for %s.
    const QByteArray name = containerName.toUtf8();
    // A linear search that stops at the first match, so a second row with the same name would
    // never be reached. QByteArray compares its contents with the C string here, not the
    // addresses, and the comparison is case-sensitive.
    const auto instance = std::find_if(std::begin(kInstances), std::end(kInstances),
                                       [&name](const Instance &i) { return name == i.name; });
    if (instance == std::end(kInstances)) {
        PyErr_Format(PyExc_KeyError, "no converter is registered as %s", name.constData());
        return nullptr;
    }
    // The index comes from the same row as the function, which keeps the converter and the native
    // container type matched.
    return instance->roundTrip(instance->index, value);
}

// Covers the direction from native to Python alone, starting from pointers that did not come from
// Python. The caller receives a new reference to the converted list.
PyObject *ProbeConverters::hostObjectList()
{
    // Static, so the object outlives the call: Python may keep a wrapper around its address long
    // after this function has returned. Later calls hand out the same address again.
    static TrovaInterface hostObject;
    // The repeated pointer lets a caller check whether both entries arrive as the same Python
    // object, and the null shows how an empty entry is converted. All three positions matter, so
    // the list should reach Python with length 3.
    const QList<QObject *> objects{&hostObject, &hostObject, nullptr};
    // The list is passed by address as untyped memory, so its type must remain QList<QObject *> to
    // suit this index. It may be a local because it is read during the call.
    return Shiboken::Conversions::copyToPython(moduleConverter(SBK_TROVAAUTO_QLIST_QOBJECTPTR_IDX), &objects);
}

// The count comes from the constant generated with the module, not from the size of kInstances.
// The two need not agree, since several names in that table can share one index.
int ProbeConverters::converterCount()
{
    return SBK_trovaauto_CONVERTERS_IDX_COUNT;
}

// Checks the slots from 0 to the count minus one and stops at the first null. It proves that
// something is registered in each slot, not that a converter works or sits at the right index;
// roundTrip is the way to test that.
bool ProbeConverters::allConvertersSet()
{
    for (int i = 0; i < SBK_trovaauto_CONVERTERS_IDX_COUNT; ++i) {
        if (!moduleConverter(i))
            return false;
    }
    return true;
}
