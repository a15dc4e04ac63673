/*
 * Checks reading the header of a trajectory CSV, the built-in sample and its saving, and choosing
 * a trajectory file. The header cases write small files into temporary folders and compare the
 * result map the inspection returns; the save and chooser cases drive a workspace controller whose
 * file dialog is replaced by a lambda, so no real dialog opens. One builder spells out the
 * expected sample bytes, against which both the resource and the saved copy are compared. Test
 * functions share no mutable state: each makes its own folder or host.
 */
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The workbench's own part of a trajectory import: the CSV header
// inspection, the sample resource and its save, the file chooser's guard.

using namespace WorkspaceFixture;

namespace {

// The UTF-8 byte-order mark. The resource is expected without it and the saved sample with it, so
// it is kept apart from the expected rows.
const QByteArray Bom("\xEF\xBB\xBF");

// Returns the path once the bytes are on disk: the local QFile closes, and so flushes, as the
// function returns. WriteOnly replaces what a file of that name held.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The sample's rows as the resource gives them: three objects of six points.
QByteArray expectedSample()
{
    QByteArrayList lines{"object_id,participant_type,time,x,y,z,heading,speed,length,width,height"};
    // One decimal throughout, also for whole numbers: -25 becomes "-25.0". The comparison is byte
    // for byte, so the format matters as much as the value.
    const auto one = [](double v) { return QByteArray::number(v, 'f', 1); };
    // Each object moves 10 between points, from -25 to 25, and its speed is 3.6 times distance
    // over time: 10 / 1 * 3.6 = 36.0 here, 10 / 2 * 3.6 = 18.0 and 10 / 10 * 3.6 = 3.6 below.
    for (int i = 0; i < 6; ++i)
        lines << "motor_001," + QStringLiteral("机动车").toUtf8() + "," + one(i) + "," + one(-25 + 10 * i)
                     + ",5.0,0.0,90.0,36.0,4.5,1.8,1.5";
    for (int i = 0; i < 6; ++i)
        lines << "nonmotor_001," + QStringLiteral("非机动车").toUtf8() + "," + one(2 * i) + "," + one(-25 + 10 * i)
                     + ",-5.0,0.0,90.0,18.0,1.8,0.6,1.7";
    // The pedestrian crosses: x stays 0.0 and y runs from -25.0 to 25.0.
    for (int i = 0; i < 6; ++i)
        lines << "pedestrian_001," + QStringLiteral("行人").toUtf8() + "," + one(10 * i) + ",0.0,"
                     + one(-25 + 10 * i) + ",0.0,0.0,3.6,0.5,0.5,1.7";
    // join() puts CRLF between lines only, so the last line gets its own.
    return lines.join("\r\n") + "\r\n";
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls inspection() once for each row
// that inspection_data() adds.
class TestTrajectoryFiles : public QObject
{
    Q_OBJECT

private slots:
    void inspection_data();
    void inspection();
    void sampleResource();
    void savedSample();
    void sampleFailures();
    void chooserGuard();
};

void TestTrajectoryFiles::inspection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("CSV 轨迹文件为空。");
    const QString noHeader = QStringLiteral("CSV 文件未包含有效表头。");
    QTest::addRow("plain") << "a.csv" << QByteArray("object_id,time,x,y\n1,0,0,0\n") << true
                           << QStringList{"object_id", "time", "x", "y"} << QStringLiteral("已读取 4 个 CSV 字段。");
    // Blanks around names, the mark and the CR of the line end must all be gone from the columns.
    QTest::addRow("bom and blanks") << "b.csv" << Bom + " object_id , time ,x\r\n" << true
                                    << QStringList{"object_id", "time", "x"} << QStringLiteral("已读取 3 个 CSV 字段。");
    // Here the mark comes after the opening quote, so it has to be removed from the field's text,
    // not just from the start of the file.
    QTest::addRow("bom inside a quoted first field") << "c.csv" << QByteArray("\"\xEF\xBB\xBF object_id\",y\n") << true
                                                     << QStringList{"object_id", "y"}
                                                     << QStringLiteral("已读取 2 个 CSV 字段。");
    QTest::addRow("quoted comma") << "d.csv" << QByteArray("\"a,b\",c\n") << true << QStringList{"a,b", "c"}
                                  << QStringLiteral("已读取 2 个 CSV 字段。");
    // The file holds "say ""hi""",c: inside quotes, a doubled quote stands for one.
    QTest::addRow("doubled quotes") << "e.csv" << QByteArray("\"say \"\"hi\"\"\",c\n") << true
                                    << QStringList{"say \"hi\"", "c"} << QStringLiteral("已读取 2 个 CSV 字段。");
    // The count in the message is of the names kept, 2, not of the 3 fields in the line.
    QTest::addRow("empty field dropped") << "f.csv" << QByteArray("a,,b\n") << true << QStringList{"a", "b"}
                                         << QStringLiteral("已读取 2 个 CSV 字段。");
    QTest::addRow("upper-case suffix") << "g.CSV" << QByteArray("a\n") << true << QStringList{"a"}
                                       << QStringLiteral("已读取 1 个 CSV 字段。");
    QTest::addRow("empty file") << "h.csv" << QByteArray() << false << QStringList() << empty;
    // Both fields are empty and dropped, which leaves no column: a missing header, not an empty
    // file.
    QTest::addRow("single comma") << "i.csv" << QByteArray(",\n1\n") << false << QStringList() << noHeader;
    // The good header on the second line must not be found.
    QTest::addRow("blank first line") << "j.csv" << QByteArray("\nobject_id\n") << false << QStringList() << noHeader;
    // The content would pass as a header, so only the suffix can cause the refusal.
    QTest::addRow("wrong suffix") << "k.txt" << QByteArray("object_id\n") << false << QStringList()
                                  << QStringLiteral("轨迹文件必须为 CSV 格式。");
}

// Only the first line counts; the message says the outcome.
void TestTrajectoryFiles::inspection()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QStringList, columns);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QVariantMap result = TrovaAutoTrajectoryFiles::inspectExternalTrajectoryCsv(write(dir, name, bytes));
    QCOMPARE(result.value("valid").toBool(), valid);
    QCOMPARE(result.value("columns").toStringList(), columns);
    QCOMPARE(result.value("message").toString(), message);
}

