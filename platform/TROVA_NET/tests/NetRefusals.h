#pragma once

#include "RoadNet.h"

#include <QtTest>

#include <functional>

// Tables of changes the network must refuse: each row holds the change and
// the error it must give, and a refused change leaves the network as it was.
using NetAddition = std::function<bool(TROVA_NET::RoadNet &, QString *)>;
Q_DECLARE_METATYPE(NetAddition)

namespace NetRefusals {

inline void addColumns()
{
    QTest::addColumn<NetAddition>("add");
    QTest::addColumn<QString>("error");
}

inline void addRow(const char *name, NetAddition add, const QString &error)
{
    QTest::newRow(name) << std::move(add) << error;
}

// Runs the current row on a fresh network from sample.
inline void check(const std::function<TROVA_NET::RoadNet()> &sample)
{
    QFETCH(NetAddition, add);
    QFETCH(QString, error);
    TROVA_NET::RoadNet net = sample();
    QString actual;
    QVERIFY(!add(net, &actual));
    QCOMPARE(actual, error);
    QVERIFY(net == sample());
}

} // namespace NetRefusals
