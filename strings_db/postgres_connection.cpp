// The libpq side of the team table: connecting, running statements, savepoints around writes, and
// turning the server's failures into the module's errors.
#include "base/ui_text.h"
#include "strings_db/pg_schema.h"
#include "strings_db/postgres_shared.h"

#include <cstring>

namespace wordloom {

using namespace postgres_shared;

namespace {

/// Failures of the table as a whole (the server, the connection, locks, rights) by SQLSTATE.
bool IsTableFailure(const std::string& state) {
    static const char* const kClasses[] = {"08", "53", "54", "57", "58", "XX", "3D", "28"};
    for (const char* prefix : kClasses) {
        if (state.compare(0, 2, prefix) == 0) {
            return true;
        }
    }
    return state == "55P03" || state == "40P01" || state == "40001" || state == "25006" || state == "42501" ||
           state == "55006";
}

struct Connection {
    PGconn* conn;
    explicit Connection(PGconn* c) : conn(c) {}
    ~Connection() {
        if (conn) {
            PQfinish(conn);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    PGconn* Release() {
        PGconn* c = conn;
        conn = nullptr;
        return c;
    }
};

} // namespace

namespace postgres_shared {

/// Connects to `address`; throws DbError with the server's reason.
PGconn* Connect(const std::string& address) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
    if (!options) {
        std::string reason = error ? error : "";
        PQfreemem(error);
        throw DbError(FillIn(WL_TR("StringsTable", "Cannot open the strings table %1: %2"),
                             {ShownAddress(address), reason}));
    }
    bool hasPassword = false;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (std::strcmp(option->keyword, "password") == 0 && option->val && *option->val) {
            hasPassword = true;
        }
    }
    PQconninfoFree(options);
    if (hasPassword) {
        // An address is shown, logged and kept in the settings; a password is not.
        throw DbError(FillIn(WL_TR("StringsTable", "The address %1 holds a password: give it in ~/.pgpass "
                                                   "or PGPASSWORD instead"),
                             {ShownAddress(address)}));
    }
    Connection connection(PQconnectdb(address.c_str()));
    if (!connection.conn || PQstatus(connection.conn) != CONNECTION_OK) {
        std::string reason = connection.conn ? PQerrorMessage(connection.conn) : "out of memory";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
            reason.pop_back();
        }
        throw TableError(FillIn(WL_TR("StringsTable", "Cannot open the strings table %1: %2"),
                                {ShownAddress(address), reason}));
    }
    PQsetClientEncoding(connection.conn, "UTF8");
    return connection.Release();
}

} // namespace postgres_shared