void TestTrajectoryFiles::sampleResource()
{
    QFile sample(QLatin1String(TrovaAutoTrajectoryFiles::SampleResource));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    // 73 bytes of header, then 361, 404 and 366 for the three objects, CRLFs included. A change of
    // line ends shows here first, as a plain number.
    QCOMPARE(bytes.size(), 1204);
    QCOMPARE(bytes, expectedSample());

    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.csv");
    const QVariantMap result = TrovaAutoTrajectoryFiles::inspectExternalTrajectoryCsv(missing);
    QCOMPARE(result.value("valid").toBool(), false);
    QVERIFY(result.value("message").toString().startsWith(QStringLiteral("无法读取轨迹文件：")));
}

// Saved with one byte-order mark in front, also when saved over itself;
// the proposed file lies in the download folder, then in the last one.
void TestTrajectoryFiles::savedSample()
{
    QTemporaryDir dir;
    WorkspaceOnHost w;
    QStringList dialogs;
    const QString target = dir.filePath("nested/sample.csv");
    QVERIFY(QDir(dir.path()).mkpath("nested"));
    w.controller.trajectoryFiles().setFileDialog(
        [&](bool open, const QString &caption, const QString &suggested, const QString &filter) {
            dialogs << QStringLiteral("%1|%2|%3|%4").arg(open ? "open" : "save", caption, QFileInfo(suggested).fileName(),
                                                        filter);
            return target;
        });
    QSignalSpy reported(&w.controller, &TrovaAutoWorkspaceController::externalTrajectorySampleReported);
    // The second round overwrites the first file; comparing the whole content would reveal a
    // second mark or appended rows.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(w.controller.saveExternalTrajectorySample());
        QCOMPARE(reported.count(), i + 1);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), Bom + expectedSample());
    }
    QCOMPARE(dialogs.first(), QStringLiteral("save|保存外部轨迹样例|TROVA_AUTO_外部轨迹样例.csv|CSV 轨迹文件 (*.csv)"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("外部轨迹样例已保存：%1").arg(target));
    QCOMPARE(w.lastRow(), QStringLiteral("下载外部轨迹样例/完成/sample.csv"));
}

