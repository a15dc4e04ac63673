/*
 * Builds result directories in a temporary folder, spoils them one way at a time, and checks what
 * the reader answers: success or failure, the exact message, and the objects it fills. The rule
 * tests are tables: a function ending in _data fills the rows, and QtTest runs the function of the
 * same name once per row. Other tests compare a project's SHA-256 with one computed directly,
 * check how a recorded name and fingerprint decide whether a result belongs to a project, and
 * probe paths while a helper process holds a lock.
 */
#include "EvaluationFixture.h"
#include "TrovaAutoEvaluationDirectory.h"
#include "TrovaAutoPathInUse.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Makes a directory below the test's root and names what is to be read.
using Prepare = std::function<QString(const QString &root)>;
// Lets a std::function travel through QVariant, which addColumn and QFETCH rely on. It has to
// stand at global scope, ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(Prepare)

// The strict reader of a run's result directory, the project fingerprint,
// whether a result belongs to a project, and the in-use probe.

using namespace EvaluationFixture;
namespace Directory = TrovaAutoEvaluationDirectory;

namespace {

// Expected both for text that does not parse and for valid JSON whose root is an array.
const QString NotObject = QStringLiteral("评价结果.json 不是有效的 JSON 对象。");
// One message covers every broken rule in evaluationFileRules, so on a failure only the row's name
// tells which rule it was.
const QString BadKeys = QStringLiteral("评价结果.json 的弹窗数据结构或隐私边界无效。");

// The evaluation file with one key changed (an undefined value removes it).
QJsonObject with(const QString &key, const QJsonValue &value)
{
    // Starts from a fresh valid object, so the given key is the only difference from a file that
    // is accepted. A key the object lacks, such as "projectPath", is added.
    QJsonObject json = evaluation();
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

} // namespace

// Keeps no members: a test that needs files makes its own QTemporaryDir, so the tests do not
// depend on their order.
class TestEvaluationDirectory : public QObject
{
    Q_OBJECT

private slots:
    void invalidDirectories_data();
    void invalidDirectories();
    void evaluationFileRules_data();
    void evaluationFileRules();
    void sizeLimit();
    void runResultObject();
    void fingerprint();
    void projectIdentity_data();
    void projectIdentity();
    void inUseProbe();
};

// Rows carry a function instead of a path, because the temporary folder exists only once the test
// function runs. Each function builds its directory there and returns the path to read.
void TestEvaluationDirectory::invalidDirectories_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QString>("error");
    const auto valid = [](const QString &root) { return writeResult(root + QStringLiteral("/run")); };
    QTest::newRow("missing") << Prepare(
        [](const QString &root) { return root + QStringLiteral("/none"); })
                             << QStringLiteral("评价结果目录不存在。");
    QTest::newRow("a file") << Prepare([valid](const QString &root) {
        // The path exists but is a regular file; the reader is to answer as for a missing
        // directory.
        return valid(root) + QStringLiteral("/数据说明.md");
    }) << QStringLiteral("评价结果目录不存在。");
    QTest::newRow("ten files") << Prepare([valid](const QString &root) {
        const QString run = valid(root);
        writeFile(run + QStringLiteral("/extra.txt"), "x");
        return run;
    }) << QStringLiteral("评价结果目录应只包含固定的 9 个文件。");
    QTest::newRow("hidden tenth") << Prepare([valid](const QString &root) {
        const QString run = valid(root);
        // A name starting with a dot is left out of a plain QDir listing, so this row fails if the
        // reader counts without asking for hidden entries.
        writeFile(run + QStringLiteral("/.lock"), "x");
        return run;
    }) << QStringLiteral("评价结果目录应只包含固定的 9 个文件。");
    QTest::newRow("a foreign file, first in name order")
        << Prepare([valid](const QString &root) {
               const QString run = valid(root);
               // Removing one file before adding another keeps the count at nine. Otherwise the
               // count message would come first and the name check would not be reached.
               QFile::remove(run + QStringLiteral("/被测车轨迹.csv"));
               writeFile(run + QStringLiteral("/a.txt"), "x");
               return run;
           })
        << QStringLiteral("评价结果目录包含非约定文件：a.txt");
    QTest::newRow("a name differing in case") << Prepare([valid](const QString &root) {
        const QString run = valid(root);
        // Still nine entries, so the refusal has to come from comparing names with case respected.
        QFile::rename(run + QStringLiteral("/数据说明.md"), run + QStringLiteral("/数据说明.MD"));
        return run;
    }) << QStringLiteral("评价结果目录包含非约定文件：数据说明.MD");
    QTest::newRow("an empty file") << Prepare([valid](const QString &root) {
        const QString run = valid(root);
        // Opening with WriteOnly truncates, so writing no bytes leaves the file present at size
        // zero.
        writeFile(run + QStringLiteral("/车辆状态.csv"), QByteArray());
        return run;
    }) << QStringLiteral("评价结果文件无效：车辆状态.csv");
    QTest::newRow("a directory in place of a file")
        << Prepare([valid](const QString &root) {
               const QString run = valid(root);
               // Name and count stay right and only the kind of entry is wrong. The file put
               // inside must not count as a tenth entry, since the expected message is about the
               // file.
               QFile::remove(run + QStringLiteral("/数据说明.md"));
               QDir(run).mkdir(QStringLiteral("数据说明.md"));
               writeFile(run + QStringLiteral("/数据说明.md/inner"), "x");
               return run;
           })
        << QStringLiteral("评价结果文件无效：数据说明.md");
    QTest::newRow("a linked file") << Prepare([valid](const QString &root) {
        const QString run = valid(root);
        // The target lies outside the run and is not empty, so the link itself is the only ground
        // for refusing the entry.
        writeFile(root + QStringLiteral("/outside.csv"), "x");
        QFile::remove(run + QStringLiteral("/行人状态.csv"));
        QFile::link(root + QStringLiteral("/outside.csv"), run + QStringLiteral("/行人状态.csv"));
        return run;
    }) << QStringLiteral("评价结果文件无效：行人状态.csv");
    QTest::newRow("not JSON") << Prepare([](const QString &root) {
        // The raw bytes are not empty, so writeResult ignores the empty object passed before them.
        return writeResult(root + QStringLiteral("/run"), {}, "{ not json");
    }) << NotObject;
    QTest::newRow("a JSON array") << Prepare([](const QString &root) {
        return writeResult(root + QStringLiteral("/run"), {}, "[1, 2]");
    }) << NotObject;
}

