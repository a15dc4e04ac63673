/*
 * Paints a frame's vehicles through the plug-in's callbacks and fetches its text about a single
 * vehicle. Both go through HostSimulation::withVehicles, which lends the vehicle objects by id for
 * the length of a callback, so the pointers must not be kept beyond it.
 */
#include "PluginVehicleDrawing.h"

#include "HostSimulation.h"
#include "VehicleLayerItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <CustomerSimulator.h>
#include <IVehicle.h>

PluginVehicleDrawing::PluginVehicleDrawing(HostSimulation &simulation)
    : mSimulation(simulation)
{
}

bool PluginVehicleDrawing::operator()(QPainter *painter, const TROVA_MODEL::SimulationFrame &frame)
{
    CustomerSimulator *plugin = mSimulation.customerSimulator();
    if (!plugin)
        return false;
    // Stays false if the callback is not run, which tells the caller to draw the frame itself. An
    // empty frame still counts as drawn once the callback runs.
    bool drew = false;
    mSimulation.withVehicles([&](const QHash<qint64, IVehicle *> &vehicles) {
        drew = true;
        for (const TROVA_MODEL::SimulationFrame::Vehicle &v : frame.vehicles) {
            IVehicle *vehicle = vehicles.value(v.id);
            painter->save();
            painter->translate(v.position);
            qreal rotation = qRadiansToDegrees(v.heading);
            // A vehicle of the frame may have no object in the run's table; it is then drawn
            // without the plug-in.
            if (!vehicle) {
                painter->rotate(rotation);
                VehicleLayerItem::drawVehicle(painter, v);
                painter->restore();
                continue;
            }
            // What the plug-in gives counts when it answers true, whatever
            // it left behind otherwise.
            QRectF rect(-v.length / 2, -v.width / 2, v.length, v.width);
            QRectF asked = rect;
            if (plugin->boundingRect(vehicle, asked) && asked.isValid())
                rect = asked;
            QPainterPath shape;
            shape.addRect(rect);
            QPainterPath askedShape;
            if (plugin->shape(vehicle, askedShape) && !askedShape.isEmpty())
                shape = askedShape;
            // Passed by reference, so the plug-in gets a copy and the fallback below still turns
            // by the frame's own angle.
            qreal turned = rotation;
            if (!plugin->paintVehicleWithRotation(vehicle, painter, turned)) {
                painter->rotate(rotation);
                if (!plugin->paintVehicle(vehicle, painter))
                    VehicleLayerItem::drawVehicle(painter, v, &shape);
            }
            // Runs under whatever transform the painting above left; restore() then undoes it
            // before the next vehicle.
            plugin->rePaintVehicle(vehicle, painter);
            painter->restore();
        }
    });
    return drew;
}

QString PluginVehicleDrawing::runInfo(qint64 vehicleId)
{
    CustomerSimulator *plugin = mSimulation.customerSimulator();
    QString text;
    if (plugin) {
        mSimulation.withVehicles([&](const QHash<qint64, IVehicle *> &vehicles) {
            if (IVehicle *vehicle = vehicles.value(vehicleId))
                text = plugin->vehiRunInfo(vehicle);
        });
    }
    return text;
}
