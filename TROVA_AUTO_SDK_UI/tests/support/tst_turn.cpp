#include "TrovaAutoTurn.h"

#include <QtTest>

#include <memory>
#include <string>

// The turns asked for on a thread are given in line, one per pass of the
// event loop; one asked again while waiting keeps its place, one cancelled
// or destroyed leaves the line to the others.
class TestTurn : public QObject
{
    Q_OBJECT

private slots:
    void turnsAreGivenInLineOnePerPass();
};

void TestTurn::turnsAreGivenInLineOnePerPass()
{
    std::string ran;
    TrovaAutoTurn first([&ran] { ran += 'a'; });
    TrovaAutoTurn second([&ran] { ran += 'b'; });
    TrovaAutoTurn cancelled([&ran] { ran += 'c'; });
    auto destroyed = std::make_unique<TrovaAutoTurn>([&ran] { ran += 'd'; });
    destroyed->ask();
    first.ask();
    second.ask();
    cancelled.ask();
    first.ask();
    destroyed.reset();
    cancelled.cancel();
    QVERIFY(first.waiting() && second.waiting() && !cancelled.waiting());
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(ran), QString("a"));
    first.ask();
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(ran), QString("ab"));
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(ran), QString("aba"));
    QVERIFY(!first.waiting() && !second.waiting());
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(ran), QString("aba"));
}

QTEST_GUILESS_MAIN(TestTurn)
#include "tst_turn.moc"
