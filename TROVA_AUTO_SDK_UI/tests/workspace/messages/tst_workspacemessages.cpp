/*
 * Checks the store of user messages and operations by itself, with no workspace or host. An
 * appended operation shows up in three places: a list model cut to the newest twenty rows, an
 * event list that joins a repeated entry with the one before, and rich text filtered by level and
 * coloured for the theme. The models are read by role numbers counted from Qt::UserRole, so a
 * change in the order of the roles has to be followed here.
 */
#include "TrovaAutoWorkspaceMessages.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// The user message, the operation log of the last 20 operations and the
// event log it feeds.

class TestWorkspaceMessages : public QObject
{
    Q_OBJECT

private slots:
    void userMessageAlwaysAnnounced();
    void operationLogKeepsTwentyRows();
    void operationLogFeedsTheEventLog();
    void operationLogCount();
    void operationLogText_data();
    void operationLogText();
};

// The same text set twice gives two signals, so a listener can show a repeated failure again. A
// setter that returned early on an equal text would swallow the second.
void TestWorkspaceMessages::userMessageAlwaysAnnounced()
{
    TrovaAutoWorkspaceMessages messages;
    QSignalSpy spy(&messages, &TrovaAutoWorkspaceMessages::userMessageChanged);
    messages.setUserMessage(QStringLiteral("同一条"), QStringLiteral("warning"));
    messages.setUserMessage(QStringLiteral("同一条"), QStringLiteral("warning"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(messages.lastUserMessage(), QStringLiteral("同一条"));
    QCOMPARE(messages.lastUserMessageLevel(), QStringLiteral("warning"));
}

// Appends one operation more than the log holds, so that exactly one row, the oldest, has to fall
// out.
void TestWorkspaceMessages::operationLogKeepsTwentyRows()
{
    TrovaAutoWorkspaceMessages messages;
    QSignalSpy spy(&messages, &TrovaAutoWorkspaceMessages::operationLogTextChanged);
    for (int i = 1; i <= 21; ++i)
        messages.appendOperationLog(QStringLiteral("操作%1").arg(i), QStringLiteral("operation"),
                                      QStringLiteral("完成"), QString(), QStringLiteral("info"));
    // The signal and the revision count appends and not rows: both reach 21 while the model stays
    // at 20.
    QCOMPARE(spy.count(), 21);
    QCOMPARE(messages.operationLogTextRevision(), 21);
    QAbstractItemModel *model = messages.operationLogModel();
    QCOMPARE(model->rowCount(), 20);
    // Rows run from oldest to newest and keep the ids they were given. With operation 1 gone, the
    // top row is operation:2 and the last is operation:21.
    QCOMPARE(model->data(model->index(0, 0), Qt::UserRole + 1).toString(), QStringLiteral("operation:2"));
    QCOMPARE(model->data(model->index(19, 0), Qt::UserRole + 1).toString(), QStringLiteral("operation:21"));
    QCOMPARE(model->data(model->index(19, 0), Qt::UserRole + 2).toString(), QStringLiteral("操作21"));
    // The moment of the append is not known here, so just the form is checked, as in 09:05:07.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                .match(model->data(model->index(19, 0), Qt::UserRole + 7).toString())
                .hasMatch());
}

// The two failed saves share title, category and result and differ in detail and level. They come
// out as one event with the later detail "c", so four operations give three events.
void TestWorkspaceMessages::operationLogFeedsTheEventLog()
{
    TrovaAutoWorkspaceMessages messages;
    messages.appendOperationLog("仿真方式切换", "simulation", "完成", "a", "info");
    messages.appendOperationLog("保存路网", "file", "失败", "b", "warning");
    messages.appendOperationLog("保存路网", "file", "失败", "c", "error");
    messages.appendOperationLog("回放", "replay", "未执行", "d", "danger");
    QAbstractItemModel *events = messages.eventLogModel();
    // Newest first.
    QStringList details;
    for (int row = 0; row < events->rowCount(); ++row)
        details << events->data(events->index(row, 0), Qt::UserRole + 5).toString();
    QCOMPARE(details, (QStringList{"d", "c", "a"}));
    // Ids count events and not operations: "a" has 1, the joined saves have 2, and "d" has 3
    // although it was the fourth append.
    QCOMPARE(events->data(events->index(0, 0), Qt::UserRole + 1).toString(), QStringLiteral("event:3"));
}

// The filter "warning" takes in the more severe levels too: of the five rows, warning, danger and
// error match, which makes 3. An empty filter counts the same as "all".
void TestWorkspaceMessages::operationLogCount()
{
    TrovaAutoWorkspaceMessages messages;
    for (const char *level : {"info", "warning", "danger", "error", "info"})
        messages.appendOperationLog("t", "edit", "完成", "", QString::fromLatin1(level));
    QCOMPARE(messages.operationLogCount(QStringLiteral("warning")), 3);
    QCOMPARE(messages.operationLogCount(QStringLiteral("all")), 5);
    QCOMPARE(messages.operationLogCount(QString()), 5);
}

// Gives one operation, a filter and a theme for each case, with the rich text expected behind the
// time. The level sets the colour of the bold label and the theme that of the text. An empty
// expected text means that the filter leaves the operation out.
void TestWorkspaceMessages::operationLogText_data()
{
    QTest::addColumn<QStringList>("row"); // title, category, detail, level
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("lightTheme");
    QTest::addColumn<QString>("text"); // after the time

    // The category file is shown by its label 文件. With no detail the title stands alone, without
    // the colon that would join the two.
    QTest::newRow("no detail, light") << QStringList{"保存路网", "file", "", "info"} << "all" << true
                                      << " <b><span style=\"color:#33d081\">文件</span></b> "
                                         "<span style=\"color:#000000\">保存路网</span>";
    QTest::newRow("detail, dark") << QStringList{"打开路网", "operation", "net.trova，耗时 0.5s", "warning"} << "all"
                                  << false
                                  << " <b><span style=\"color:#ffb13d\">操作</span></b> "
                                     "<span style=\"color:#d7e9ff\">打开路网：net.trova，耗时 0.5s</span>";
    // For this title the title itself takes the place of the category label, and the detail
    // follows without a second mention of it. The next case shows that the colon goes too when
    // there is no detail.
    QTest::newRow("connection test") << QStringList{"主车连接测试", "runtime", "延迟 3 ms", "danger"} << "all" << true
                                     << " <b><span style=\"color:#ff4d5f\">主车连接测试：</span></b>"
                                        "<span style=\"color:#000000\">延迟 3 ms</span>";
    QTest::newRow("connection test without detail")
        << QStringList{"主车连接测试", "runtime", "", "info"} << "all" << true
        << " <b><span style=\"color:#33d081\">主车连接测试</span></b><span style=\"color:#000000\"></span>";
    // Host and user texts are escaped, and filled in one pass.
    QTest::newRow("markup and placeholders")
        << QStringList{"<b>%1</b>", "其他 & co", "\"%2\"", "error"} << "warning" << true
        << " <b><span style=\"color:#ff4d5f\">其他 &amp; co</span></b> "
           "<span style=\"color:#000000\">&lt;b&gt;%1&lt;/b&gt;："
           "&quot;%2&quot;</span>";
    // The error row above passes this same filter; an info row does not.
    QTest::newRow("warnings of info rows") << QStringList{"t", "edit", "", "info"} << "warning" << true << QString();
}

void TestWorkspaceMessages::operationLogText()
{
    QFETCH(QStringList, row);
    QFETCH(QString, filter);
    QFETCH(bool, lightTheme);
    QFETCH(QString, text);

    TrovaAutoWorkspaceMessages messages;
    // The result word is the same in all cases, since it is not part of the text.
    messages.appendOperationLog(row[0], row[1], QStringLiteral("完成"), row[2], row[3]);
    const QString actual = messages.operationLogText(filter, lightTheme);
    if (text.isEmpty()) {
        QCOMPARE(actual, QString());
        return;
    }
    const QString timeColour = lightTheme ? QStringLiteral("#000000") : QStringLiteral("#7f9db8");
    // Anchored at the start, so the length of the match tells where the rest begins. Only the time
    // is matched by pattern; the rest is compared in full.
    const QRegularExpression head(
        QStringLiteral("^<span style=\"color:%1\">\\[\\d\\d:\\d\\d:\\d\\d\\]</span>").arg(timeColour));
    const QRegularExpressionMatch match = head.match(actual);
    QVERIFY2(match.hasMatch(), qPrintable(actual));
    QCOMPARE(actual.mid(match.capturedLength()), text);

    // Two rows give one break, so it stands between rows. The comparison above has already shown
    // that a single row carries none.
    messages.appendOperationLog(row[0], row[1], QStringLiteral("完成"), row[2], row[3]);
    QCOMPARE(messages.operationLogText(filter, lightTheme).count(QStringLiteral("<br>")), 1);
}

QTEST_MAIN(TestWorkspaceMessages)
#include "tst_workspacemessages.moc"
