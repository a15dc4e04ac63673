/*
 * Serves scripts that read and change the road network open in the attached main window: its file,
 * attributes, scene size, background image and screen recording. attach() has to come first, since
 * the network is reached through the window and the getters fall back to null, zero or empty
 * values without one. Edits go to the window's network directly, and changed() then marks the
 * derived grid and run as stale and tells the window. Settings with no field of their own are kept
 * as JSON objects among the network's other attributes, where keptObject() and keepObject() read
 * and replace them.
 */
#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetReach.h"
#include "HostRuntimeDirectory.h"
#include "RoadNetworkScene.h"
#include "RoadNetworkView.h"

#include <InterfaceUnits.h>
#include <NetGrid.h>
#include <RoadNet.h>
#include <RoadNetFile.h>
#include <RoadNetInterfaces.h>
#include <TrovaAutoHostProtocol.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace Units = TROVA_NET::InterfaceUnits;

namespace {

// The key of the scene settings within the network's other attributes; under a different key,
// settings already kept would no longer be found.
const QString kSceneSettings = QStringLiteral("corvexScene");
// Both limits guard files that are read whole into memory. A file of exactly the limit is still
// read, as only larger ones are refused.
constexpr qint64 kLargestIndexBytes = 4 * 1024 * 1024;
constexpr qint64 kLargestBackgroundBytes = 256 * 1024 * 1024;

// The folder whose Config/projects.json lists the projects opened on this
// machine, most recent first: the workbench's workspace.
QString workspaceDirectory()
{
    // Order matters: the workspace property wins over the runtime one, and the library folder
    // serves only when both are unset or empty.
    for (const char *name : {TrovaAutoHostProtocol::ApplicationProperty::WorkspaceDirectory,
                             TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory}) {
        const QString directory = qApp ? qApp->property(name).toString() : QString();
        if (!directory.isEmpty())
            return directory;
    }
    return HostRuntimeDirectory::libraryFolder();
}

// The file of the project index's entry `netId` (1 for the first); empty
// when there is none.
QString indexedProject(long netId)
{
    QFile index(QDir(workspaceDirectory()).filePath(QStringLiteral("Config/projects.json")));
    // The size is tested before opening, so an oversized index is never loaded. A missing index
    // has size 0 and is turned away by the failing open().
    if (netId < 1 || index.size() > kLargestIndexBytes || !index.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray projects = QJsonDocument::fromJson(index.readAll()).object().value("projects").toArray();
    // Compared as long before the cast to int below, so a huge netId cannot wrap round to a valid
    // index. With 3 projects, 3 reads element 2 and 4 gives an empty path.
    if (netId > projects.size())
        return {};
    return projects.at(int(netId - 1)).toObject().value("path").toString();
}

bool isUsableLength(qreal value)
{
    // NaN would already fail the comparison with 0; isfinite is there to refuse infinity.
    return std::isfinite(value) && value > 0;
}

} // namespace

HostNetInterface::HostNetInterface() = default;

// The regions' items change only themselves once this is gone.
HostNetInterface::~HostNetInterface()
{
    // The sink set in attach() captures this object, so it must be cleared before the object goes,
    // or a later region edit would call into freed memory.
    if (mWindow)
        mWindow->networkScene()->setPedestrianRegionSink({});
}

void HostNetInterface::attach(HostMainWindow *window)
{
    mWindow = window;
    // The grid belongs to the previous window's network, so it is dropped along with the
    // interfaces pointer noted for it.
    mGrid.reset();
    mGridInterfaces = nullptr;
    if (window)
        window->networkScene()->setPedestrianRegionSink(
            [this](qint64 regionId, const HostRegionRecord::Edit &edit) { return changeRegion(regionId, edit); });
}

TROVA_NET::RoadNet *HostNetInterface::network() const
{
    // Null unless a window is attached and has a network open, so a non-null result also proves
    // mWindow is set. The network stays the window's own.
    return mWindow && mWindow->networkOpen() ? &mWindow->scriptNetwork() : nullptr;
}

TROVA_NET::RoadNetInterfaces *HostNetInterface::interfaces() const
{
    return mWindow && mWindow->networkOpen() ? mWindow->netInterfaces() : nullptr;
}

void HostNetInterface::changed()
{
    // Both marks are set even during an import, so results derived from the old network are known
    // to be outdated; only the call to the window waits for endImportData().
    mGridStale = true;
    mRunStale = true;
    if (mWindow && !mImporting)
        mWindow->networkChangedByScript();
}

void HostNetInterface::removed()
{
    // Interface objects of removed elements are retired before the window hears of the change.
    if (TROVA_NET::RoadNetInterfaces *objects = interfaces())
        objects->retireRemoved();
    changed();
}

// The window reports a file it cannot open in its log and status; the
// script sees the outcome in netFilePath().
void HostNetInterface::openNetFle(QString filePath)
{
    if (mWindow && !filePath.isEmpty())
        mWindow->openNetwork(filePath);
}

void HostNetInterface::openNetByNetId(long netId)
{
    const QString path = indexedProject(netId);
    if (!path.isEmpty())
        openNetFle(path);
}

bool HostNetInterface::saveRoadNet()
{
    // An empty text from the window means success. The network() test comes first because it also
    // guards the use of mWindow.
    return network() && mWindow->saveNetworkForScript().isEmpty();
}

QString HostNetInterface::netFilePath()
{
    const TROVA_NET::RoadNet *net = network();
    return net ? net->filePath() : QString();
}

IRoadNet *HostNetInterface::roadNet()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.attributes(); });
}

