/*
 * Runs a batch of SQL statements on a SQLite database, letting through those that create a table
 * or index without touching the tables already there. create lists the existing tables, sets
 * authorize as the connection's authorizer and passes each statement to run, which compiles,
 * checks and steps it. SQLite calls authorize while compiling, and its return value can only
 * permit or deny, so the reason and the sign of a creation travel back to run in the shared
 * Authorization. The list must be read before the authorizer is set, because authorize denies a
 * SELECT.
 */
#include "CustomerTables.h"

#include "SqliteConnection.h"

#include <QSet>
#include <QSqlDatabase>

#include <memory>
#include <sqlite3.h>

namespace TROVA_NET {
namespace {

// What the authorizer lets one statement do, and what it saw.
struct Authorization
{
    // The tables of the database before the plug-in's statements, in lower
    // case: SQLite's names are case-insensitive.
    QSet<QString> protectedTables;
    // Tells a real creation from a statement that merely met no refusal, such as a REINDEX, which
    // authorize lets pass.
    bool creates = false;
    QString refusal;
    // Marks a reason that a later, more telling one may replace.
    bool refusalIsRowAction = false;

    void clearRefusal()
    {
        refusal.clear();
        refusalIsRowAction = false;
    }
};

bool isSchemaTable(const char *table)
{
    return table && (qstricmp(table, "sqlite_master") == 0 || qstricmp(table, "sqlite_schema") == 0);
}

// Other names stand for the temporary database or an attached one.
bool isMain(const char *database)
{
    return database && qstrcmp(database, "main") == 0;
}

// What the two names mean depends on the action: for an index they are the index and its table,
// while altering a table and calling a function carry the telling name second. SQLite passes null
// for a name it does not use.
QString refusalOf(int action, const char *first, const char *second)
{
    const QString a = QString::fromUtf8(first ? first : "");
    const QString b = QString::fromUtf8(second ? second : "");
    switch (action) {
    case SQLITE_CREATE_TABLE:
        return CustomerTables::tr("the table \"%1\" is one of the network's own").arg(a);
    case SQLITE_CREATE_INDEX:
        return CustomerTables::tr("the index \"%1\" is on the network's own table \"%2\"").arg(a, b);
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
        return CustomerTables::tr("it creates the temporary \"%1\"").arg(a);
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
        return CustomerTables::tr("it creates the view \"%1\"").arg(a);
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        return CustomerTables::tr("it creates the trigger \"%1\"").arg(a);
    case SQLITE_CREATE_VTABLE:
        return CustomerTables::tr("it creates the virtual table \"%1\"").arg(a);
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_VTABLE:
        return CustomerTables::tr("it drops \"%1\"").arg(a);
    case SQLITE_ALTER_TABLE:
        return CustomerTables::tr("it alters \"%1\"").arg(b);
    case SQLITE_ATTACH:
        return CustomerTables::tr("it attaches a database");
    case SQLITE_DETACH:
        return CustomerTables::tr("it detaches a database");
    case SQLITE_PRAGMA:
        return CustomerTables::tr("it sets the pragma %1").arg(a);
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return CustomerTables::tr("it begins or ends a transaction");
    case SQLITE_READ:
        return CustomerTables::tr("it reads the network's own table \"%1\"").arg(a);
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return CustomerTables::tr("it changes the rows of \"%1\"").arg(a);
    case SQLITE_FUNCTION:
        return CustomerTables::tr("it calls the function %1").arg(b);
    default:
        return CustomerTables::tr("it does more than create a table or an index (SQLite action %1)").arg(action);
    }
}

// What a statement as a whole does, rather than the rows it reads or
// writes on the way: the telling reason when both are refused.
bool isRowAction(int action)
{
    return action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE
           || action == SQLITE_SELECT || action == SQLITE_FUNCTION;
}

int authorize(void *context, int action, const char *first, const char *second, const char *database, const char *)
{
    auto *authorization = static_cast<Authorization *>(context);
    const auto isOwn = [authorization](const char *table) {
        // Lower case has to match what tablesOf stores. A table made earlier in the same batch is
        // not in the list, so a later statement may index it.
        return table && !authorization->protectedTables.contains(QString::fromUtf8(table).toLower());
    };
    // Anything without a case below stays denied, including SQLITE_SELECT, so CREATE TABLE ... AS
    // SELECT is refused.
    bool allowed = false;
    switch (action) {
    case SQLITE_CREATE_TABLE:
        allowed = isMain(database) && isOwn(first);
        authorization->creates = authorization->creates || allowed;
        break;
    case SQLITE_CREATE_INDEX:
        allowed = isMain(database) && isOwn(second);
        authorization->creates = authorization->creates || allowed;
        break;
    // Making a table or an index writes the schema table and reads the new
    // table's columns. SQLite asks about deleting from the schema table
    // before it asks about dropping, which is then refused for what it is.
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        allowed = isMain(database) && isSchemaTable(first);
        break;
    case SQLITE_READ:
        allowed = isMain(database) && (isSchemaTable(first) || isOwn(first));
        break;
    // SQLite also asks this when CREATE INDEX fills the new index.
    case SQLITE_REINDEX:
        allowed = isMain(database);
        break;
    default:
        break;
    }
    // The first reason is kept, except that a row action gives way to an action of the whole
    // statement: a refused read followed by a refused view reports the view, and so does the
    // opposite order.
    if (!allowed && (authorization->refusal.isEmpty() || (authorization->refusalIsRowAction && !isRowAction(action)))) {
        authorization->refusal = refusalOf(action, first, second);
        authorization->refusalIsRowAction = isRowAction(action);
    }
    // SQLITE_DENY makes the compilation fail as a whole; SQLITE_IGNORE would let it go on, with
    // NULL in place of a column read.
    return allowed ? SQLITE_OK : SQLITE_DENY;
}

// The authorizer is set while the statements run, and taken off on every
// way out.
class AuthorizerScope
{
public:
    // SQLite keeps the bare pointer, so the Authorization must outlive this scope; create declares
    // it first for that reason.
    AuthorizerScope(sqlite3 *handle, Authorization *authorization)
        : mHandle(handle)
    {
        sqlite3_set_authorizer(mHandle, authorize, authorization);
    }
    ~AuthorizerScope() { sqlite3_set_authorizer(mHandle, nullptr, nullptr); }
    // A copy would take the authorizer off when it is destroyed, while the original scope still
    // runs.
    AuthorizerScope(const AuthorizerScope &) = delete;
    AuthorizerScope &operator=(const AuthorizerScope &) = delete;

private:
    sqlite3 *mHandle;
};

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

QSet<QString> tablesOf(sqlite3 *handle)
{
    QSet<QString> tables;
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &raw, nullptr);
    const Statement query(raw, sqlite3_finalize);
    // The text belongs to SQLite and lasts only until the next step, so it is copied into a
    // QString at once.
    while (query && sqlite3_step(query.get()) == SQLITE_ROW)
        tables.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query.get(), 0))).toLower());
    return tables;
}