void TestEvaluationDirectory::invalidDirectories()
{
    QFETCH(Prepare, prepare);
    QFETCH(QString, error);
    QTemporaryDir root;
    const QString directory = prepare(root.path());
    QJsonObject runResult{{"kept", true}};
    // A leftover text shows that a failed read replaces the message instead of adding to it or
    // leaving it alone.
    QString message = QStringLiteral("old");
    QVERIFY(!Directory::read(directory, &runResult, nullptr, &message));
    QCOMPARE(message, error);
    // A failed read leaves the objects as they were.
    QCOMPARE(runResult, QJsonObject({{"kept", true}}));
}

// Each row is a whole evaluation file and whether it is accepted. Apart from the untouched first
// row, a row changes one key, so a wrong outcome points at that key's rule.
void TestEvaluationDirectory::evaluationFileRules_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("valid");
    const QString sha = QString(64, QLatin1Char('a'));
    // Also covers the empty fingerprint, since evaluation() records none by default.
    QTest::newRow("as written") << evaluation() << true;
    QTest::newRow("schemaVersion as text") << with("schemaVersion", "1") << false;
    QTest::newRow("schemaVersion 1.5") << with("schemaVersion", 1.5) << false;
    QTest::newRow("contractVersion 2") << with("contractVersion", 2) << false;
    QTest::newRow("format another") << with("format", "TROVA_AUTO_RUN_RESULT") << false;
    QTest::newRow("state warning") << with("state", "warning") << true;
    QTest::newRow("state error") << with("state", "error") << false;
    QTest::newRow("state Ready") << with("state", "Ready") << false;
    QTest::newRow("runId empty") << with("runId", "") << false;
    QTest::newRow("runId a number") << with("runId", 5) << false;
    // Text is accepted for this time, unlike for schemaVersion above, where "1" is refused.
    QTest::newRow("generated as decimal text") << with("generatedAtUtcMs", "1700000000000") << true;
    QTest::newRow("generated 0") << with("generatedAtUtcMs", 0) << false;
    // 0.4 is above zero, so the check for a positive time must come after rounding to whole
    // milliseconds.
    QTest::newRow("generated 0.4 rounds to 0") << with("generatedAtUtcMs", 0.4) << false;
    QTest::newRow("net name with a folder") << with("sourceNetFileName", "nets/demo.trova") << false;
    // A backslash is an ordinary file name character on Linux, so the reader must look for it
    // explicitly, not only for the platform's own separator.
    QTest::newRow("net name with a Windows folder") << with("sourceNetFileName", "C:\\nets\\demo.trova") << false;
    QTest::newRow("net name missing") << with("sourceNetFileName", QJsonValue::Undefined) << false;
    QTest::newRow("sha upper case") << with("sourceNetSha256", sha.toUpper()) << true;
    QTest::newRow("sha 63 digits") << with("sourceNetSha256", sha.left(63)) << false;
    // The right length with a wrong digit, so a check of the length alone would let it pass.
    QTest::newRow("sha not hex") << with("sourceNetSha256", QString(64, QLatin1Char('g'))) << false;
    QTest::newRow("sha absent") << with("sourceNetSha256", QJsonValue::Undefined) << true;
    // A fingerprint that is not text does not spoil the file, whereas a runId of the wrong type
    // does.
    QTest::newRow("sha a number") << with("sourceNetSha256", 12) << true;
    QTest::newRow("quality an array") << with("quality", QJsonArray()) << false;
    QTest::newRow("summary missing") << with("summary", QJsonValue::Undefined) << false;
    QTest::newRow("eventItems an object") << with("eventItems", QJsonObject()) << false;
    QTest::newRow("sceneItems missing") << with("sceneItems", QJsonValue::Undefined) << false;
    // The key's presence is enough to refuse the file: null here, and the empty text two rows
    // below, are refused like a real path.
    QTest::newRow("projectPath null") << with("projectPath", QJsonValue::Null) << false;
    QTest::newRow("archivePath") << with("archivePath", "/tmp/x") << false;
    QTest::newRow("evaluationProfilePath") << with("evaluationProfilePath", "") << false;
    QTest::newRow("other keys kept") << with("engineVersion", "2") << true;
}