// Square metres the roads cover, outlines and lanes included.
qreal HostNetInterface::roadNetArea()
{
    const TROVA_NET::RoadNet *net = network();
    // The figure is the area of the bounding rectangle, gaps between roads included: bounds of 200
    // by 50 m give 10000. Without a network the empty rectangle gives 0.
    const QRectF bounds = net ? net->roadBounds() : QRectF();
    return bounds.width() * bounds.height();
}

QGraphicsScene *HostNetInterface::graphicsScene()
{
    return mWindow ? mWindow->networkScene() : nullptr;
}

QGraphicsView *HostNetInterface::graphicsView()
{
    return mWindow ? mWindow->networkView() : nullptr;
}

// How much the view enlarges the scene.
qreal HostNetInterface::sceneScale()
{
    RoadNetworkView *view = mWindow ? mWindow->networkView() : nullptr;
    return view ? view->transform().m11() : 0;
}

QJsonObject HostNetInterface::sceneSettings() const
{
    return keptObject(kSceneSettings);
}

void HostNetInterface::setSceneSetting(const QString &key, const QJsonValue &value)
{
    // The whole object is read, altered and put back, so the other scene settings survive.
    QJsonObject settings = sceneSettings();
    settings.insert(key, value);
    keepObject(kSceneSettings, settings);
}

QJsonObject HostNetInterface::keptObject(const QString &key) const
{
    const TROVA_NET::RoadNet *net = network();
    // A missing key, or a value that is not an object, reads as an empty object. The result is a
    // copy; edits count only after keepObject().
    return net ? net->otherAttrs().value(key).toObject() : QJsonObject();
}

void HostNetInterface::keepObject(const QString &key, const QJsonObject &object)
{
    TROVA_NET::RoadNet *net = network();
    if (!net)
        return;
    QJsonObject attrs = net->otherAttrs();
    attrs.insert(key, object);
    net->setOtherAttrs(attrs);
}

// The scene is at least as large as the roads; a size that is no number or
// not above 0 is refused.
void HostNetInterface::setSceneSize(qreal w, qreal h, UnitOfMeasure unit)
{
    // Both lengths are checked before either is stored, so a refused height leaves the old width
    // in place too.
    if (!network() || !isUsableLength(w) || !isUsableLength(h)
        || !HostNetReach::length("setSceneSize", Units::metres(w, unit))
        || !HostNetReach::length("setSceneSize", Units::metres(h, unit)))
        return;
    setSceneSetting(QStringLiteral("width"), Units::metres(w, unit));
    setSceneSetting(QStringLiteral("height"), Units::metres(h, unit));
    changed();
}

qreal HostNetInterface::sceneWidth(UnitOfMeasure unit)
{
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return 0;
    // With a kept width of 500 m and roads 800 m wide the result is 800 m, converted to the unit
    // last. Without a kept width the 0 yields to the roads.
    return Units::length(std::max(sceneSettings().value("width").toDouble(), net->roadBounds().width()), unit);
}

qreal HostNetInterface::sceneHeigth(UnitOfMeasure unit)
{
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return 0;
    return Units::length(std::max(sceneSettings().value("height").toDouble(), net->roadBounds().height()), unit);
}

