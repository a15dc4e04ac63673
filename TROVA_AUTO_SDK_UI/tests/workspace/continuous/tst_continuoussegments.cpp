/*
 * Runs the controller's add, remove, move and update calls for continuous segments and checks what
 * reaches the scriptable host. Workspace loads a snapshot with three fragment scenes, opens a
 * draft if it is given segments, prepares the host's answers and clears the command log, so that
 * the log holds just the operation's own commands. Both tests are driven by tables whose rows
 * carry the operation as a function. An accepted operation must send the complete new list and a
 * checkpoint; a refused one must leave a message and an empty log.
 */
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QtTest>

// A continuous scene's segments edited through the workspace controller
// against the scriptable host: the segment list each operation sends, and
// its refusals, which send nothing.

using namespace WorkspaceFixture;

namespace {

// An ego of 0 means that no ego route is chosen. The names differ from those in revisions(), so a
// segment rebuilt from the snapshot by mistake would show up in the comparison.
QVariantMap segment(qint64 fragment, qint64 revision, qint64 ego = 0)
{
    return {{"fragmentSceneId", fragment},
            {"fragmentRevision", revision},
            {"fragmentName", QStringLiteral("片段%1").arg(fragment)},
            {"executiveRoutingId", ego}};
}

// The value is what a segment stores as executiveRoutingId.
QVariantMap route(qint64 id)
{
    return {{"name", QStringLiteral("主车路径%1").arg(id)}, {"value", id}};
}

// Three fragment scenes: 1 with one ego route, 2 with two, 3 with none.
QVariantMap revisions()
{
    // insert() replaces an entry already under this key, so these three scenes apply whatever
    // library() holds there.
    QVariantMap map = library();
    map.insert("fragmentRevisionItems",
               QVariantList{QVariantMap{{"sceneId", 1}, {"revision", 11}, {"name", "Cut-in"},
                                        {"executiveRoutingItems", QVariantList{route(101)}}},
                            QVariantMap{{"sceneId", 2}, {"revision", 22}, {"name", "Crossing"},
                                        {"executiveRoutingItems", QVariantList{route(201), route(202)}}},
                            QVariantMap{{"sceneId", 3}, {"revision", 33}, {"name", "Left turn"},
                                        {"executiveRoutingItems", QVariantList()}}});
    return map;
}

struct Workspace : WorkspaceOnHost
{
    // With `segments` an open continuous draft holds them; without, no
    // continuous scene is open or selected.
    explicit Workspace(const QVariantList *segments)
    {
        // Adding a scene by id takes its revision, name and ego route from this snapshot: id 1
        // becomes revision 11, "Cut-in" and route 101.
        controller.refreshFromWorkspaceSnapshot(snapshot(revisions()));
        if (segments) {
            QVariantMap draft = activeDraft(5, false, QStringLiteral("continuous"));
            draft.insert("segments", *segments);
            controller.context().setSceneDraft(draft);
            // The update leaves the draft with a change, which the
            // checkpoint records.
            QVariantMap changed = draft;
            changed.insert("dirty", true);
            // This answer still holds the original segments, so the tests compare the list that
            // was sent, not the one the controller holds afterwards.
            answer("continuous.draft.update", hostSuccess(changed));
            answer("continuous.draft.checkpoint", hostSuccess(draft));
        }
        // Drops what the set-up itself sent; the tests compare the complete log.
        link.host->commands.clear();
    }

    // The segments of the one update sent, or "none".
    QVariant sentSegments() const
    {
        // Returns the list of the first update found. The text "none" equals no list, so a missing
        // update fails the comparison.
        for (const auto &command : link.host->commands) {
            if (command.first == QLatin1String("continuous.draft.update"))
                return command.second.value("segments");
        }
        return QStringLiteral("none");
    }
};

} // namespace

class TestContinuousSegments : public QObject
{
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void refusals_data();
    void refusals();
};

using Operation = std::function<bool(TrovaAutoWorkspaceController &)>;
// Needed before addColumn<Operation>() and QFETCH can carry the function in a QVariant.
Q_DECLARE_METATYPE(Operation)

