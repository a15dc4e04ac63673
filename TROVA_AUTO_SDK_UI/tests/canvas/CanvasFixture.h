#pragma once

#include "LogRecords.h"
#include "ScriptedHostView.h"
#include "TrovaAutoNativeCanvasHost.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsScene>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

// Sends the workbench's records, debug ones included, to a folder that goes
// with the test.
inline bool logIntoFolder(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        return false;
    qputenv("TROVA_LOG_DIR", dir.filePath(QStringLiteral("logs")).toLocal8Bit());
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
    return true;
}

// A top-level window with a canvas host that holds a scripted road-network
// view, centred on the scene origin, with room to pan.
struct CanvasFixture
{
    explicit CanvasFixture(bool attach = true)
        : view(new ScriptedHostView(&journal))
    {
        window.resize(800, 600);
        canvas = new TrovaAutoNativeCanvasHost(&window);
        canvas->setGeometry(0, 0, 800, 600);
        view->setSceneRect(-5000, -5000, 10000, 10000);
        if (attach)
            attachView();
    }

    ~CanvasFixture()
    {
        canvas->detachGraphicsView();
        delete view;
    }

    void attachView()
    {
        window.show();
        QVERIFY(canvas->attachGraphicsView(view, nullptr));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->centerOn(0, 0);
    }

    QWidget *viewport() const { return view->viewport(); }
    // Where a point in workbench coordinates (y upwards) lies on the viewport.
    QPoint at(qreal x, qreal y) const { return view->mapFromScene(QPointF(x, -y)); }

    // The root of the overlay layer at that z-value; null while it is empty.
    QGraphicsItem *layer(qreal z) const
    {
        for (QGraphicsItem *item : view->scene()->items()) {
            if (!item->parentItem() && item->zValue() == z)
                return item;
        }
        return nullptr;
    }

    QWidget window;
    TrovaAutoNativeCanvasHost *canvas = nullptr;
    QStringList journal;
    ScriptedHostView *view;
};

// The overlay layers' z-values.
namespace Layer {
constexpr qreal Routes = 1000000;
constexpr qreal Draft = 1000100;
constexpr qreal SignalLamps = 1000200;
constexpr qreal Parking = 1000300;
constexpr qreal Dispatch = 1000310;
constexpr qreal Ttc = 1000360;
constexpr qreal VehicleInfo = 1000400;
} // namespace Layer

// Every item below the item, depth first, in child order.
inline QList<QGraphicsItem *> descendants(const QGraphicsItem *item)
{
    QList<QGraphicsItem *> found;
    if (!item)
        return found;
    for (QGraphicsItem *child : item->childItems())
        found << child << descendants(child);
    return found;
}

// The items of one kind below the item.
template<typename Item>
QList<Item *> itemsOf(const QGraphicsItem *item)
{
    QList<Item *> found;
    for (QGraphicsItem *child : descendants(item)) {
        if (auto *typed = dynamic_cast<Item *>(child))
            found << typed;
    }
    return found;
}

// The group of a route id in the route layer.
inline QGraphicsItem *routeGroup(const CanvasFixture &f, qlonglong id)
{
    for (QGraphicsItem *child : descendants(f.layer(Layer::Routes))) {
        if (child->data(0).toLongLong() == id && child->data(1).isValid())
            return child;
    }
    return nullptr;
}

// A route item map with its points in workbench coordinates.
inline QVariantMap routeItem(qlonglong id, const QString &kind, const QString &level, const QVector<QPointF> &points,
                             const QVariantMap &more = {})
{
    QVariantList list;
    for (const QPointF &point : points)
        list << QVariantMap{{"x", point.x()}, {"y", point.y()}};
    QVariantMap item{{"routingId", id}, {"participantKind", kind},   {"routeLevel", level},
                     {"points", list},  {"routeRole", "background"}, {"scope", "scene"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

// Every signal of the canvas host as "name" or "name:argument,argument",
// grouped by signal.
class CanvasSignalLog
{
public:
    explicit CanvasSignalLog(TrovaAutoNativeCanvasHost *canvas)
    {
        const QMetaObject *meta = canvas->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                mSpies.emplace_back(QString::fromLatin1(method.name()),
                                    std::make_unique<QSignalSpy>(canvas, QByteArray("2") + method.methodSignature()));
        }
    }

    // What was emitted since the last call.
    QStringList take()
    {
        QStringList emitted;
        for (auto &[name, spy] : mSpies) {
            for (const QList<QVariant> &arguments : qAsConst(*spy)) {
                QStringList values;
                for (const QVariant &argument : arguments)
                    values << argument.toString();
                emitted << (values.isEmpty() ? name : name + QLatin1Char(':') + values.join(QLatin1Char(',')));
            }
            spy->clear();
        }
        return emitted;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> mSpies;
};

// Counts the canvas diagnostics of an event written since it was made.
class CanvasEvents
{
public:
    CanvasEvents()
        : mStart(readLogRecords().size())
    {
    }

    int count(const QString &event) const
    {
        const QVector<LogRecord> records = readLogRecords().mid(mStart);
        return int(std::count_if(records.cbegin(), records.cend(), [&event](const LogRecord &record) {
            return record.category == QLatin1String("canvas.zoom")
                   && record.message.contains(QStringLiteral(" event=%1 ").arg(event));
        }));
    }

    // The message of the last record written since.
    QString lastMessage() const
    {
        const QVector<LogRecord> records = readLogRecords().mid(mStart);
        return records.isEmpty() ? QString() : records.last().message;
    }

private:
    int mStart;
};
