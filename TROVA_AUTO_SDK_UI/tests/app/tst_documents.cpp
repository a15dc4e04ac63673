/*
 * Calls the bridge's openers for the protocol and the two manuals, and checks each by the text it
 * returns (empty on success, otherwise the user's message), by the URLs that reach the browser and
 * by the log. Before a test or data row, init() points the application at a new runtime folder and
 * empties the list of URLs. The log folder is set once for the whole run, so records pile up
 * across tests, and a check for a repeated record has to count instead of just looking for one.
 */
#include "LogRecords.h"
#include "TrovaAutoProtocolExport.h"
#include "TrovaAutoUiBridge.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A file that cannot be opened reads as empty, the same as a file with nothing in it.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names the export gives its files inside Doc. The failure test also uses the schema's name,
// for the folder that blocks it.
const QString kHtml = QStringLiteral("TROVA_AUTO_外部主车通信协议.html");
const QString kMarkdown = QStringLiteral("TROVA_AUTO_外部主车通信协议.md");
const QString kSchema = QStringLiteral("TrovaAutoExternalEgo.proto");

} // namespace

// Stands in for the system browser: records what it was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order opened; init() clears it, so a test sees its own URLs alone.
    QList<QUrl> urls;

public slots:
    // QDesktopServices finds this slot by its name in the string "openUrl", so renaming it or
    // changing its parameter is not caught when compiling.
    void openUrl(const QUrl &url) { urls << url; }
};

// The manuals and the external-ego protocol documents.
class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void protocolExportedAndOpened();
    void protocolExportFailures_data();
    void protocolExportFailures();
    void blankFolderIsRefused();
    void userManual();
    void developerManualFolderIsNoFile();
    void withoutABrowserTheMessageSaysWhereTheFileIs();

private:
    QString runtimePath(const QString &relative) const { return mRuntime->filePath(relative); }

    // Lives as long as the test object, unlike mRuntime, which is replaced for each test.
    QTemporaryDir mLogs;
    QScopedPointer<QTemporaryDir> mRuntime;
    UrlCatcher mBrowser;
};

// The handler for "file" must be in place before a document is opened, or the URL would go on to
// the real desktop.
void TestDocuments::initTestCase()
{
    QVERIFY(mLogs.isValid());
    qputenv("TROVA_LOG_DIR", mLogs.path().toLocal8Bit());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &mBrowser, "openUrl");
}

void TestDocuments::init()
{
    // Replacing the pointer deletes the previous folder with all that was exported into it, so
    // every data row also starts without a Doc or manual folder.
    mRuntime.reset(new QTemporaryDir);
    QVERIFY(mRuntime->isValid());
    qApp->setProperty("trovaAutoRuntimeDirectory", mRuntime->path());
    mBrowser.urls.clear();
}

