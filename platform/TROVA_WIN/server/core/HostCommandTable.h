#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The workbench's commands as the host answers them (HostAnswer): one
// handler per dotted key.
class HostCommandTable
{
public:
    using Handler = std::function<QVariantMap(const QVariantMap &payload)>;

    // Keys are the protocol's names (TrovaAutoHostProtocol::Command).
    void add(const char *key, Handler handler);
    // An unknown key is answered with a warning, never dropped silently.
    QVariantMap run(const QString &key, const QVariantMap &payload) const;
    // While a command waits for work of another thread it turns the event
    // loop: for the hold's lifetime only the allowed keys run, the others
    // are refused with the text. A guard, so that no way out of the wait
    // leaves the table held.
    class Hold
    {
    public:
        Hold(HostCommandTable &table, const QStringList &allowed, const QString &refusal)
            : mTable(table)
        {
            mTable.mHeld = true;
            mTable.mHeldFor = allowed;
            mTable.mHeldRefusal = refusal;
        }
        ~Hold()
        {
            mTable.mHeld = false;
            mTable.mHeldFor.clear();
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        HostCommandTable &mTable;
    };
    // Why nothing else may run now (the hold's text), or empty.
    QString heldRefusal() const { return mHeld ? mHeldRefusal : QString(); }

private:
    QHash<QString, Handler> mHandlers;
    bool mHeld = false;
    QStringList mHeldFor;
    QString mHeldRefusal;
};