void TestContinuousSegments::operations_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QVariantList>("expected");
    // Must equal the starting list in operations(), since the rows that change nothing expect it
    // back.
    const QVariantList three{segment(1, 11, 101), segment(2, 22), segment(3, 33)};
    // The new segment goes to the end, and a scene may occur twice. Its single ego route is chosen
    // at once.
    QTest::addRow("add a scene with one ego route") << Operation([](auto &c) { return c.addContinuousDraftSegment(1); })
        << QVariantList{segment(1, 11, 101), segment(2, 22), segment(3, 33),
                        QVariantMap{{"fragmentSceneId", 1}, {"fragmentRevision", 11}, {"fragmentName", "Cut-in"},
                                    {"executiveRoutingId", 101}}};
    // With two ego routes none is chosen, and the id stays 0.
    QTest::addRow("add a scene with two ego routes") << Operation([](auto &c) { return c.addContinuousDraftSegment(2); })
        << QVariantList{segment(1, 11, 101), segment(2, 22), segment(3, 33),
                        QVariantMap{{"fragmentSceneId", 2}, {"fragmentRevision", 22}, {"fragmentName", "Crossing"},
                                    {"executiveRoutingId", 0}}};
    // The argument is a position, not a scene id: position 1 holds scene 2.
    QTest::addRow("remove the middle") << Operation([](auto &c) { return c.removeContinuousDraftSegment(1); })
        << QVariantList{segment(1, 11, 101), segment(3, 33)};
    // The target is the position in the finished list: moving 0 to 2 turns 1, 2, 3 into 2, 3, 1.
    QTest::addRow("move first to last") << Operation([](auto &c) { return c.moveContinuousDraftSegment(0, 2); })
        << QVariantList{segment(2, 22), segment(3, 33), segment(1, 11, 101)};
    QTest::addRow("move last to first") << Operation([](auto &c) { return c.moveContinuousDraftSegment(2, 0); })
        << QVariantList{segment(3, 33), segment(1, 11, 101), segment(2, 22)};
    // Not a refusal: the call returns true and the unchanged list is still sent.
    QTest::addRow("move to the same place") << Operation([](auto &c) { return c.moveContinuousDraftSegment(1, 1); })
        << three;
    // The route is taken over, while the name passed along is dropped and the segment keeps its
    // own.
    QTest::addRow("update the ego route") << Operation([](auto &c) {
        return c.updateContinuousDraftSegment(1, {{"executiveRoutingId", 202}, {"fragmentName", "ignored"}});
    }) << QVariantList{segment(1, 11, 101), segment(2, 22, 202), segment(3, 33)};
    // The revision is stored as given: 34, although the snapshot has 33 for this scene.
    QTest::addRow("acknowledge a revision") << Operation([](auto &c) {
        return c.updateContinuousDraftSegment(2, {{"fragmentRevision", 34}});
    }) << QVariantList{segment(1, 11, 101), segment(2, 22), segment(3, 34)};
    // Unknown keys are ignored, but the update is sent all the same.
    QTest::addRow("update without segment keys") << Operation([](auto &c) {
        return c.updateContinuousDraftSegment(0, {{"name", "x"}});
    }) << three;
}

// Each operation sends the whole new list in one draft update, then its
// checkpoint.
void TestContinuousSegments::operations()
{
    QFETCH(Operation, operation);
    QFETCH(QVariantList, expected);
    const QVariantList segments{segment(1, 11, 101), segment(2, 22), segment(3, 33)};
    Workspace w(&segments);
    QVERIFY(operation(w.controller));
    // Compares the complete log, so an extra command or the reverse order fails.
    QCOMPARE(w.sent(), (QStringList{"continuous.draft.update", "continuous.draft.checkpoint"}));
    QCOMPARE(w.sentSegments(), QVariant(expected));
}

void TestContinuousSegments::refusals_data()
{
    // Decides whether refusals() opens a draft with two segments or passes a null pointer for no
    // continuous scene.
    QTest::addColumn<bool>("draftOpen");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("level");
    // One text covers both a missing continuous scene and an invalid id.
    const QString add = QStringLiteral("当前没有可编辑的连续场景或片段标识无效。");
    const QString remove = QStringLiteral("待删除连续场景片段序号无效。");
    const QString move = QStringLiteral("连续场景片段移动序号无效。");
    const QString update = QStringLiteral("待更新连续场景片段序号无效。");
    QTest::addRow("add without a continuous scene")
        << false << Operation([](auto &c) { return c.addContinuousDraftSegment(1); }) << add << "warning";
    QTest::addRow("add scene 0") << true << Operation([](auto &c) { return c.addContinuousDraftSegment(0); }) << add
                                 << "warning";
    // 9 is a valid id that the snapshot does not list, which gives its own text and the level
    // "error" instead of "warning".
    QTest::addRow("add an unknown scene")
        << true << Operation([](auto &c) { return c.addContinuousDraftSegment(9); })
        << QStringLiteral("待加入的片段式场景不存在。") << "error";
    // The draft in refusals() has two segments, so 2 is the first position past the end. In the
    // three-segment list of operations() it would be valid.
    QTest::addRow("remove one past the end")
        << true << Operation([](auto &c) { return c.removeContinuousDraftSegment(2); }) << remove << "warning";
    QTest::addRow("remove below 0")
        << true << Operation([](auto &c) { return c.removeContinuousDraftSegment(-1); }) << remove << "warning";
    QTest::addRow("remove without a continuous scene")
        << false << Operation([](auto &c) { return c.removeContinuousDraftSegment(0); }) << remove << "warning";
    QTest::addRow("move to past the end")
        << true << Operation([](auto &c) { return c.moveContinuousDraftSegment(0, 2); }) << move << "warning";
    QTest::addRow("move from below 0")
        << true << Operation([](auto &c) { return c.moveContinuousDraftSegment(-1, 0); }) << move << "warning";
    QTest::addRow("update one past the end")
        << true << Operation([](auto &c) { return c.updateContinuousDraftSegment(2, {{"executiveRoutingId", 1}}); })
        << update << "warning";
    // Without a draft even position 0 is refused, with the same text as a bad position.
    QTest::addRow("update without a continuous scene")
        << false << Operation([](auto &c) { return c.updateContinuousDraftSegment(0, {}); }) << update << "warning";
}

// A refusal says why and sends nothing.
void TestContinuousSegments::refusals()
{
    QFETCH(bool, draftOpen);
    QFETCH(Operation, operation);
    QFETCH(QString, message);
    QFETCH(QString, level);
    // The rows for positions past the end depend on this length of two.
    const QVariantList segments{segment(1, 11, 101), segment(2, 22)};
    Workspace w(draftOpen ? &segments : nullptr);
    QVERIFY(!operation(w.controller));
    // Not even a checkpoint may be sent.
    QCOMPARE(w.sent(), QStringList());
    QCOMPARE(w.controller.lastUserMessage(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), level);
}

QTEST_MAIN(TestContinuousSegments)
#include "tst_continuoussegments.moc"
