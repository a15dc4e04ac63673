#pragma once

#include "DeviceMarks.h"
#include "SimulationFrame.h"

#include <QGraphicsItem>

#include <functional>
#include <memory>

// The vehicles of a run drawn in one item, from one frame of the run: a
// rectangle of each vehicle's size where it is, turned the way it faces;
// and its pedestrians, a disc of each one's size with a tick the way it
// faces (red while it waits at a crosswalk, yellow in a queue). One item
// for all of them keeps a scene of thousands of vehicles cheap; zoomed far
// out, where a vehicle is a pixel or two, each is a small square of its
// colour.
class VehicleLayerItem : public QGraphicsItem
{
public:
    // Traffic, non-motor traffic, vehicles under test, driven vehicles.
    static constexpr int VehicleColourCount = 4;

    explicit VehicleLayerItem(const QRectF &area);
    void setArea(const QRectF &area);

    // Null shows no vehicles.
    void setFrame(std::shared_ptr<const TROVA_MODEL::SimulationFrame> frame);
    const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame() const { return mFrame; }

    // Draws the frame's vehicles in place of the layer (a plug-in's drawing,
    // PluginVehicleDrawing); false leaves them to the layer. Null: none.
    using Drawing = std::function<bool(QPainter *, const TROVA_MODEL::SimulationFrame &)>;
    void setDrawing(Drawing drawing) { mDrawing = std::move(drawing); }

    // The id of the frame's vehicle (not a driven one) at that point of
    // the scene, 0 for none.
    qint64 vehicleAt(const QPointF &scenePoint) const;

    QRectF boundingRect() const override { return mArea; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The colour the layer draws the vehicle in.
    static QColor colourOf(const TROVA_MODEL::SimulationFrame::Vehicle &vehicle);

    // One vehicle as the layer draws it, the painter at its place and
    // turned its way: its rectangle, or the shape given.
    static void drawVehicle(QPainter *painter, const TROVA_MODEL::SimulationFrame::Vehicle &vehicle,
                            const QPainterPath *shape = nullptr);

private:
    QRectF mArea;
    Drawing mDrawing;
    std::shared_ptr<const TROVA_MODEL::SimulationFrame> mFrame;
    // The far vehicles' marks, by colour.
    DeviceMarks mMarks;
};
