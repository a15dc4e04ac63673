#include "WorkbenchEditingFixture.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QStyleHints>
#include <QtTest>

// Edits on the whole workbench as a user makes them on a busy machine,
// under each window manager and none: keys and clicks that come close
// together through the X server, each taken as the user meant it.
class TestEditingOnScreen : public WorkbenchEditingFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabThenSaveKeepsTheValue_data();
    void tabThenSaveKeepsTheValue();
    void doubleClickOpensTheRename();
    void doubleClickHeldByTheLoadOpensTheRename();
    void runMenuArrowKeepsTheMenu();
    void choiceStaysInView();

private:
    // Shows the scene as a click on its row does, once it has loaded.
    bool show(const QString &scene);
};

namespace {

const QStringList Fragments{QStringLiteral("Cut-in"), QStringLiteral("Emergency brake"),
                            QStringLiteral("Pedestrian crossing"), QStringLiteral("Left turn with oncoming traffic"),
                            QStringLiteral("Unprotected left turn")};

// Clicks `count` times at the point, 80 ms apart, as one double click.
bool clickAt(QPoint global, int count = 1)
{
    return xdotoolAt(global, {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

// The popups shown over the page: tool tips, lists, menus.
QList<QQuickItem *> shownPopups(QQuickItem *item)
{
    QList<QQuickItem *> popups;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (QByteArray(child->metaObject()->className()).contains("PopupItem"))
            popups << child;
        else
            popups << shownPopups(child);
    }
    return popups;
}

} // namespace

void TestEditingOnScreen::initTestCase()
{
    SKIP_WITHOUT_XDOTOOL();
    QVERIFY(openWorkbench());
}

void TestEditingOnScreen::cleanupTestCase()
{
    QVERIFY(closeOpenWorkbench());
}

bool TestEditingOnScreen::show(const QString &scene)
{
    QQuickItem *root = mQuick->rootObject();
    // A click the page did not take yet, still busy, is made again.
    for (int click = 0; click < 2; ++click) {
        QQuickItem *sceneRow = findItem(root, "name", scene);
        if (!sceneRow || !clickAt(centreOf(sceneRow)))
            return false;
        if (QTest::qWaitFor([&] { return mWorkspace->currentSceneName() == scene && sceneLoadSettled(root); }, 5000))
            return true;
    }
    return false;
}

void TestEditingOnScreen::tabThenSaveKeepsTheValue_data()
{
    QTest::addColumn<QString>("saveButton");
    QTest::newRow("ribbon") << "ribbonTool_saveScene";
    QTest::newRow("draftBar") << "saveSceneButton";
    // No Tab: Ctrl+S while the field still has the keys.
    QTest::newRow("keys") << "";
}

// A stop time typed into a card and left by Tab, with "保存场景" clicked
// at once after the Tab, or saved by Ctrl+S with no Tab: the save holds
// the value typed.
void TestEditingOnScreen::tabThenSaveKeepsTheValue()
{
    QFETCH(QString, saveButton);
    QQuickItem *status = nullptr;
    for (int i = 0; i < 6; ++i) {
        const QString value = QString::number(5 + i);
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY2(show(Fragments.at(i % 2)), qPrintable(tried));
        QQuickItem *input = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((input = fieldInput(item(QStringLiteral("waypointStop_0")))) && input->isVisible(),
                     qPrintable(tried), OnScreenSettleMs);
        QVERIFY(clickAt(centreOf(input)));
        QTRY_VERIFY2_WITH_TIMEOUT(input->hasActiveFocus(), qPrintable(tried), OnScreenSettleMs);
        QVERIFY(key(QStringLiteral("ctrl+a")));
        QVERIFY(typeText(value));
        QTRY_COMPARE_WITH_TIMEOUT(input->property("text").toString(), value, OnScreenSettleMs);
        if (saveButton.isEmpty()) {
            QVERIFY(key(QStringLiteral("ctrl+s")));
        } else {
            // Where the save button will be once the draft the Tab opens shows.
            const QPoint save = centreOf(findQuickItem(mQuick->contentItem(), saveButton));
            QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("mousemove"),
                             QString::number(save.x()), QString::number(save.y()), QStringLiteral("click"),
                             QStringLiteral("1")}));
        }
        QTRY_VERIFY2_WITH_TIMEOUT((status = item(QStringLiteral("sceneSaveStatusText")))
                         && status->property("text").toString() == QStringLiteral("当前场景：已编辑已保存"),
                     qPrintable(tried + QStringLiteral(": ") + (status ? status->property("text").toString() : "")), OnScreenSettleMs);
        QTRY_VERIFY2_WITH_TIMEOUT((input = fieldInput(item(QStringLiteral("waypointStop_0"))))
                         && input->property("text").toString() == value + QStringLiteral(".00"),
                     qPrintable(tried), OnScreenSettleMs);
        QVERIFY2(!mWorkspace->sceneDraftDirty(), qPrintable(tried));
    }
}