void TestEvaluationDirectory::evaluationFileRules()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, valid);
    QTemporaryDir root;
    QJsonObject display;
    QString error;
    QCOMPARE(Directory::read(writeResult(root.filePath("run"), json), nullptr, &display, &error), valid);
    // A successful read must leave the message empty.
    QCOMPARE(error, valid ? QString() : BadKeys);
    if (valid)
        QCOMPARE(display, json);
}

// Exactly 32 MiB is read; one byte more is refused.
void TestEvaluationDirectory::sizeLimit()
{
    QTemporaryDir root;
    QByteArray bytes = QJsonDocument(evaluation()).toJson(QJsonDocument::Compact);
    // JSON allows white space after the root value, so the padding changes the size and not the
    // content. With n bytes of JSON, 33554432 - n spaces bring the file to exactly 32 * 1024 *
    // 1024 bytes.
    bytes.append(QByteArray(33554432 - bytes.size(), ' '));
    QString error;
    QVERIFY2(Directory::read(writeResult(root.filePath("a"), {}, bytes), nullptr, nullptr, &error), qPrintable(error));
    // The content is still valid JSON at 33554433 bytes, so only the size can cause the refusal.
    bytes.append(' ');
    QVERIFY(!Directory::read(writeResult(root.filePath("b"), {}, bytes), nullptr, nullptr, &error));
    QCOMPARE(error, QStringLiteral("评价结果.json 无法读取或超过大小上限。"));
}

