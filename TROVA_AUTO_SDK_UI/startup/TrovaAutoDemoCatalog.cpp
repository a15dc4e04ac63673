/*
 * Reads the packaged demo manifest, checks each entry together with the network it names,
 * fingerprints the package, and answers questions about demo paths. loadDemoManifest stops at the
 * first fault with an error text and no digest, so a digest means that the whole manifest passed.
 * demoCatalog keeps one such result for the process, and findDemoEntryForPath searches that
 * result. The path helpers compare without regard to letter case.
 */
#include "TrovaAutoDemoCatalog.h"

#include "TrovaAutoWorkspacePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// Built during static initialisation, and loadDemoManifest uses it as its default argument, so a
// static object in another source file must not rely on it while it is itself being built.
const QString demoResourceDirectory = QStringLiteral(":/TrovaAutoUi/Demos/");

namespace {

const QString kInvalidEntries = QStringLiteral("随包范例清单存在无效或重复条目。");

// Brings paths to one spelling before a comparison: "C:/app/./Demos/" and "C:/app/Demos" both
// become "C:/app/Demos". It works on the text alone and resolves no links.
QString clean(const QString &path)
{
    return QDir::fromNativeSeparators(QDir::cleanPath(path));
}

// Fills `entry` from `element`; whether it passes every check and repeats
// no id, file name or resource name seen so far.
bool acceptEntry(const QJsonValue &element, const QSet<QString> &ids, const QSet<QString> &fileNames,
                 const QSet<QString> &resourceFiles, TrovaAutoDemoCatalogEntry &entry)
{
    if (!element.isObject())
        return false;
    const QJsonObject object = element.toObject();
    entry.id = object.value(QStringLiteral("id")).toString().trimmed();
    entry.title = object.value(QStringLiteral("title")).toString().trimmed();
    // The file name comes from the title, so a title with a character that file names may not
    // hold, such as ':', makes the entry fail below.
    entry.fileName = entry.title + QStringLiteral(".trova");
    entry.resourceFile = object.value(QStringLiteral("resourceFile")).toString();
    const QJsonValue count = object.value(QStringLiteral("fragmentSceneCount"));
    // A missing count, a text or a fraction such as 2.5 all become -1, which the check below
    // refuses, while 0 scenes is accepted.
    entry.fragmentSceneCount = count.isDouble() ? count.toInt(-1) : -1;
    // Latin-1 and UTF-8 bytes agree only for plain ASCII: "é" is one byte in the first and two in
    // the second, so such a resource name is refused. Ids are compared exactly, but names
    // case-folded, because "A.trova" and "a.trova" would be one file on a case-insensitive file
    // system.
    return !entry.id.isEmpty() && isSafeFileName(entry.fileName) && isSafeFileName(entry.resourceFile)
           && entry.resourceFile.toLatin1() == entry.resourceFile.toUtf8()
           && entry.resourceFile.endsWith(QStringLiteral(".trova"), Qt::CaseInsensitive)
           && entry.fragmentSceneCount >= 0 && !ids.contains(entry.id)
           && !fileNames.contains(entry.fileName.toCaseFolded())
           && !resourceFiles.contains(entry.resourceFile.toCaseFolded());
}

} // namespace