bool IsPostgresAddress(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string ShownAddress(const std::string& address) {
    // postgresql://user:secret@host/db -> postgresql://user:***@host/db
    const std::size_t scheme = address.find("://");
    if (scheme == std::string::npos) {
        return address;
    }
    const std::size_t start = scheme + 3;
    const std::size_t end = address.find_first_of("/?", start);
    const std::size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
    if (at == std::string::npos || at < start) {
        return address;
    }
    const std::size_t colon = address.find(':', start);
    if (colon == std::string::npos || colon > at) {
        return address;
    }
    return address.substr(0, colon + 1) + "***" + address.substr(at);
}

void PostgresBackend::ResultClear::operator()(PGresult* result) const {
    PQclear(result);
}

[[noreturn]] void PostgresBackend::Fail(const PGresult* result, const std::string& what) const {
    const char* stateField = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string state = stateField ? stateField : "";
    std::string message = primary ? primary : PQerrorMessage(m_conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    const std::string shown = ShownAddress(m_address);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        throw ConnectionLost(
            FillIn(WL_TR("StringsTable", "The strings table %1 cannot be reached (%2)"), {shown, message}));
    }
    if (IsTableFailure(state)) {
        if (state == "55P03" || state == "40P01") {
            throw TableError(
                FillIn(WL_TR("StringsTable", "The strings table %1 is in use by another program, "
                                             "which kept it locked for more than %2 seconds (%3)"),
                       {shown, std::to_string((m_busyTimeoutMs + 999) / 1000), message}));
        }
        if (state == "25006" || state == "42501") {
            throw TableError(FillIn(WL_TR("StringsTable", "The strings table %1 cannot be written (%2)"),
                                    {shown, message}));
        }
        throw TableError(
            FillIn(WL_TR("StringsTable", "The strings table %1 cannot be used (%2)"), {shown, message}));
    }
    throw DbError(what + ": " + message);
}

PostgresBackend::Result PostgresBackend::Run(const std::string& sql, const std::vector<std::string>& params,
                                             const std::string& what) {
    if (PQstatus(m_conn) != CONNECTION_OK && !m_inTransaction &&
        PQtransactionStatus(m_conn) != PQTRANS_INTRANS) {
        // The server went away between statements: one fresh connection, its statements prepared
        // again. Inside a transaction the work so far is gone, so the failure is reported instead
        // of running the rest of it outside any transaction.
        Reconnect();
    }
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        const std::string name = "wl" + std::to_string(m_prepared.size() + 1);
        Result prepared(
            PQprepare(m_conn, name.c_str(), sql.c_str(), static_cast<int>(params.size()), nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            Fail(prepared.get(), what);
        }
        it = m_prepared.emplace(sql, name).first;
    }
    std::vector<const char*> values(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        values[i] = params[i].c_str();
    }
    Result result(PQexecPrepared(m_conn, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                                 nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        Fail(result.get(), what);
    }
    return result;
}

PostgresBackend::Result PostgresBackend::Write(const std::string& sql, const std::vector<std::string>& params,
                                               const std::string& what) {
    if (!InTransaction()) {
        if (!m_onBusy && !m_onLockWait) {
            return Run(sql, params, what);
        }
        // A transaction of its own, so that a wait for another writer's lock is told first.
        if (!Connected()) {
            Reconnect();
        }
        Exec("BEGIN");
        m_inTransaction = true; // a connection lost inside it is not silently made again
        try {
            LockTable("ROW EXCLUSIVE");
            Result result = Run(sql, params, what);
            m_inTransaction = false;
            Exec("COMMIT");
            return result;
        } catch (...) {
            m_inTransaction = false;
            if (PQstatus(m_conn) == CONNECTION_OK) {
                Result undo(PQexec(m_conn, "ROLLBACK"));
            }
            throw;
        }
    }
    Exec("SAVEPOINT wordloom_write");
    try {
        Result result = Run(sql, params, what);
        Exec("RELEASE SAVEPOINT wordloom_write");
        return result;
    } catch (...) {
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            Result undo(PQexec(m_conn, "ROLLBACK TO SAVEPOINT wordloom_write"));
        }
        throw;
    }
}

void PostgresBackend::ConfigureSession() {
    PQsetClientEncoding(m_conn, "UTF8");
    Exec("SET lock_timeout = " + std::to_string(std::max(m_busyTimeoutMs, 1)));
    if (m_readOnly) {
        Exec("SET default_transaction_read_only = on");
    }
    Exec("LISTEN wordloom_strings");
}

int PostgresBackend::Socket() const {
    return Connected() ? PQsocket(m_conn) : -1;
}

bool PostgresBackend::Connected() const {
    return !m_lost && PQstatus(m_conn) == CONNECTION_OK;
}

int PostgresBackend::TakeNotices() {
    if (!Connected()) {
        m_lost = true;
        return 0;
    }
    if (PQconsumeInput(m_conn) == 0 || PQstatus(m_conn) != CONNECTION_OK) {
        m_lost = true;
        return 0;
    }
    return DrainNotices();
}

int PostgresBackend::DrainNotices() {
    // Notices of this connection's own writes come back too, and those of a namesake table in
    // another schema share the channel.
    const int self = PQbackendPID(m_conn);
    int notices = 0;
    while (PGnotify* notice = PQnotifies(m_conn)) {
        if (notice->be_pid != self && m_schema == (notice->extra ? notice->extra : "")) {
            ++notices;
        }
        PQfreemem(notice);
    }
    return notices;
}

bool PostgresBackend::Reconnect() {
    if (m_inTransaction) {
        return false; // its work is gone: Rollback first
    }
    PQreset(m_conn);
    m_prepared.clear();
    m_lost = PQstatus(m_conn) != CONNECTION_OK;
    if (!m_lost) {
        try {
            ConfigureSession();
        } catch (const DbError&) {
            m_lost = true;
        }
    }
    return !m_lost;
}

void PostgresBackend::Exec(const std::string& sql) {
    Result result(PQexec(m_conn, sql.c_str()));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        Fail(result.get(), WL_TR("StringsTable", "Strings table query failed"));
    }
}

void CreatePostgresTable(const std::string& address) {
    Connection connection(Connect(address));
    PGconn* conn = connection.conn;
    auto run = [&](const char* sql) {
        PGresult* result = PQexec(conn, sql);
        const ExecStatusType status = PQresultStatus(result);
        std::string message = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
                message.pop_back();
            }
            throw DbError(FillIn(WL_TR("StringsTable", "Cannot create the strings table in %1: %2"),
                                 {ShownAddress(address), message}));
        }
    };
    run("BEGIN");
    PGresult* exists = PQexec(conn, "SELECT to_regclass('strings') IS NOT NULL");
    const bool has = PQresultStatus(exists) == PGRES_TUPLES_OK && PQgetvalue(exists, 0, 0)[0] == 't';
    PQclear(exists);
    if (has) {
        throw DbError(FillIn(WL_TR("StringsTable", "The database %1 already holds a strings table"),
                             {ShownAddress(address)}));
    }
    run(kPostgresSchema);
    run("COMMIT");
}

} // namespace wordloom
