#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The two records of the demo synchronisation, both compact JSON written
// through atomic saves: the state record in the demo directory (the package
// last installed) and the roll-back record in its stage directory.

// ".trova-auto-demo-state.json": {"version": 1, "digest", "files"}.
struct TrovaAutoDemoStateRecord
{
    bool exists = false;
    // The package digest of the last completed synchronisation.
    QString digest;
    // The demo file names that synchronisation installed.
    QStringList files;
};

// A managed file as it was before a synchronisation changed anything.
struct TrovaAutoDemoPriorFile
{
    QString name;
    bool existed = false;
    // Qt permission flags; 0 when it did not exist.
    int permissions = 0;
};

// "pending.json": {"targetDigest", "originals": [{"name", "existed", "permissions"}]}.
struct TrovaAutoDemoPendingRecord
{
    QString targetDigest;
    QVector<TrovaAutoDemoPriorFile> originals;
};

// Reads and checks the state record at `path`; a missing one is read as
// not existing. False, with the message, when it is a link, unreadable or
// invalid.
bool readDemoStateRecord(const QString &path, TrovaAutoDemoStateRecord *record, QString *errorMessage);
QByteArray serializeDemoStateRecord(const QString &digest, const QStringList &files);

bool readDemoPendingRecord(const QString &path, TrovaAutoDemoPendingRecord *record, QString *errorMessage);
QByteArray serializeDemoPendingRecord(const TrovaAutoDemoPendingRecord &record);