TrovaAutoDemoCatalog loadDemoManifest(const QString &resourceDirectory)
{
    TrovaAutoDemoCatalog catalog;
    QFile manifest(resourceDirectory + QStringLiteral("manifest.json"));
    if (!manifest.open(QIODevice::ReadOnly)) {
        catalog.errorText = QStringLiteral("随包范例清单不可读。");
        return catalog;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(manifest.readAll(), &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || root.value(QStringLiteral("version")).toInt(0) != 1 || !root.value(QStringLiteral("projects")).isArray()) {
        catalog.errorText = QStringLiteral("随包范例清单格式无效。");
        return catalog;
    }

    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing the parsed object rather than the raw file keeps the digest free of white space and
    // key order, since QJsonObject sorts its keys. A changed value still changes it.
    hash.addData(QJsonDocument(root).toJson(QJsonDocument::Compact));
    QSet<QString> ids;
    QSet<QString> fileNames;
    QSet<QString> resourceFiles;
    const QJsonArray projects = root.value(QStringLiteral("projects")).toArray();
    for (const QJsonValue &element : projects) {
        TrovaAutoDemoCatalogEntry entry;
        if (!acceptEntry(element, ids, fileNames, resourceFiles, entry)) {
            catalog.errorText = kInvalidEntries;
            return catalog;
        }
        QFile resource(resourceDirectory + entry.resourceFile);
        if (!resource.open(QIODevice::ReadOnly)) {
            catalog.errorText = QStringLiteral("随包范例资源不可读：%1").arg(entry.resourceFile);
            return catalog;
        }
        hash.addData(entry.resourceFile.toUtf8());
        hash.addData(QByteArray(1, '\0'));
        const QByteArray bytes = resource.readAll();
        // readAll() returns what it got even after a read error, so only the size shows a short
        // read.
        if (bytes.size() != resource.size()) {
            catalog.errorText = QStringLiteral("随包范例资源读取不完整：%1").arg(entry.resourceFile);
            return catalog;
        }
        hash.addData(QByteArray::number(bytes.size()));
        hash.addData(QByteArray(1, '\0'));
        hash.addData(bytes);
        // An entry is remembered only after its resource was read, and in the form acceptEntry
        // looks it up: the id as it is, the names folded.
        ids.insert(entry.id);
        fileNames.insert(entry.fileName.toCaseFolded());
        resourceFiles.insert(entry.resourceFile.toCaseFolded());
        catalog.entries.append(entry);
    }
    // Reached only when no entry failed. An empty project list gets here too and gives a digest
    // with no entries.
    catalog.digest = hash.result().toHex();
    return catalog;
}

const TrovaAutoDemoCatalog &demoCatalog()
{
    // A failed load is kept as well: the manifest is not read again until the process restarts.
    static const TrovaAutoDemoCatalog catalog = loadDemoManifest();
    return catalog;
}

QString demoResourcePath(const TrovaAutoDemoCatalogEntry &entry)
{
    return demoResourceDirectory + entry.resourceFile;
}

QString demoDirectoryPath()
{
    return QDir(runtimeDirectory()).filePath(QStringLiteral("Demos"));
}

bool isManagedDemoDirectory(const QString &path)
{
    // Canonical paths have their links resolved and are empty for a path that does not exist.
    // "Demos" is joined to the runtime path afterwards, unresolved, so a "Demos" that is itself a
    // link to another place compares unequal.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString runtime = QFileInfo(runtimeDirectory()).canonicalFilePath();
    if (canonical.isEmpty() || runtime.isEmpty())
        return false;
    return clean(canonical).compare(clean(QDir(runtime).filePath(QStringLiteral("Demos"))), Qt::CaseInsensitive) == 0;
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.endsWith(QLatin1Char('.'))
        || name.endsWith(QLatin1Char(' ')) || QFileInfo(name).fileName() != name)
        return false;
    // Tested by hand because what counts as a path separator depends on the platform: a backslash,
    // for one, passes the QFileInfo test above outside Windows.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) {
        if (name.contains(c))
            return false;
    }
    return true;
}

const TrovaAutoDemoCatalogEntry *findDemoEntryForPath(const QString &demoDirectory, const QString &projectPath)
{
    if (demoDirectory.isEmpty() || projectPath.isEmpty())
        return nullptr;
    // Only files directly in the demo directory match; one in a subfolder has another absolute
    // path. Links are not resolved here, and the file need not exist. The returned pointer belongs
    // to demoCatalog and must not be deleted.
    const QFileInfo project(projectPath);
    if (clean(project.absolutePath()).compare(clean(QFileInfo(demoDirectory).absoluteFilePath()), Qt::CaseInsensitive)
        != 0)
        return nullptr;
    for (const TrovaAutoDemoCatalogEntry &entry : demoCatalog().entries) {
        if (entry.fileName.compare(project.fileName(), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}