// A double click on a scene row not shown yet opens its name for
// renaming, every time; the name typed, spaces and "f" among it, goes into
// the field and none of it to the page's shortcuts.
void TestEditingOnScreen::doubleClickOpensTheRename()
{
    QStringList names = Fragments;
    const int shortcuts = shortcutsRun();
    QQuickItem *root = mQuick->rootObject();
    for (int i = 0; i < 20; ++i) {
        const int target = i % names.size();
        const QString typed = QStringLiteral("Renamed f %1").arg(i);
        const QString tried = QStringLiteral("try %1: %2").arg(i + 1).arg(names.at(target));
        QTRY_VERIFY2_WITH_TIMEOUT(sceneLoadSettled(root), qPrintable(tried), OnScreenSettleMs);
        QQuickItem *sceneRow = findItem(root, "name", names.at(target));
        QVERIFY2(sceneRow, qPrintable(tried));
        QVERIFY(clickAt(centreOf(sceneRow), 2));
        // The user types once the field shows its caret and the scene has
        // loaded.
        QQuickItem *field = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((field = item(QStringLiteral("sceneRenameField"))) && field->hasActiveFocus()
                         && sceneLoadSettled(root),
                     qPrintable(tried), OnScreenSettleMs);
        QVERIFY(typeText(typed));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY2_WITH_TIMEOUT(findItem(root, "name", typed), qPrintable(tried), OnScreenSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(mWorkspace->currentSceneName(), typed, OnScreenSettleMs);
        QCOMPARE(shortcutsRun(), shortcuts);
        QCOMPARE(mWorkspace->simulationState(), QStringLiteral("SimIdle"));
        names[target] = typed;
    }
}

// A machine so busy that the page reads the second click of a double click
// only once the loading overlay of the scene its first click chose holds
// the pointer: the double click still opens the rename of that row.
void TestEditingOnScreen::doubleClickHeldByTheLoadOpensTheRename()
{
    QQuickItem *root = mQuick->rootObject();
    QQuickItem *overlay = findItem(root, "objectName", QStringLiteral("sceneLoadingOverlay"));
    QVERIFY(overlay);
    // The overlay holds the pointer as soon as it shows, and the clicks'
    // own times tell a double click however long the page takes between.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(20000);
    QVERIFY(QQmlProperty(overlay, QStringLiteral("pointerGraceMs")).write(0));
    QQmlProperty held(overlay, QStringLiteral("active"));
    QStringList names = Fragments;
    for (int i = 0; i < names.size(); ++i) {
        const QString typed = QStringLiteral("Held f %1").arg(i);
        const QString tried = QStringLiteral("try %1: %2").arg(i + 1).arg(names.at(i));
        QTRY_VERIFY2_WITH_TIMEOUT(sceneLoadSettled(root), qPrintable(tried), OnScreenSettleMs);
        QQuickItem *sceneRow = findItem(root, "name", names.at(i));
        QVERIFY2(sceneRow, qPrintable(tried));
        const QPoint onRow = centreOf(sceneRow);
        QVERIFY(clickAt(onRow));
        // The load the first click started, as long as a busy machine makes
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(mWorkspace->currentSceneName(), names.at(i), OnScreenSettleMs);
        QVERIFY(held.write(true));
        QTRY_VERIFY2_WITH_TIMEOUT(overlay->property("holdsPointer").toBool(), qPrintable(tried), OnScreenSettleMs);
        QVERIFY(clickAt(onRow));
        QQuickItem *field = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((field = item(QStringLiteral("sceneRenameField"))) && field->hasActiveFocus(), qPrintable(tried), OnScreenSettleMs);
        QVERIFY(held.write(false));
        QTRY_VERIFY2_WITH_TIMEOUT(sceneLoadSettled(root) && field->hasActiveFocus(), qPrintable(tried), OnScreenSettleMs);
        QVERIFY(typeText(typed));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(mWorkspace->currentSceneName(), typed, OnScreenSettleMs);
        names[i] = typed;
    }
}

// Pointing at the arrow of "开始仿真" opens its menu; the click on the
// arrow that follows at once keeps it open and opens no dialog.
void TestEditingOnScreen::runMenuArrowKeepsTheMenu()
{
    QVERIFY(show(Fragments.first()));
    QQuickItem *tool = item(QStringLiteral("ribbonTool_start"));
    QQuickWindow *menu = findToolWindow(QStringLiteral("runModeMenu"));
    QVERIFY(tool && menu);
    const QPoint away = mView->viewport()->mapToGlobal(mView->viewport()->rect().center());
    for (int i = 0; i < 6; ++i) {
        const QString tried = QStringLiteral("try %1").arg(i + 1);
        QVERIFY(xdotoolAt(away, {}));
        QTRY_VERIFY2_WITH_TIMEOUT(!menu->isVisible(), qPrintable(tried), OnScreenSettleMs);
        const QPoint arrow = tool->mapToGlobal(tool->property("arrowBox").toRectF().center()).toPoint();
        QVERIFY(clickAt(arrow));
        // The click has come once the menu knows the user wants it.
        QTRY_VERIFY2_WITH_TIMEOUT(menu->isVisible() && !menu->property("openedByPointing").toBool(), qPrintable(tried), OnScreenSettleMs);
        QVERIFY2(!item(QStringLiteral("startDialogChoice_0")), qPrintable(tried));
        QVERIFY(menu->isVisible());
    }
}

// After an entry of "背景车交互模式" is picked, the pointer rests on what
// lies beneath the list; a tip shown there leaves the box and its value in
// view.
void TestEditingOnScreen::choiceStaysInView()
{
    QVERIFY(show(Fragments.first()));
    QQuickItem *choice = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((choice = item(QStringLiteral("egoInteractionChoice"))) && choice->isVisible(), OnScreenSettleMs);
    auto *combo = choice->property("combo").value<QQuickItem *>();
    auto *popup = combo ? combo->property("popup").value<QObject *>() : nullptr;
    QVERIFY(popup);
    const QStringList switches{QStringLiteral("forcePassSwitch"), QStringLiteral("speedLimitSwitch")};
    for (int i = 0; i < 4; ++i) {
        const int wanted = 1 - combo->property("currentIndex").toInt();
        const QString tried = QStringLiteral("try %1 (entry %2)").arg(i + 1).arg(wanted);
        QVERIFY(clickAt(centreOf(combo)));
        QTRY_VERIFY2_WITH_TIMEOUT(popup->property("opened").toBool(), qPrintable(tried), OnScreenSettleMs);
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *entry = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT(list && (entry = findItem(list, "text", combo->property("model").toStringList().at(wanted))),
                     qPrintable(tried), OnScreenSettleMs);
        const QPoint rest = centreOf(entry);
        QVERIFY(clickAt(rest));
        QTRY_COMPARE_WITH_TIMEOUT(combo->property("currentIndex").toInt(), wanted, OnScreenSettleMs);
        QTRY_VERIFY2_WITH_TIMEOUT(!popup->property("visible").toBool(), qPrintable(tried), OnScreenSettleMs);
        // The switch the pointer rests on, if any, shows its tip.
        QQuickItem *beneath = nullptr;
        for (const QString &name : switches) {
            QQuickItem *candidate = item(name);
            if (candidate && globalRect(candidate).contains(rest))
                beneath = candidate;
        }
        QList<QQuickItem *> tips;
        if (beneath)
            QTRY_VERIFY2_WITH_TIMEOUT(!(tips = shownPopups(mQuick->contentItem())).isEmpty(), qPrintable(tried), OnScreenSettleMs);
        for (const QQuickItem *tip : qAsConst(tips))
            QVERIFY2(!globalRect(tip).intersects(globalRect(combo)), qPrintable(tried));
        QVERIFY(xdotoolAt(rest + QPoint(0, 200), {}));
        QTRY_VERIFY2_WITH_TIMEOUT(shownPopups(mQuick->contentItem()).isEmpty(), qPrintable(tried), OnScreenSettleMs);
    }
    QVERIFY(mWorkspace->discardCurrentSceneChanges());
}

QTEST_MAIN(TestEditingOnScreen)
#include "tst_editingonscreen.moc"