// Runs one statement; empty on success, else why not.
QString run(sqlite3 *handle, const QByteArray &text, Authorization *authorization)
{
    // Cleared for each statement, or an earlier CREATE would vouch for the next one.
    authorization->creates = false;
    authorization->clearRefusal();
    const char *tail = nullptr;
    sqlite3_stmt *raw = nullptr;
    // The added 1 counts the terminating zero byte, which spares SQLite a copy of the text.
    const int prepared = sqlite3_prepare_v2(handle, text.constData(), text.size() + 1, &raw, &tail);
    const Statement statement(raw, sqlite3_finalize);
    // Looked at before the result code, because SQLite's own message would only say that the
    // statement is not authorized.
    if (!authorization->refusal.isEmpty())
        return authorization->refusal;
    if (prepared != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(handle));
    if (!statement)
        return CustomerTables::tr("it holds no statement");
    // What follows the first statement must be nothing but blanks and
    // comments, which prepare to no statement.
    sqlite3_stmt *rawNext = nullptr;
    // Compiled but never run: "CREATE TABLE t(x); DROP TABLE t" is turned away here before its
    // first half takes effect.
    const int next = sqlite3_prepare_v2(handle, tail, -1, &rawNext, nullptr);
    const Statement following(rawNext, sqlite3_finalize);
    if (next != SQLITE_OK || following)
        return CustomerTables::tr("it holds more than one statement");
    authorization->clearRefusal();
    if (!authorization->creates)
        return CustomerTables::tr("it is no CREATE TABLE or CREATE INDEX statement");
    // A creation returns no rows, so one step must finish it. Stepping may compile again after a
    // schema change and so ask the authorizer anew, which is why a refusal can still turn up here.
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        return authorization->refusal.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(handle)) : authorization->refusal;
    return {};
}

} // namespace

bool CustomerTables::create(const QSqlDatabase &database, const QMap<QString, QString> &statements, QString *reason)
{
    // Without statements there is nothing to check, so the database need not be open or be SQLite.
    if (statements.isEmpty())
        return true;
    sqlite3 *handle = SqliteConnection::handleOf(database);
    if (!handle) {
        *reason = tr("the plug-in's tables need an open SQLite database.");
        return false;
    }
    Authorization authorization;
    authorization.protectedTables = tablesOf(handle);
    const AuthorizerScope scope(handle, &authorization);
    // QMap iterates in the order of its keys, so a table's statement needs a name that sorts
    // before those of its indexes.
    for (auto statement = statements.begin(); statement != statements.end(); ++statement) {
        const QString refused = run(handle, statement.value().toUtf8(), &authorization);
        if (!refused.isEmpty()) {
            *reason = tr("the plug-in's statement \"%1\" is refused: %2.").arg(statement.key(), refused);
            return false;
        }
    }
    return true;
}

} // namespace TROVA_NET
