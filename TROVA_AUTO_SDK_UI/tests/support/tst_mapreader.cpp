#include "TrovaAutoProtocolKeys.h"

#include <QtTest>

namespace {

constexpr char Id[] = "id";
constexpr char Kind[] = "kind";
constexpr char Name[] = "name";
constexpr char Speed[] = "speed";

using Reader = TrovaAutoProtocolKeys::MapReader<Id, Kind, Speed>;

// A key whose text is made anew, as a map read from a file or made by a
// script has.
QString freshKey(const char *text)
{
    QString key = QLatin1String(text);
    key.detach();
    return key;
}

} // namespace

// A reader finds the names it reads in maps made by one maker (keys
// shared) and in maps whose keys are made anew each time, whichever it met
// first; it reads nothing of a name the map lacks, and never takes one key
// for another.
class TestMapReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheNamesOfEachMap_data();
    void readsTheNamesOfEachMap();
};

void TestMapReader::readsTheNamesOfEachMap_data()
{
    QTest::addColumn<bool>("sharedKeys");
    QTest::newRow("maps of one maker") << true;
    QTest::newRow("keys made anew") << false;
}

void TestMapReader::readsTheNamesOfEachMap()
{
    QFETCH(bool, sharedKeys);
    TrovaAutoProtocolKeys::MapMaker<Id, Kind, Name, Speed> maker;
    Reader reader;
    // More maps than the reader keeps keys of, so that what it met is
    // forgotten on the way; a map's keys made anew are gone with it, and
    // the next one's (of another name, "kind" and "name" as long) may be
    // made where their text was.
    for (int i = 0; i < 500; ++i) {
        const bool named = i % 3 == 0;
        QVariantMap map;
        if (sharedKeys) {
            maker.set<Id>(i);
            maker.set<Name>(QStringLiteral("route %1").arg(i));
            if (named)
                maker.set<Kind>(QStringLiteral("motor"));
            map = maker.take();
        } else {
            map.insert(freshKey(Id), i);
            map.insert(freshKey(Name), QStringLiteral("route %1").arg(i));
            if (named)
                map.insert(freshKey(Kind), QStringLiteral("motor"));
        }
        reader.read(map);
        QCOMPARE(reader.value<Id>(), QVariant(i));
        QCOMPARE(reader.value<Kind>(), named ? QVariant(QStringLiteral("motor")) : QVariant());
        QVERIFY(!reader.value<Speed>().isValid());
    }
    reader.read(QVariantMap());
    QVERIFY(!reader.value<Id>().isValid());
    // A value of another type is read as its map, which the reader holds.
    reader.read(QVariant(QVariantHash{{freshKey(Id), 5}}));
    QCOMPARE(reader.value<Id>(), QVariant(5));
}

QTEST_APPLESS_MAIN(TestMapReader)
#include "tst_mapreader.moc"
