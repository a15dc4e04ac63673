#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The packaged demo catalog (manifest.json beside the demo networks in the
// resources) and the demo directory the networks are installed into.

struct TrovaAutoDemoCatalogEntry
{
    QString id;
    QString title;
    // title + ".trova": the demo's file in the demo directory.
    QString fileName;
    // The packaged network's name beside the catalog.
    QString resourceFile;
    int fragmentSceneCount = 0;
};

struct TrovaAutoDemoCatalog
{
    // In catalog order; when a check failed, the entries accepted before it.
    QVector<TrovaAutoDemoCatalogEntry> entries;
    // The package digest: 64 lowercase hexadecimal characters; empty unless
    // the whole catalog was accepted.
    QByteArray digest;
    // Empty when the catalog was accepted.
    QString errorText;
};

// Where the packaged catalog and networks lie, with its closing '/'.
extern const QString demoResourceDirectory;

// Reads and checks `manifest.json` and the networks it names in
// `resourceDirectory` (ending in '/'), and fingerprints the whole package:
// SHA-256 over the catalog's compact JSON, then per entry its resource
// name, a 0 byte, the byte count in decimal, a 0 byte and the bytes.
TrovaAutoDemoCatalog loadDemoManifest(const QString &resourceDirectory = demoResourceDirectory);

// The packaged catalog, read once per process.
const TrovaAutoDemoCatalog &demoCatalog();

// The packaged network of an entry.
QString demoResourcePath(const TrovaAutoDemoCatalogEntry &entry);

// "Demos" in the runtime directory; neither made nor canonicalised.
QString demoDirectoryPath();

// Whether `path` is, after links, the demo directory of the runtime
// directory (letter case ignored); false for a path that does not exist.
bool isManagedDemoDirectory(const QString &path);

// A bare, portable file name: not empty, not "." or "..", no path part, no
// trailing dot or blank, none of \ / : * ? " < > |.
bool isSafeFileName(const QString &name);

// The catalog entry whose file `projectPath` is when it lies in
// `demoDirectory` (both compared ignoring case); null otherwise.
const TrovaAutoDemoCatalogEntry *findDemoEntryForPath(const QString &demoDirectory, const QString &projectPath);
