#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

class QSqlError;
struct sqlite3;

namespace TROVA_NET {

// A QSQLITE connection under a name of its own, so that any number of them
// can be open at once; closed and removed when it goes out of scope. Every
// query on it must be gone by then.
class SqliteConnection
{
    Q_DECLARE_TR_FUNCTIONS(SqliteConnection)

public:
    enum class Mode { ReadOnly, ReadWrite };

    SqliteConnection(const QString &path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // False, with the driver's reason, when the database cannot be opened.
    bool open(QString *error);
    QSqlDatabase database() const { return mDatabase; }
    // SQLite's own handle of the open database, for what Qt does not offer.
    sqlite3 *handle() const { return handleOf(mDatabase); }
    // That of any open QSQLITE database; null for any other.
    static sqlite3 *handleOf(const QSqlDatabase &database);

    // Why SQLite failed, in the user's words where a translation is
    // installed: the common causes by their result code, any other by
    // SQLite's own message.
    static QString reasonOf(sqlite3 *handle);
    static QString reasonOf(const QSqlError &error);

private:
    QString mName;
    QSqlDatabase mDatabase;
};

} // namespace TROVA_NET
