#include "OrientedBox.h"

#include <QtTest>

#include <cmath>

// Two bodies seen from above: whether they overlap and how near they come.

using TROVA_MODEL::OrientedBox;

namespace {

// x, y, heading, length, width.
using Box = QVector<double>;

OrientedBox box(const Box &b)
{
    return OrientedBox(QPointF(b[0], b[1]), b[2], b[3], b[4]);
}

} // namespace

class TestOrientedBox : public QObject
{
    Q_OBJECT

private slots:
    void overlapAndDistance_data();
    void overlapAndDistance();
};

void TestOrientedBox::overlapAndDistance_data()
{
    constexpr double QuarterTurn = 1.5707963267948966;
    QTest::addColumn<Box>("a");
    QTest::addColumn<Box>("b");
    QTest::addColumn<bool>("overlap");
    QTest::addColumn<double>("distance");

    const Box car{0, 0, 0, 4.6, 1.9};
    QTest::newRow("a bus passing 3.9 m beside")
        << car << Box{2, 3.9, 2 * QuarterTurn, 12, 2.5} << false << 1.7;
    QTest::newRow("nose to tail, touching") << car << Box{4.6, 0, 0, 4.6, 1.9} << true << 0.0;
    QTest::newRow("nose into a side") << car << Box{3.2, 0.5, QuarterTurn, 4.6, 1.9} << true << 0.0;
    // Within each other's reach along the square's axes, apart along the
    // turned one's: only its own axes tell them apart.
    const Box square{0, 0, 0, 2, 2};
    QTest::newRow("a turned square off a corner")
        << square << Box{2.3, 2.3, QuarterTurn / 2, 2, 2} << false << 2.3 * std::sqrt(2.0) - 1 - std::sqrt(2.0);
    QTest::newRow("corner to corner") << square << Box{3, 4, 0, 2, 2} << false << std::hypot(1.0, 2.0);
}

void TestOrientedBox::overlapAndDistance()
{
    QFETCH(Box, a);
    QFETCH(Box, b);
    QFETCH(bool, overlap);
    QFETCH(double, distance);
    QCOMPARE(box(a).overlaps(box(b)), overlap);
    QCOMPARE(box(b).overlaps(box(a)), overlap);
    const double measured = box(a).distanceTo(box(b));
    QVERIFY2(std::abs(measured - distance) < 1e-9, qPrintable(QString::number(measured)));
    QVERIFY(std::abs(box(b).distanceTo(box(a)) - distance) < 1e-9);
}

QTEST_GUILESS_MAIN(TestOrientedBox)
#include "tst_orientedbox.moc"