void TestEvaluationDirectory::runResultObject()
{
    QTemporaryDir root;
    QJsonObject runResult;
    QVERIFY(Directory::read(writeResult(root.filePath("run")), &runResult));
    // The scene name appears here under another key, selectedSceneName, and the empty fingerprint
    // is kept as an empty text, not dropped.
    const QJsonObject metadata{{"sourceNetFileName", "demo.trova"},
                               {"sourceNetSha256", ""},
                               {"selectedSceneName", "Cut-in"},
                               {"simulationStartUtcMs", 1699999990000.0},
                               {"simulationEndUtcMs", 1700000000000.0}};
    // Whole objects are compared, so an extra key fails too: the state and the item lists must not
    // be carried over.
    QCOMPARE(runResult, QJsonObject({{"format", "TROVA_AUTO_RUN_RESULT"},
                                     {"resultContractVersion", 3},
                                     {"runId", "run-1"},
                                     {"generatedAtUtcMs", 1700000000000.0},
                                     {"metadata", metadata},
                                     {"resultQuality", evaluation().value("quality")},
                                     {"evaluationSummary", evaluation().value("summary")}}));

    // Without a scene name the metadata has none.
    QJsonObject json = evaluation();
    // runResult still holds the scene name from the first read, so this also shows that a
    // successful read replaces the object instead of merging into it.
    json.remove("sceneName");
    QVERIFY(Directory::read(writeResult(root.filePath("unnamed"), json), &runResult));
    QVERIFY(!runResult.value("metadata").toObject().contains("selectedSceneName"));
}

