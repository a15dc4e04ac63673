#include "HostContinuousScenes.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <cmath>
#include <limits>

// A scene's revision hashes its routes' lines and waypoints in the bytes
// QDataStream writes for them, written by the host a piece of many points
// at a time: the bytes must stay QDataStream's, at the pieces' edges as
// well, or every stored revision would change.

class TestHostRevisionLines : public QObject
{
    Q_OBJECT

private slots:
    void lineBytesAreQDataStreamBytes_data();
    void lineBytesAreQDataStreamBytes();
    void waypointBytesAreQDataStreamBytes_data();
    void waypointBytesAreQDataStreamBytes();
};

namespace {

// Points whose doubles differ in every byte: fractions, signs, a negative
// zero, the extremes.
QVector<QPointF> lineOf(int count)
{
    const double odd[] = {-0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                          -1.5e-300};
    QVector<QPointF> line;
    for (int i = 0; i < count; ++i) {
        if (i < 4 && count > 4)
            line << QPointF(odd[i], -odd[3 - i]);
        else
            line << QPointF(i * 0.37 - 100.125, -std::sqrt(double(i)) * 1e5 / 7);
    }
    return line;
}

// Waypoints with and without controls, of the odd doubles too.
QVector<TROVA_NET::RoadSceneWaypoint> waypointsOf(int count)
{
    const QVector<QPointF> line = lineOf(2 * count);
    QVector<TROVA_NET::RoadSceneWaypoint> waypoints;
    for (int i = 0; i < count; ++i) {
        TROVA_NET::RoadSceneWaypoint point;
        point.position = line[i];
        point.desiredSpeedKmh = line[count + i].x();
        point.stopTimeSec = -line[count + i].y();
        point.hasIncomingControl = i % 2 == 0;
        point.incomingControl = line[count + i];
        point.hasOutgoingControl = i % 3 == 0;
        point.outgoingControl = QPointF(line[i].y(), i);
        point.smoothControl = i % 5 == 1;
        waypoints << point;
    }
    return waypoints;
}

template<typename Write>
QByteArray bytesOf(Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(QDataStream::Qt_5_15);
    write(out);
    return bytes;
}

} // namespace

void TestHostRevisionLines::lineBytesAreQDataStreamBytes_data()
{
    QTest::addColumn<int>("points");
    // Empty, one, a few, a piece's worth and one more than a piece.
    for (int points : {0, 1, 5, 4096, 4097})
        QTest::addRow("%d points", points) << points;
}

void TestHostRevisionLines::lineBytesAreQDataStreamBytes()
{
    QFETCH(int, points);
    const QVector<QPointF> line = lineOf(points);
    const QByteArray expected = bytesOf([&](QDataStream &out) { out << line; });
    const QByteArray written = bytesOf([&](QDataStream &out) { HostContinuousScenes::writeLine(out, line); });
    QCOMPARE(written.size(), 4 + points * 16);
    QCOMPARE(written, expected);
}

void TestHostRevisionLines::waypointBytesAreQDataStreamBytes_data()
{
    QTest::addColumn<int>("waypoints");
    for (int waypoints : {0, 1, 7, 256, 257})
        QTest::addRow("%d waypoints", waypoints) << waypoints;
}

void TestHostRevisionLines::waypointBytesAreQDataStreamBytes()
{
    QFETCH(int, waypoints);
    const QVector<TROVA_NET::RoadSceneWaypoint> points = waypointsOf(waypoints);
    const QByteArray expected = bytesOf([&](QDataStream &out) {
        for (const TROVA_NET::RoadSceneWaypoint &point : points)
            out << point.position << point.desiredSpeedKmh << point.stopTimeSec << point.hasIncomingControl
                << point.incomingControl << point.hasOutgoingControl << point.outgoingControl << point.smoothControl;
    });
    const QByteArray written = bytesOf([&](QDataStream &out) { HostContinuousScenes::writeWaypoints(out, points); });
    QCOMPARE(written.size(), waypoints * 67);
    QCOMPARE(written, expected);
}

QTEST_GUILESS_MAIN(TestHostRevisionLines)
#include "tst_hostrevisionlines.moc"
