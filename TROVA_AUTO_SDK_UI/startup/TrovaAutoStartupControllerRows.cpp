// The recent rows' derived keys, and what the recent list and the demo list
// take from each other.

#include "TrovaAutoStartupController.h"

#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectRowKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace Key = TrovaAutoProjectRowKeys;

namespace {

// The absolute form of a path with '/' separators, as rows are compared.
QString comparablePath(const QString &path)
{
    // An empty path stays empty, and the callers test for that to pass over rows that name no
    // file.
    return path.isEmpty() ? QString() : QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Letter case is ignored, so "/Data/A" and "/data/a" count as one project. Neither side is made
// absolute here; that is up to the caller.
bool samePath(const QString &left, const QString &right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace

// Compares the stored paths as they stand, so `path` must come in the form the rows store, as the
// absolute one from appendDemoRowsToRecent does. The first match wins; -1 means none.
int TrovaAutoStartupController::findRecentRow(const QString &path) const
{
    for (int i = 0; i < mRecentProjects.size(); ++i) {
        if (samePath(mRecentProjects.at(i).toMap().value(Key::Path).toString(), path))
            return i;
    }
    return -1;
}

// Derives the display keys from Path, LastOpenedUtc and FragmentSceneCount, which must be in the
// row beforehand. Derived keys are overwritten, so a row can be decorated again after the file or
// the demo list changes.
void TrovaAutoStartupController::decorateProjectRow(QVariantMap &row) const
{
    const QString path = row.value(Key::Path).toString();
    const QFileInfo file(path);
    const bool available = file.isFile();
    row.insert(Key::Available, available);

    // An empty or unparsable time gives an invalid QDateTime and so the "never opened" text. A
    // stored 08:00Z reads 16:00 on a machine at UTC+8.
    const QDateTime opened =
        QDateTime::fromString(row.value(Key::LastOpenedUtc).toString(), Qt::ISODateWithMs).toLocalTime();
    const QString openedText =
        opened.isValid() ? QStringLiteral("最近打开 %1").arg(opened.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                         : QStringLiteral("最近未打开");
    row.insert(Key::OpenedText, openedText);

    const QString comparable = comparablePath(path);
    QVariantMap demo;
    for (const QVariant &value : mDemoProjects) {
        const QVariantMap candidate = value.toMap();
        const QString demoPath = comparablePath(candidate.value(Key::Path).toString());
        // Without the empty check, a row that has no path would match a demo that has none.
        if (!demoPath.isEmpty() && samePath(demoPath, comparable)) {
            demo = candidate;
            break;
        }
    }
    const QString demoTitle = demo.value(Key::Title).toString();
    // Only the last suffix is dropped: "a.b.json" becomes "a.b".
    row.insert(Key::Title, demoTitle.isEmpty() ? file.completeBaseName() : demoTitle);
    // A matched demo holds at least its path, so an empty map means that no demo matched.
    row.insert(Key::DemoCatalogEntry, !demo.isEmpty());
    row.insert(Key::DemoId, demo.value(Key::Id).toString());
    row.insert(Key::Modified, !demo.isEmpty() && demo.value(Key::Modified).toBool());
    row.insert(
        Key::Summary,
        available ? QStringLiteral("%1 · %2 个片段场景").arg(openedText).arg(row.value(Key::FragmentSceneCount).toInt())
                  : QStringLiteral("路径失效 · %1").arg(QDir::toNativeSeparators(file.absoluteFilePath())));
}

// Adds the missing demos at the end, in demo order. The search also sees rows appended in this
// loop, so two demos with one path give one row, and a second run adds nothing.
void TrovaAutoStartupController::appendDemoRowsToRecent()
{
    for (const QVariant &value : qAsConst(mDemoProjects)) {
        const QVariantMap demo = value.toMap();
        const QString demoPath = demo.value(Key::Path).toString();
        const QString absolute = demoPath.isEmpty() ? QString() : QFileInfo(demoPath).absoluteFilePath();
        if (absolute.isEmpty() || findRecentRow(absolute) >= 0)
            continue;
        QVariantMap row{{Key::Path, absolute},
                        {Key::LastOpenedUtc, QString()},
                        {Key::FragmentSceneCount, demo.value(Key::FragmentSceneCount).toInt()},
                        {Key::DemoCatalogEntry, true}};
        decorateProjectRow(row);
        mRecentProjects.append(row);
    }
}

// Copies texts that decorateProjectRow made, so the recent rows must be decorated first. A demo
// without a recent row keeps the text it has.
void TrovaAutoStartupController::syncDemoOpenedTexts()
{
    int opened = 0;
    for (int i = 0; i < mDemoProjects.size(); ++i) {
        QVariantMap demo = mDemoProjects.at(i).toMap();
        const QString demoPath = comparablePath(demo.value(Key::Path).toString());
        if (demoPath.isEmpty())
            continue;
        for (const QVariant &value : qAsConst(mRecentProjects)) {
            const QVariantMap row = value.toMap();
            if (!samePath(comparablePath(row.value(Key::Path).toString()), demoPath))
                continue;
            demo.insert(Key::OpenedText, row.value(Key::OpenedText));
            // `demo` is a copy of the list's entry and has to be written back.
            mDemoProjects[i] = demo;
            // Rows that came from the demo list carry an empty time; their text is copied but not
            // counted as opened.
            if (!row.value(Key::LastOpenedUtc).toString().isEmpty())
                ++opened;
            break;
        }
    }
    if (opened > 0)
        TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("project.catalog"),
                             QStringLiteral("范例项目页同步最近打开时间：%1 个").arg(opened));
}