// The image the background URL names, when it is a local file.
QByteArray HostNetInterface::backgroundMap()
{
    const TROVA_NET::RoadNet *net = network();
    if (!net || net->backgroundUrl().isEmpty())
        return {};
    const QUrl url(net->backgroundUrl());
    QString path = url.isLocalFile() ? url.toLocalFile() : net->backgroundUrl();
    // A relative path is taken from the network file's folder, not the working directory:
    // maps/a.png for a network in /data becomes /data/maps/a.png.
    if (QFileInfo(path).isRelative())
        path = QFileInfo(net->filePath()).dir().filePath(path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kLargestBackgroundBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void HostNetInterface::setPixelRatio(qreal newRatio)
{
    if (network() && isUsableLength(newRatio))
        setSceneSetting(QStringLiteral("pixelRatio"), newRatio);
}

void HostNetInterface::setBackgroundMapVisible(bool bVisible)
{
    setSceneSetting(QStringLiteral("backgroundVisible"), bVisible);
}

void HostNetInterface::setNetGridVisible(bool bVisible)
{
    setSceneSetting(QStringLiteral("gridVisible"), bVisible);
}

// Between the two, changes are not drawn one by one.
void HostNetInterface::beginImportData()
{
    // A flag, not a counter: after two begins, the first end closes the import.
    mImporting = true;
}

void HostNetInterface::endImportData()
{
    // The flag is cleared before changed() runs, otherwise the window would not be told. An end
    // without a begin does nothing.
    if (!std::exchange(mImporting, false))
        return;
    changed();
}

IRoadNet *HostNetInterface::netAttrs()
{
    return roadNet();
}

// The scene settings stay whatever the other attributes given.
IRoadNet *HostNetInterface::setNetAttrs(QString name, QString sourceType, QPointF centerPoint,
                                        QString backgroundUrl, QJsonObject otherAttrsJson, UnitOfMeasure unit)
{
    TROVA_NET::RoadNet *net = network();
    if (!net || !HostNetReach::point("setNetAttrs", Units::metres(centerPoint, unit)))
        return nullptr;
    // Fetched before setOtherAttrs() replaces everything. Kept settings override any the caller
    // passes under the same key; if none were kept, the caller's stay.
    const QJsonValue settings = net->otherAttrs().value(kSceneSettings);
    if (!settings.isUndefined())
        otherAttrsJson.insert(kSceneSettings, settings);
    net->setName(name);
    net->setSourceType(sourceType);
    net->setCenterPoint(Units::metres(centerPoint, unit));
    net->setBackgroundUrl(backgroundUrl);
    net->setOtherAttrs(otherAttrsJson);
    changed();
    return roadNet();
}

// A file that is there already is left alone: no network is written over.
// The new network has the model's standard pedestrian type and a
// composition of it, so that the start points a script places send walkers.
bool HostNetInterface::createEmptyNetFile(QString filePath, long dbver)
{
    if (filePath.isEmpty() || dbver < 1 || QFileInfo::exists(filePath))
        return false;
    TROVA_NET::RoadNet net;
    net.setName(QFileInfo(filePath).completeBaseName());
    TROVA_NET::RoadPedestrianType walker;
    walker.name = QStringLiteral("行人");
    TROVA_NET::RoadPedestrianComposition composition;
    composition.name = QStringLiteral("行人");
    // The type is added first because the share refers to it by the id it gets on being added. As
    // the only share, it makes up the whole composition.
    composition.shares = {{net.pedestrians().addType(walker)->id, 1}};
    net.pedestrians().addComposition(composition);
    return TROVA_NET::RoadNetFile::save(net, QFileInfo(filePath).absoluteFilePath());
}

QRectF HostNetInterface::boundingRect()
{
    const TROVA_NET::RoadNet *net = network();
    return net ? net->roadBounds() : QRectF();
}

QString HostNetInterface::Recordvideo(QString path)
{
    return mRecorder.start(mWindow ? mWindow->networkView() : nullptr, path);
}

QString HostNetInterface::stopScreenRecording()
{
    return mRecorder.stop();
}

bool HostNetInterface::enableInteraction()
{
    RoadNetworkView *view = mWindow ? mWindow->networkView() : nullptr;
    // Only reports the state, switching nothing on: the view must exist and be both enabled and
    // interactive.
    return view && view->isEnabled() && view->isInteractive();
}
