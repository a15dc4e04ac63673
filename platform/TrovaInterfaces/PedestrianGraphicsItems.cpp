// The pedestrian network's graphics item interfaces: their constructors and
// destructors live in the library.
#include "ICrosswalkSignalLamp.h"
#include "IPedestrianCrossWalkRegion.h"
#include "IPedestrianEllipseRegion.h"
#include "IPedestrianFanShapeRegion.h"
#include "IPedestrianPath.h"
#include "IPedestrianPathPoint.h"
#include "IPedestrianPolygonRegion.h"
#include "IPedestrianRectRegion.h"
#include "IPedestrianSideWalkRegion.h"
#include "IPedestrianStairRegion.h"
#include "IPedestrianTriangleRegion.h"

// Defaulted outside their classes, these members count as user-provided: their code is built once,
// here, and users of the classes link to it instead of generating it themselves. Moving one back
// into its header would change that.
IPedestrianEllipseRegion::IPedestrianEllipseRegion() = default;
IPedestrianEllipseRegion::~IPedestrianEllipseRegion() = default;
IPedestrianPolygonRegion::IPedestrianPolygonRegion() = default;
IPedestrianPolygonRegion::~IPedestrianPolygonRegion() = default;
IPedestrianRectRegion::IPedestrianRectRegion() = default;
IPedestrianRectRegion::~IPedestrianRectRegion() = default;
IPedestrianTriangleRegion::IPedestrianTriangleRegion() = default;
IPedestrianTriangleRegion::~IPedestrianTriangleRegion() = default;
IPedestrianFanShapeRegion::IPedestrianFanShapeRegion() = default;
IPedestrianFanShapeRegion::~IPedestrianFanShapeRegion() = default;
IPedestrianCrossWalkRegion::IPedestrianCrossWalkRegion() = default;
IPedestrianCrossWalkRegion::~IPedestrianCrossWalkRegion() = default;
IPedestrianSideWalkRegion::IPedestrianSideWalkRegion() = default;
IPedestrianSideWalkRegion::~IPedestrianSideWalkRegion() = default;

// With a non-null parent, Qt makes the region a child item: it is placed in the parent's
// coordinates and deleted along with the parent. With null it is a top-level item that the caller
// owns until a scene takes it.
IPedestrianStairRegion::IPedestrianStairRegion(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
{
}
IPedestrianStairRegion::~IPedestrianStairRegion() = default;

IPedestrianPath::IPedestrianPath() = default;
IPedestrianPath::~IPedestrianPath() = default;

// The parent is handed on in the same way, so a point given a parent must not be deleted again
// after that parent is gone.
IPedestrianPathPoint::IPedestrianPathPoint(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
{
}
IPedestrianPathPoint::~IPedestrianPathPoint() = default;

ICrosswalkSignalLamp::ICrosswalkSignalLamp(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
{
}
ICrosswalkSignalLamp::~ICrosswalkSignalLamp() = default;