// The handler refers to mBrowser, a member of this object, so it is withdrawn before the object
// goes.
void TestDocuments::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Markdown and schema have to be byte copies of the built-in resources. The HTML is generated, so
// its structure is checked instead, and its text is kept to compare with a second export.
void TestDocuments::protocolExportedAndOpened()
{
    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QCOMPARE(bridge.openExternalEgoProtocol(), QString());

    const QString doc = runtimePath(QStringLiteral("Doc/"));
    QCOMPARE(readFile(doc + kMarkdown), readFile(QStringLiteral(":/TrovaAutoUi/protocol/TrovaAutoExternalEgoProtocol.md")));
    QCOMPARE(readFile(doc + kSchema), readFile(QStringLiteral(":/TrovaAutoUi/protocol/TrovaAutoExternalEgo.proto")));
    const QString html = QString::fromUtf8(readFile(doc + kHtml));
    // The document keeps its own head; the page's fragment ends it.
    const int headEnd = html.indexOf(QLatin1String("</head>"));
    // A missing end tag makes headEnd -1 and fails here, so the checks below can rely on it.
    QVERIFY(html.indexOf(QLatin1String("<head>")) < headEnd);
    // With the page's style last in the head, its rules win over equally specific ones that the
    // document brings itself.
    QVERIFY(html.left(headEnd).endsWith(
        QLatin1String("a{color:#2563eb}</style>")));
    QVERIFY(html.contains(QStringLiteral("<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                                         "<title>TROVA DUDA 外部主车通信协议</title><style>body{max-width:1080px;")));
    // The description is rendered in the body, its tables as tables.
    QVERIFY(html.indexOf(QStringLiteral("连接角色与配置")) > headEnd);
    QVERIFY(html.indexOf(QLatin1String("<table")) > headEnd);

    // One URL in all: of the three files, the HTML is the one that is opened.
    QCOMPARE(mBrowser.urls, QList<QUrl>{QUrl::fromLocalFile(doc + kHtml)});
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("ui.external-ego-protocol"),
                         QStringLiteral("status=open-dispatched")));

    // Exported again: the same three files, replaced.
    QCOMPARE(bridge.openExternalEgoProtocol(), QString());
    QCOMPARE(QString::fromUtf8(readFile(doc + kHtml)), html);
    // Exactly three, so the second export left no renamed or temporary copy beside them.
    QCOMPARE(QDir(doc).entryList(QDir::Files).size(), 3);
}

// The two rows fail at different depths, the Doc folder itself and then one file within it, and
// the user gets a different hint for each.
void TestDocuments::protocolExportFailures_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("message");
    QTest::newRow("Doc cannot be made")
        << "Doc" << "无法生成通信协议文档，请检查程序同级 Doc 目录权限。";
    QTest::newRow("a file cannot be written")
        << "Doc/" + kSchema << "无法生成通信协议文档，请检查本机存储权限。";
}

// Something of the wrong kind under the needed name blocks the write even for root, whom
// permission bits would not stop.
void TestDocuments::protocolExportFailures()
{
    QFETCH(QString, blocker);
    QFETCH(QString, message);
    // A plain file where the folder should be, or a folder where a file should be.
    if (blocker == QLatin1String("Doc")) {
        // Opening for writing creates the empty file that takes the folder's name.
        QFile file(runtimePath(blocker));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // This creates Doc as well, so the export gets past the folder and fails at the schema
        // alone.
        QVERIFY(QDir().mkpath(runtimePath(blocker)));
    }
    // The log is shared by all tests, so the second row already finds the record of the first.
    // Only the growth by one proves that this call logged its failure.
    const int before = countLogRecords(QStringLiteral("info"), QStringLiteral("ui.external-ego-protocol"),
                                       QStringLiteral("status=write-failed"));

    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QCOMPARE(bridge.openExternalEgoProtocol(), message);
    QVERIFY(mBrowser.urls.isEmpty());
    QCOMPARE(countLogRecords(QStringLiteral("info"), QStringLiteral("ui.external-ego-protocol"),
                             QStringLiteral("status=write-failed")),
             before + 1);
    if (blocker != QLatin1String("Doc")) {
        // The other two files are still written.
        QVERIFY(QFileInfo(runtimePath(QStringLiteral("Doc/")) + kMarkdown).isFile());
        QVERIFY(QFileInfo(runtimePath(QStringLiteral("Doc/")) + kHtml).isFile());
    }
}

// Calls the exporter without the bridge. A path of two spaces is not empty, yet it is refused and
// not used as a relative folder; the message is the one about storage, not the one about Doc.
void TestDocuments::blankFolderIsRefused()
{
    const TrovaAutoProtocolExportResult result = exportExternalEgoProtocol(QStringLiteral("  "));
    QVERIFY(!result.exported);
    QCOMPARE(result.status, QByteArray("write-failed"));
    QCOMPARE(result.errorMessage, QStringLiteral("无法生成通信协议文档，请检查本机存储权限。"));
}

// The same bridge first misses the manual and then finds it, so the file is looked up at each call
// and not once when the bridge is made.
void TestDocuments::userManual()
{
    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QCOMPARE(bridge.openUserManual(), QStringLiteral("用户手册文件缺失，请修复或重新安装 TROVA DUDA。"));
    // A missing manual leaves two records in the same category: the status as info and the cause
    // as a warning.
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("ui.user-manual"), QStringLiteral("status=entry-missing")));
    QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("ui.user-manual"), QStringLiteral("entry missing")));
    QVERIFY(mBrowser.urls.isEmpty());

    QVERIFY(QDir().mkpath(runtimePath(QStringLiteral("UserManual"))));
    // An empty file will do, since nothing reads its content here.
    QFile entry(runtimePath(QStringLiteral("UserManual/index.html")));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.close();
    QCOMPARE(bridge.openUserManual(), QString());
    QCOMPARE(mBrowser.urls, QList<QUrl>{QUrl::fromLocalFile(entry.fileName())});
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("ui.user-manual"), QStringLiteral("status=open-dispatched")));
}