void TestEvaluationDirectory::fingerprint()
{
    QTemporaryDir root;
    const QString project = root.filePath("demo.trova");
    // Larger than one read chunk, so that the chunks are joined right.
    QByteArray bytes(1048576 * 2 + 17, 'n');
    // 2 * 1048576 + 17 = 2097169 bytes; read 1 MiB at a time, the last chunk would be a short one
    // of 17 bytes.
    writeFile(project, bytes);
    QString error;
    // toHex gives lower-case digits, so the fingerprint must be lower case as well.
    QCOMPARE(Directory::projectSha256(project, &error),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(error, QString());
    QCOMPARE(Directory::projectSha256(root.filePath("none.trova"), &error), QString());
    QCOMPARE(error, QStringLiteral("无法读取当前项目以计算 SHA-256：%1").arg(root.filePath("none.trova")));
    QCOMPARE(Directory::projectSha256(QString(), &error), QString());

    QVERIFY(Directory::isSha256HexOrEmpty(QString()));
    // 32 lower-case and 32 upper-case digits make 64: mixed case is allowed.
    QVERIFY(Directory::isSha256HexOrEmpty(QString(32, QLatin1Char('a')) + QString(32, QLatin1Char('F'))));
    QVERIFY(!Directory::isSha256HexOrEmpty(QString(65, QLatin1Char('a'))));
    // 63 digits and one other character are 64 in all, so the character is refused, not the
    // length.
    QVERIFY(!Directory::isSha256HexOrEmpty(QString(63, QLatin1Char('0')) + QChar(0x4e00)));
}

// The name is tried first, ignoring case, and the fingerprint only when the names differ. A
// matching name is enough even if the fingerprints disagree.
void TestEvaluationDirectory::projectIdentity_data()
{
    QTest::addColumn<QString>("recordedName");
    QTest::addColumn<QString>("recordedSha");
    QTest::addColumn<QString>("projectSha");
    QTest::addColumn<QString>("projectPath");
    QTest::addColumn<bool>("matches");
    // Whether the project's fingerprint is read: only when the name does
    // not decide and the result records one.
    QTest::addColumn<bool>("hashed");
    const QString a = QString(64, QLatin1Char('a'));
    const QString b = QString(64, QLatin1Char('b'));
    QTest::newRow("same name, no fingerprint") << "demo.trova" << "" << a << "/p/demo.trova" << true << false;
    QTest::newRow("name differing in case") << "DEMO.trova" << "" << a << "/p/demo.trova" << true << false;
    QTest::newRow("another name") << "other.trova" << "" << a << "/p/demo.trova" << false << false;
    QTest::newRow("same fingerprint, another name") << "other.trova" << a << a << "/p/demo.trova" << true << true;
    // The project edited and saved since the run: same name, new content.
    QTest::newRow("same name, other fingerprint") << "demo.trova" << b << a << "/p/demo.trova" << true << false;
    QTest::newRow("upper-case fingerprint matches by name") << "demo.trova" << a.toUpper() << a << "/p/demo.trova"
                                                            << true << false;
    // Fingerprints are compared exactly: "AA…" does not equal "aa…", although the evaluation file
    // may record either case.
    QTest::newRow("upper-case fingerprint, another name") << "other.trova" << a.toUpper() << a << "/p/demo.trova"
                                                          << false << true;
    QTest::newRow("project unreadable: by name") << "demo.trova" << b << "" << "/p/demo.trova" << true << false;
    // The fingerprint is asked for, but the empty answer for an unreadable project matches
    // nothing.
    QTest::newRow("project unreadable, another name") << "other.trova" << b << "" << "/p/demo.trova" << false
                                                      << true;
    QTest::newRow("no project") << "demo.trova" << "" << "" << "" << false << false;
}

void TestEvaluationDirectory::projectIdentity()
{
    QFETCH(QString, recordedName);
    QFETCH(QString, recordedSha);
    QFETCH(QString, projectSha);
    QFETCH(QString, projectPath);
    QFETCH(bool, matches);
    QFETCH(bool, hashed);
    const QJsonObject metadata{{"sourceNetFileName", recordedName}, {"sourceNetSha256", recordedSha}};
    bool asked = false;
    // Passed as a function so that matchesProject can skip the costly hash; the flag records
    // whether it was called.
    const auto fingerprint = [&] {
        asked = true;
        return projectSha;
    };
    QCOMPARE(Directory::matchesProject(metadata, fingerprint, projectPath), matches);
    QCOMPARE(asked, hashed);
}

// In use: a conflicting lock another process holds, on a file or a
// directory anywhere in the tree; a link is never followed.
void TestEvaluationDirectory::inUseProbe()
{
    QTemporaryDir root;
    const QString run = writeResult(root.filePath("group/run"));
    const QString file = run + QStringLiteral("/被测车轨迹.csv");
    // A path that does not exist counts as not in use.
    QVERIFY(!TrovaAutoPathInUse::isPathInUse(root.filePath("none")));
    QVERIFY(!TrovaAutoPathInUse::isPathInUse(file));
    QVERIFY(!TrovaAutoPathInUse::isPathTreeInUse(root.filePath("group")));
    {
        // The braces matter: leaving them kills the helper and waits for its end, which frees the
        // lock before the next check.
        LockHolder holder(file, QStringLiteral("flock"));
        // Without this, a helper that failed to start or to get its lock would look like a fault
        // of the probe.
        QVERIFY(holder.locked);
        QVERIFY(TrovaAutoPathInUse::isPathInUse(file));
        QVERIFY(TrovaAutoPathInUse::isPathTreeInUse(root.filePath("group")));
        // The link is not the file: its target's lock is not its own.
        QVERIFY(QFile::link(file, root.filePath("link.csv")));
        QVERIFY(!TrovaAutoPathInUse::isPathInUse(root.filePath("link.csv")));
    }
    QVERIFY(!TrovaAutoPathInUse::isPathInUse(file));
    {
        // A separate process is needed, since a process's own POSIX record locks do not conflict
        // with its own requests.
        LockHolder holder(file, QStringLiteral("lockf"));
        QVERIFY(holder.locked);
        QVERIFY(TrovaAutoPathInUse::isPathTreeInUse(run));
    }
    {
        // The directory itself is locked, not a file in it. This uses flock because an exclusive
        // record lock needs a descriptor open for writing, which a directory cannot give.
        LockHolder holder(run, QStringLiteral("flock"));
        QVERIFY(holder.locked);
        QVERIFY(TrovaAutoPathInUse::isPathTreeInUse(run));
    }
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestEvaluationDirectory)
#include "tst_evaluationdirectory.moc"
