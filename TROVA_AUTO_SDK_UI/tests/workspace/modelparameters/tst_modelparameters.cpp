/*
 * Sends edit commands through a workspace controller joined to a scripted host and looks at what
 * arrives there. Saving is driven by a table of typed values, each with either the payload
 * expected at the host or the refusal shown to the user. One bad value stops the whole command.
 * The last test looks at the field tables by themselves.
 */
#include "TrovaAutoModelParameterFields.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QtTest>

// Saving model parameters: each edited value is checked against its field
// and sent as a number, or the save is refused naming the field, and
// nothing reaches the host.

using namespace WorkspaceFixture;

class TestModelParameters : public QObject
{
    Q_OBJECT

private slots:
    void saveChecksTheFields_data();
    void saveChecksTheFields();
    void withoutServiceNothingIsSent();
    void fieldTables();
};

void TestModelParameters::saveChecksTheFields_data()
{
    QTest::addColumn<QString>("modelType");
    QTest::addColumn<QVariantMap>("values");
    // The values the host receives, or empty when refused.
    QTest::addColumn<QVariantMap>("sent");
    QTest::addColumn<QString>("refusal");

    // Text and number may be mixed in one save; "1.8" has to arrive as the number 1.8.
    QTest::newRow("text becomes a number")
        << "following" << QVariantMap{{"motor.safeTimeInterval", "1.8"}, {"motor.spaceBetween", 2}}
        << QVariantMap{{"motor.safeTimeInterval", 1.8}, {"motor.spaceBetween", 2.0}} << "";
    // CC4 is sent as the negative of CC5, whatever was typed for it: with 1.5 in CC5 the typed
    // -0.3 gives way to -1.5.
    QTest::newRow("CC4 follows CC5") << "following" << QVariantMap{{"w99.CC5", "1.5"}, {"w99.CC4", "-0.3"}}
                                     << QVariantMap{{"w99.CC5", 1.5}, {"w99.CC4", -1.5}} << "";
    QTest::newRow("read-only value passes as read") << "following" << QVariantMap{{"w74.CX", 200}}
                                                    << QVariantMap{{"w74.CX", 200}} << "";
    QTest::newRow("empty") << "following" << QVariantMap{{"nonmotor.alfa", ""}} << QVariantMap()
                           << "模型参数“非机动车 α”不能为空。";
    QTest::newRow("half typed") << "following" << QVariantMap{{"w99.CC3", "-"}} << QVariantMap()
                                << "模型参数“Wiedemann99 跟驰时距阈值 CC3(s)”不是有效的数值。";
    // CX alone would pass, as the case above shows, but it is not sent either once CC0 is refused.
    QTest::newRow("below the range") << "following" << QVariantMap{{"w74.CX", 200}, {"w99.CC0", "0.2"}}
                                     << QVariantMap() << "模型参数“Wiedemann99 平均停车间距 CC0(m)”应在 0.5 到 2.5 之间。";
    QTest::newRow("above the range") << "pedestrian" << QVariantMap{{"maxSpeed", "4.6"}} << QVariantMap()
                                     << "模型参数“最大速度(m/s)”应在 1 到 4.5 之间。";
    QTest::newRow("integer field") << "pedestrian" << QVariantMap{{"densityTooHighStandard", "2.5"}}
                                   << QVariantMap() << "模型参数“行人发生点密度过大标准(1.5m半径人超过人数)”不是有效的整数。";
    QTest::newRow("negative gap allowed when forced")
        << "laneChange" << QVariantMap{{"interval.forceRear.baseGap", "-2"}, {"force.searchStartMode", 2}}
        << QVariantMap{{"interval.forceRear.baseGap", -2.0}, {"force.searchStartMode", 2}} << "";
    // A switch is not turned into a number: false arrives as false, while the text "0" beside it
    // becomes 0.0.
    QTest::newRow("detour switch stays a bool")
        << "detour" << QVariantMap{{"enableDetour", false}, {"limitLowSpeed", "0"}}
        << QVariantMap{{"enableDetour", false}, {"limitLowSpeed", 0.0}} << "";
}

// An empty refusal in the data marks a case that must be saved, so the one column decides both the
// return value and which half of the checks runs.
void TestModelParameters::saveChecksTheFields()
{
    QFETCH(QString, modelType);
    QFETCH(QVariantMap, values);
    QFETCH(QVariantMap, sent);
    QFETCH(QString, refusal);

    LibraryOnHost w;
    const bool saved = w.controller.requestEditCommand(
        "modelParameter.save", {{"modelType", modelType}, {"values", values}, {"motorModelIndex", 3}});
    QCOMPARE(saved, refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(w.sent(), QStringList());
        QCOMPARE(w.controller.lastUserMessage(), refusal);
        // The log row carries the same refusal as the message, so the two texts have to change
        // together.
        QCOMPARE(w.rows(true).last(), QStringLiteral("编辑命令阻止/未执行/") + refusal);
        return;
    }
    QCOMPARE(w.sent(), QStringList{"modelParameter.save"});
    const QVariantMap payload = w.payload(0);
    QCOMPARE(payload.value("modelType").toString(), modelType);
    // The index is no field of the panel and goes to the host as it was given.
    QCOMPARE(payload.value("motorModelIndex"), QVariant(3));
    const QVariantMap got = payload.value("values").toMap();
    // The loop below walks the expected values alone, so a value added on the way would show up
    // just in this comparison of the keys.
    QCOMPARE(got.keys(), sent.keys());
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        QCOMPARE(got.value(it.key()), it.value());
        // Comparing two variants may convert between text and number, so equality does not prove
        // the type; a value still sent as text is caught here.
        QVERIFY2(got.value(it.key()).userType() != QMetaType::QString, qPrintable(it.key()));
    }
    QCOMPARE(w.rows().last(), QStringLiteral("模型参数配置/保存"));
}

void TestModelParameters::withoutServiceNothingIsSent()
{
    LibraryOnHost w;
    w.controller.setProjectOpenService(nullptr);
    // Cleared after the service is taken away, so that commands sent while the workspace was set
    // up do not count.
    w.link.host->commands.clear();
    QVERIFY(!w.controller.requestEditCommand("modelParameter.read", {{"modelType", "following"}}));
    QCOMPARE(w.sent(), QStringList());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("项目命令服务不可用，无法读写模型参数。"));
}

// The dialogs lay out every key of their panels; each field has a range.
void TestModelParameters::fieldTables()
{
    // The numbers are exact on purpose: a field added to or taken from a panel has to be entered
    // here as well.
    const QList<QPair<QString, int>> counts{{"following", 34}, {"laneChange", 36}, {"pedestrian", 10}, {"detour", 8}};
    for (const auto &count : counts) {
        const QVariantList fields = TrovaAutoModelParameterFields::fieldItems(count.first);
        QCOMPARE(fields.size(), count.second);
        // A missing minimum and maximum both read as 0, and the strict comparison then fails, so
        // this also finds a field without a range.
        for (const QVariant &field : fields)
            QVERIFY(field.toMap().value("minimum").toDouble() < field.toMap().value("maximum").toDouble());
    }
    QVERIFY(TrovaAutoModelParameterFields::fieldItems("unknown").isEmpty());
}

QTEST_MAIN(TestModelParameters)
#include "tst_modelparameters.moc"