// Here index.html exists but is a folder. It has to be reported like a missing entry, so a test
// for mere existence would not be enough.
void TestDocuments::developerManualFolderIsNoFile()
{
    QVERIFY(QDir().mkpath(runtimePath(QStringLiteral("DeveloperManual/index.html"))));
    TrovaAutoUiBridge bridge(nullptr, nullptr);
    QCOMPARE(bridge.openDeveloperManual(), QStringLiteral("二次开发手册文件缺失，请修复或重新安装 TROVA DUDA。"));
    QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("ui.developer-manual"), QStringLiteral("entry missing")));
    QVERIFY(mBrowser.urls.isEmpty());
}

// A machine without a browser: the desktop cannot open the document, and
// the user is told where it is, to open it by hand.
void TestDocuments::withoutABrowserTheMessageSaysWhereTheFileIs()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // A failed check returns from the function at once; the guard still puts the handler back for
    // whatever runs afterwards.
    const auto restore = qScopeGuard([this] {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &mBrowser, "openUrl");
    });
    // Both manuals have to exist, or the calls would end with the message for a missing file and
    // not reach the browser.
    for (const char *folder : {"UserManual", "DeveloperManual"}) {
        QVERIFY(QDir().mkpath(runtimePath(QLatin1String(folder))));
        QFile entry(runtimePath(QLatin1String(folder) + QStringLiteral("/index.html")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
    }
    const QString doc = runtimePath(QStringLiteral("Doc/"));

    TrovaAutoUiBridge bridge(nullptr, nullptr);
    // The lambdas hold the bridge by reference, so it is declared before the table and outlives
    // it.
    const struct {
        std::function<QString()> open;
        QString message;
        QString path;
        QString category;
    } cases[] = {
        {[&] { return bridge.openUserManual(); },
         QStringLiteral("无法使用系统默认浏览器打开用户手册，请检查默认浏览器设置。"),
         runtimePath(QStringLiteral("UserManual/index.html")), QStringLiteral("ui.user-manual")},
        {[&] { return bridge.openDeveloperManual(); },
         QStringLiteral("无法使用系统默认浏览器打开二次开发手册，请检查默认浏览器设置。"),
         runtimePath(QStringLiteral("DeveloperManual/index.html")), QStringLiteral("ui.developer-manual")},
        {[&] { return bridge.openExternalEgoProtocol(); },
         QStringLiteral("无法使用系统默认浏览器打开通信协议，请检查默认浏览器设置。"), doc + kHtml,
         QStringLiteral("ui.external-ego-protocol")},
    };
    for (const auto &c : cases) {
        // Qt prints a warning of its own for the failed open. The expectation covers one message,
        // so it is set again before every call, and the test fails if no matching warning comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("openUrl|openDocument|launcher")));
        QCOMPARE(c.open(), c.message + QStringLiteral("文件位于：") + c.path);
        QVERIFY(hasLogRecord(QStringLiteral("warning"), c.category, QStringLiteral("open rejected")));
        // The path goes to the log as well as into the message, so it can be found after the
        // message is gone.
        QVERIFY(hasLogRecord(QStringLiteral("warning"), c.category, QStringLiteral("location=") + c.path));
    }
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