// An unreadable resource or an unwritable target: an error and its row;
// the target stays as it was. A cancelled dialog says nothing.
void TestTrajectoryFiles::sampleFailures()
{
    QTemporaryDir dir;
    WorkspaceOnHost w;
    // Captured by reference, so assigning to it later changes what the dialog answers.
    QString answer = dir.filePath("kept.csv");
    write(dir, "kept.csv", "old");
    w.controller.trajectoryFiles().setFileDialog([&](bool, const QString &, const QString &, const QString &) {
        return answer;
    });
    // The target can be written here, so the failure comes from the resource alone.
    w.controller.trajectoryFiles().setSampleResource(dir.filePath("no-such-sample.csv"));
    QSignalSpy reported(&w.controller, &TrovaAutoWorkspaceController::externalTrajectorySampleReported);
    QVERIFY(!w.controller.saveExternalTrajectorySample());
    QCOMPARE(reported.count(), 1);
    QVERIFY(w.controller.lastUserMessage().startsWith(QStringLiteral("内置外部轨迹样例不可用：")));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    QVERIFY(w.lastRow().startsWith(QStringLiteral("下载外部轨迹样例/失败/")));

    // With the resource back in place, the missing folder is the only cause left.
    w.controller.trajectoryFiles().setSampleResource(QLatin1String(TrovaAutoTrajectoryFiles::SampleResource));
    answer = dir.filePath("no-such-folder/sample.csv");
    QVERIFY(!w.controller.saveExternalTrajectorySample());
    QCOMPARE(reported.count(), 2);
    QVERIFY(w.controller.lastUserMessage().startsWith(QStringLiteral("外部轨迹样例保存失败：")));
    QFile kept(dir.filePath("kept.csv"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));

    const int rows = w.rowCount();
    // An empty path is how the dialog reports a cancel.
    answer.clear();
    QVERIFY(!w.controller.saveExternalTrajectorySample());
    QCOMPARE(w.rowCount(), rows);
    QCOMPARE(reported.count(), 2);
}

// The scene-edit guard first; a choice is logged by its file name and
// its folder is where the next dialog starts.
void TestTrajectoryFiles::chooserGuard()
{
    LibraryOnHost w;
    QStringList starts;
    w.controller.trajectoryFiles().setFileDialog([&](bool, const QString &, const QString &start, const QString &) {
        starts << start;
        return QStringLiteral("/data/runs/轨迹.csv");
    });
    // No scene draft is set yet; the empty list of starts proves that the refusal comes before the
    // dialog.
    QCOMPARE(w.controller.chooseExternalTrajectoryFile(), QString());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("请先从左侧选择场景，再使用编辑入口。"));
    QVERIFY(starts.isEmpty());

    w.controller.context().setSceneDraft(activeDraft(1));
    QCOMPARE(w.controller.chooseExternalTrajectoryFile(), QStringLiteral("/data/runs/轨迹.csv"));
    QCOMPARE(w.lastRow(), QStringLiteral("选择外部轨迹文件/完成/轨迹.csv"));
    w.controller.chooseExternalTrajectoryFile();
    // Two entries for three calls: the refused one opened no dialog. The extra parentheses keep
    // the macro from splitting the list at its comma.
    QCOMPARE(starts, (QStringList{QString(), QStringLiteral("/data/runs")}));
}

QTEST_MAIN(TestTrajectoryFiles)
#include "tst_trajectoryfiles.moc"
