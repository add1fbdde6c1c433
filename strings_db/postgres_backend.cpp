#include "strings_db/postgres_backend.h"
#include "base/ui_text.h"
#include "strings_db/pg_schema.h"

#include <libpq-fe.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace wordloom {

// How the server orders texts under one collation, repeated in process so that the cursor places
// a posted record where a fresh read would find it.
struct PostgresBackend::Collator {
    enum class Kind { Bytes, Icu, Libc };
    Kind kind = Kind::Bytes;
    bool deterministic = true;
    UCollator* icu = nullptr;
    locale_t libc = nullptr;

    Collator() = default;
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;
    ~Collator() {
        if (icu) {
            ucol_close(icu);
        }
        if (libc) {
            freelocale(libc);
        }
    }

    int Compare(const std::string& a, const std::string& b) const {
        int c = 0;
        if (kind == Kind::Icu) {
            UErrorCode status = U_ZERO_ERROR;
            c = ucol_strcollUTF8(icu, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                 static_cast<int32_t>(b.size()), &status);
        } else if (kind == Kind::Libc) {
            c = strcoll_l(a.c_str(), b.c_str(), libc);
        }
        if (c != 0) {
            return c < 0 ? -1 : 1;
        }
        if (!deterministic) {
            return 0;
        }
        // A deterministic collation tells texts apart that it ranks equal by their bytes.
        const int bytes = a.compare(b);
        return bytes == 0 ? 0 : (bytes < 0 ? -1 : 1);
    }

    std::string Key(const std::string& text) const {
        std::string key;
        if (kind == Kind::Icu) {
            std::u16string wide(text.size() + 1, u'\0');
            int32_t length = 0;
            UErrorCode status = U_ZERO_ERROR;
            u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &length, text.data(),
                                 static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
            key.resize(64 + text.size() * 4);
            int32_t size = ucol_getSortKey(icu, wide.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                           static_cast<int32_t>(key.size()));
            if (size > static_cast<int32_t>(key.size())) {
                key.resize(static_cast<std::size_t>(size));
                size = ucol_getSortKey(icu, wide.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                       static_cast<int32_t>(key.size()));
            }
            key.resize(static_cast<std::size_t>(size)); // ends in the key's own 0 byte
        } else if (kind == Kind::Libc) {
            key.resize(strxfrm_l(nullptr, text.c_str(), 0, libc) + 1);
            strxfrm_l(key.data(), text.c_str(), key.size(), libc);
            key.back() = '\0';
        } else {
            return text;
        }
        if (deterministic) {
            key += text; // the bytes decide between texts the collation ranks equal
        }
        return key;
    }
};

namespace {

constexpr const char* kTable = "strings";

std::string Quote(const std::string& identifier) {
    std::string quoted = "\"";
    for (char c : identifier) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

int TypeRank(const Value& v) {
    switch (v.type) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Integer:
    case Value::Type::Real:
        return 1;
    case Value::Type::Text:
        return 2;
    }
    return 3;
}

bool ValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c == 0) {
            return false;
        } else if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= text.size() && extra > 0) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        if (extra == 2) { // no overlong form, no surrogate
            const auto d = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) {
                return false;
            }
        } else if (extra == 3) {
            const auto d = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90)) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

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

/// The current row of a result, decoded column by column as asked.
class ResultRow : public RowView {
public:
    using Reader = std::function<void(int row, int column, Value&)>;
    ResultRow(std::size_t columns, int first, Reader read)
        : m_values(columns), m_loaded(columns), m_first(first), m_read(std::move(read)) {}
    void At(int row) {
        m_row = row;
        std::fill(m_loaded.begin(), m_loaded.end(), false);
    }
    const Value& Column(std::size_t column) const override {
        if (!m_loaded[column]) {
            m_read(m_row, static_cast<int>(column) + m_first, m_values[column]);
            m_loaded[column] = true;
        }
        return m_values[column];
    }

private:
    mutable Row m_values;
    mutable std::vector<bool> m_loaded;
    int m_first;
    int m_row = 0;
    Reader m_read;
};

RowId IdAt(const PGresult* result, int row, int column = 0) {
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

} // namespace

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

PostgresBackend::PostgresBackend(const std::string& address, OpenMode mode)
    : m_address(address), m_conn(Connect(address)) {
    try {
        Exec("SET lock_timeout = " + std::to_string(m_busyTimeoutMs));
        LoadFields();
        LoadIndexes();
        Result rights = Run("SELECT has_table_privilege(to_regclass($1), 'INSERT, UPDATE, DELETE'), "
                            "to_regclass('strings_change') IS NOT NULL",
                            {kTable}, WL_TR("StringsTable", "Cannot read the strings table"));
        m_readOnly = mode == OpenMode::ReadOnly || PQgetvalue(rights.get(), 0, 0)[0] != 't';
        m_hasChangeCounter = PQgetvalue(rights.get(), 0, 1)[0] == 't';
        if (m_readOnly) {
            Exec("SET default_transaction_read_only = on");
        }
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

PostgresBackend::~PostgresBackend() {
    m_side.reset();
    PQfinish(m_conn);
}

[[noreturn]] void PostgresBackend::Fail(const PGresult* result, const std::string& what) const {
    const char* stateField = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string state = stateField ? stateField : "";
    std::string message = primary ? primary : PQerrorMessage(m_conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    if (PQstatus(m_conn) != CONNECTION_OK) {
        state = "08000";
    }
    if (IsTableFailure(state)) {
        const std::string shown = ShownAddress(m_address);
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
    if (PQstatus(m_conn) != CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_INTRANS) {
        // The server went away between statements: one fresh connection, its statements prepared
        // again. Inside a transaction the work so far is gone, so the failure is reported instead.
        PQreset(m_conn);
        m_prepared.clear();
        if (PQstatus(m_conn) == CONNECTION_OK) {
            PQsetClientEncoding(m_conn, "UTF8");
            Exec("SET lock_timeout = " + std::to_string(m_busyTimeoutMs));
            if (m_readOnly) {
                Exec("SET default_transaction_read_only = on");
            }
        }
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
        return Run(sql, params, what);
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

void PostgresBackend::Exec(const std::string& sql) {
    Result result(PQexec(m_conn, sql.c_str()));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        Fail(result.get(), WL_TR("StringsTable", "Strings table query failed"));
    }
}

void PostgresBackend::RequireWritable() const {
    if (m_readOnly) {
        throw TableError(
            FillIn(WL_TR("StringsTable", "The strings table %1 is read-only"), {ShownAddress(m_address)}));
    }
}

void PostgresBackend::LoadFields() {
    const std::string what = WL_TR("StringsTable", "Cannot read the strings table");
    Result exists = Run("SELECT to_regclass($1) IS NOT NULL, "
                        "(SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass($1) AND "
                        "attname IN ('id', 'version') AND NOT attisdropped)",
                        {kTable}, what);
    if (PQgetvalue(exists.get(), 0, 0)[0] != 't') {
        throw DbError(FillIn(WL_TR("StringsTable", "The database %1 holds no strings table"),
                             {ShownAddress(m_address)}));
    }
    if (std::strcmp(PQgetvalue(exists.get(), 0, 1), "2") != 0) {
        throw DbError(
            FillIn(WL_TR("StringsTable", "The strings table in %1 lacks the columns id and version of "
                                         "a team table (made by wordloom-cli db init)"),
                   {ShownAddress(m_address)}));
    }
    Result columns = Run("SELECT a.attname, t.typcategory, t.typname, pg_get_expr(d.adbin, d.adrelid) "
                         "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
                         "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                         "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
                         "AND a.attname NOT IN ('id', 'version') ORDER BY a.attnum",
                         {kTable}, what);
    for (int i = 0; i < PQntuples(columns.get()); ++i) {
        const std::string category = PQgetvalue(columns.get(), i, 1);
        const std::string type = PQgetvalue(columns.get(), i, 2);
        ColumnType columnType = category == "S"                                        ? ColumnType::Text
                                : (type == "int2" || type == "int4" || type == "int8") ? ColumnType::Integer
                                : (type == "float4" || type == "float8" || category == "N")
                                    ? ColumnType::Real
                                    : ColumnType::Other;
        m_fields.push_back({PQgetvalue(columns.get(), i, 0),
                            columnType == ColumnType::Text ? FieldKind::Alpha : FieldKind::Integer});
        m_types.push_back(columnType);
        m_defaults.push_back(PQgetisnull(columns.get(), i, 3) ? std::string()
                                                              : PQgetvalue(columns.get(), i, 3));
        // Only text and whole numbers come back exactly as bound; a fixed-width or bounded text
        // type pads or trims.
        if ((columnType == ColumnType::Text && type != "text" && type != "varchar") ||
            columnType == ColumnType::Real || columnType == ColumnType::Other) {
            m_plainStorage = false;
        }
    }
    m_hasDefaults =
        std::any_of(m_defaults.begin(), m_defaults.end(), [](const std::string& d) { return !d.empty(); });
    // A row trigger that runs before the write may change what is stored.
    Result triggers =
        Run("SELECT count(*) FROM pg_trigger WHERE tgrelid = to_regclass($1) AND NOT tgisinternal "
            "AND (tgtype & 3) = 3",
            {kTable}, what);
    if (std::strcmp(PQgetvalue(triggers.get(), 0, 0), "0") != 0) {
        m_plainStorage = false;
    }
}

void PostgresBackend::LoadIndexes() {
    const std::string what = WL_TR("StringsTable", "Cannot read the strings table");
    Result parts =
        Run("SELECT i.relname, k.attnum, coalesce(a.attname, ''), coalesce(c.collname, ''), "
            "ix.indoption[k.ord - 1], "
            "ix.indpred IS NOT NULL, c.collprovider, c.collcollate, c.colliculocale, c.collisdeterministic, "
            "d.datlocprovider, d.datcollate, d.daticulocale "
            "FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid "
            "CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY k(attnum, ord) "
            "LEFT JOIN pg_attribute a ON a.attrelid = ix.indrelid AND a.attnum = k.attnum "
            "LEFT JOIN pg_collation c ON c.oid = ix.indcollation[k.ord - 1] "
            "JOIN pg_database d ON d.datname = current_database() "
            "WHERE ix.indrelid = to_regclass($1) ORDER BY i.relname, k.ord",
            {kTable}, what);
    bool idSeen = false;
    for (int r = 0; r < PQntuples(parts.get()); ++r) {
        const std::string name = PQgetvalue(parts.get(), r, 0);
        if (m_indexes.empty() || m_indexes.back().def.name != name) {
            m_indexes.push_back({IndexDef{name, {}}, PQgetvalue(parts.get(), r, 5)[0] != 't'});
            idSeen = false;
        }
        SchemaIndex& index = m_indexes.back();
        const std::string column = PQgetvalue(parts.get(), r, 2);
        if (column == "id") {
            idSeen = true; // the tie-break every order ends in
            continue;
        }
        auto field = std::find_if(m_fields.begin(), m_fields.end(),
                                  [&](const FieldDef& f) { return f.name == column; });
        if (field == m_fields.end() || idSeen) {
            index.usable = false; // an expression, the version, or a key after the record id
            continue;
        }
        OrderPart part;
        part.column = static_cast<int>(field - m_fields.begin());
        part.collation = PQgetvalue(parts.get(), r, 3);
        part.descending = (std::atoi(PQgetvalue(parts.get(), r, 4)) & 1) != 0;
        index.def.parts.push_back(part);
        if (part.collation.empty() || m_collators.count(part.collation)) {
            continue;
        }
        auto collator = std::make_unique<Collator>();
        std::string provider = PQgetvalue(parts.get(), r, 6);
        std::string collate = PQgetvalue(parts.get(), r, 7);
        std::string icuLocale = PQgetvalue(parts.get(), r, 8);
        collator->deterministic = PQgetvalue(parts.get(), r, 9)[0] != 'f';
        if (provider == "d") { // the database's own
            provider = PQgetvalue(parts.get(), r, 10);
            collate = PQgetvalue(parts.get(), r, 11);
            icuLocale = PQgetvalue(parts.get(), r, 12);
        }
        if (provider == "i") {
            UErrorCode status = U_ZERO_ERROR;
            collator->icu = ucol_open(icuLocale.c_str(), &status);
            if (U_FAILURE(status)) {
                throw DbError(FillIn(WL_TR("StringsTable", "The collation %1 (%2) is not known here"),
                                     {part.collation, icuLocale}));
            }
            collator->kind = Collator::Kind::Icu;
        } else if (collate != "C" && collate != "POSIX") {
            collator->libc = newlocale(LC_COLLATE_MASK, collate.c_str(), nullptr);
            if (!collator->libc) {
                throw DbError(FillIn(WL_TR("StringsTable", "The collation %1 (%2) is not known here"),
                                     {part.collation, collate}));
            }
            collator->kind = Collator::Kind::Libc;
        }
        m_collators.emplace(part.collation, std::move(collator));
    }
    // The primary key on the record id orders like no index at all.
    m_indexes.erase(std::remove_if(m_indexes.begin(), m_indexes.end(),
                                   [](const SchemaIndex& index) { return index.def.parts.empty(); }),
                    m_indexes.end());
}

const PostgresBackend::Collator* PostgresBackend::FindCollator(const std::string& collation) const {
    auto it = m_collators.find(collation);
    return it == m_collators.end() ? nullptr : it->second.get();
}

IndexDef PostgresBackend::IndexByName(const std::string& name) const {
    for (const SchemaIndex& index : m_indexes) {
        if (SameName(index.def.name, name) && index.usable) {
            return index.def;
        }
    }
    throw DbError(FillIn(WL_TR("StringsTable", "Index not found: %1"), {name}));
}

IndexDef PostgresBackend::IndexOnField(int column) const {
    // As on SQLite: the index named after the field wins, then one that orders by code point.
    const std::string& field = m_fields.at(static_cast<std::size_t>(column)).name;
    const SchemaIndex* best = nullptr;
    int bestRank = 0;
    for (const SchemaIndex& index : m_indexes) {
        if (!index.usable || index.def.parts.size() != 1 || index.def.parts[0].column != column) {
            continue;
        }
        const Collator* collator = FindCollator(index.def.parts[0].collation);
        int rank = SameName(index.def.name, field)                          ? 3
                   : (!collator || collator->kind == Collator::Kind::Bytes) ? 2
                                                                            : 1;
        if (rank > bestRank) {
            best = &index;
            bestRank = rank;
        }
    }
    if (!best) {
        throw DbError(FillIn(WL_TR("StringsTable", "Index not found: %1"), {field}));
    }
    return best->def;
}

std::string PostgresBackend::Column(int column) const {
    return Quote(m_fields.at(static_cast<std::size_t>(column)).name);
}

std::string PostgresBackend::OrderBy(const IndexDef& order) const {
    // NULLs first, as the SQLite table orders and the cursor compares.
    std::string sql = " ORDER BY ";
    for (const OrderPart& part : order.parts) {
        sql += Column(part.column) + (part.collation.empty() ? "" : " COLLATE " + Quote(part.collation)) +
               (part.descending ? " DESC NULLS LAST, " : " NULLS FIRST, ");
    }
    return sql + "id";
}

std::string PostgresBackend::ColumnList() const {
    std::string sql;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        sql += (sql.empty() ? "" : ", ") + Column(static_cast<int>(i));
    }
    return sql;
}

void PostgresBackend::ReadValue(const PGresult* result, int row, int column, ColumnType type,
                                Value& value) const {
    if (PQgetisnull(result, row, column)) {
        value.type = Value::Type::Null;
        return;
    }
    const char* text = PQgetvalue(result, row, column);
    switch (type) {
    case ColumnType::Integer:
        value.type = Value::Type::Integer;
        value.integer = std::strtoll(text, nullptr, 10);
        break;
    case ColumnType::Real:
        value.type = Value::Type::Real;
        value.real = std::strtod(text, nullptr);
        break;
    case ColumnType::Text:
    case ColumnType::Other:
        value.type = Value::Type::Text;
        value.text.assign(text, static_cast<std::size_t>(PQgetlength(result, row, column)));
        break;
    }
}

std::string PostgresBackend::ParamText(const Value& value) const {
    switch (value.type) {
    case Value::Type::Integer:
        return std::to_string(value.integer);
    case Value::Type::Real: {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", value.real);
        return buffer;
    }
    case Value::Type::Text:
        // The server keeps UTF-8 only and ends a text parameter at its first 0 byte: refused here
        // rather than stored cut.
        if (!ValidUtf8(value.text)) {
            throw DbError(WL_TR("StringsTable", "Cannot store the record: a text is not valid UTF-8 "
                                                "or holds a 0 character"));
        }
        return value.text;
    case Value::Type::Null:
        break;
    }
    return {};
}

std::vector<RowId> PostgresBackend::OrderedIds(const IndexDef& order) {
    Result result = Run("SELECT id FROM " + Quote(kTable) + OrderBy(order), {},
                        WL_TR("StringsTable", "Cannot read the strings table"));
    std::vector<RowId> ids(static_cast<std::size_t>(PQntuples(result.get())));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = IdAt(result.get(), static_cast<int>(i));
    }
    return ids;
}

namespace {

/// The condition of a filter on `column` (its value is parameter $n).
std::string FilterCondition(const std::string& column, bool isText, bool caseInsensitive, int n) {
    const std::string value = isText ? column : column + "::text";
    const std::string param = "$" + std::to_string(n) + "::text";
    return caseInsensitive ? "lower(" + value + ") = lower(" + param + ")"
                           : value + " COLLATE \"C\" = " + param;
}

} // namespace

void PostgresBackend::ScanFilter(const FilterSpec* filter, bool wantRows,
                                 const std::function<void(RowId, const RowView*)>& visit) {
    std::string sql =
        "SELECT id" + (wantRows ? ", " + ColumnList() : std::string()) + " FROM " + Quote(kTable);
    std::vector<std::string> params;
    if (filter) {
        sql += " WHERE " +
               FilterCondition(Column(filter->column),
                               m_types.at(static_cast<std::size_t>(filter->column)) == ColumnType::Text,
                               filter->caseInsensitive, 1);
        params.push_back(filter->value);
        if (!ValidUtf8(filter->value)) {
            return; // nothing the server holds equals it
        }
    }
    Result result = Run(sql + " ORDER BY id", params, WL_TR("StringsTable", "Cannot read the strings table"));
    const PGresult* raw = result.get();
    ResultRow row(m_fields.size(), 1, [this, raw](int r, int c, Value& v) {
        ReadValue(raw, r, c, m_types[static_cast<std::size_t>(c - 1)], v);
    });
    for (int r = 0; r < PQntuples(raw); ++r) {
        row.At(r);
        visit(IdAt(raw, r), wantRows ? &row : nullptr);
    }
}

void PostgresBackend::ScanColumns(const IndexDef& order, const std::vector<int>& columns,
                                  const std::function<void(const RowView&)>& visit) {
    std::string sql = "SELECT id";
    std::vector<ColumnType> types;
    for (const int column : columns) {
        sql += ", " + Column(column);
        types.push_back(m_types.at(static_cast<std::size_t>(column)));
    }
    Result result = Run(sql + " FROM " + Quote(kTable) + OrderBy(order), {},
                        WL_TR("StringsTable", "Cannot read the strings table"));
    const PGresult* raw = result.get();
    ResultRow row(columns.size(), 1, [this, raw, &types](int r, int c, Value& v) {
        ReadValue(raw, r, c, types[static_cast<std::size_t>(c - 1)], v);
    });
    for (int r = 0; r < PQntuples(raw); ++r) {
        row.At(r);
        visit(row);
    }
}

bool PostgresBackend::Matches(RowId id, const FilterSpec& filter) {
    if (!ValidUtf8(filter.value)) {
        return false;
    }
    Result result =
        Run("SELECT 1 FROM " + Quote(kTable) + " WHERE id = $1 AND " +
                FilterCondition(Column(filter.column),
                                m_types.at(static_cast<std::size_t>(filter.column)) == ColumnType::Text,
                                filter.caseInsensitive, 2),
            {std::to_string(id), filter.value}, WL_TR("StringsTable", "Cannot read the strings table"));
    return PQntuples(result.get()) > 0;
}

std::vector<RowId> PostgresBackend::FindKey(const IndexDef& order, const std::string& key) {
    std::vector<RowId> ids;
    if (!ValidUtf8(key)) {
        return ids; // the server holds UTF-8 only
    }
    const OrderPart& first = order.parts.at(0);
    const bool text = m_types.at(static_cast<std::size_t>(first.column)) == ColumnType::Text;
    std::string condition = text ? Column(first.column) +
                                       (first.collation.empty() ? "" : " COLLATE " + Quote(first.collation)) +
                                       " = $1::text"
                                 : Column(first.column) + "::text = $1::text";
    Result result = Run("SELECT id FROM " + Quote(kTable) + " WHERE " + condition + OrderBy(order), {key},
                        WL_TR("StringsTable", "Key search failed"));
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        ids.push_back(IdAt(result.get(), r));
    }
    return ids;
}

int PostgresBackend::Compare(const Value& a, const Value& b, const std::string& collation) const {
    // NULLs first, then numbers, then texts by the collation: the order of OrderBy.
    const int rankA = TypeRank(a);
    const int rankB = TypeRank(b);
    if (rankA != rankB) {
        return rankA < rankB ? -1 : 1;
    }
    if (rankA == 0) {
        return 0;
    }
    if (rankA == 1) {
        if (a.type == Value::Type::Integer && b.type == Value::Type::Integer) {
            return a.integer == b.integer ? 0 : (a.integer < b.integer ? -1 : 1);
        }
        double x = a.type == Value::Type::Integer ? static_cast<double>(a.integer) : a.real;
        double y = b.type == Value::Type::Integer ? static_cast<double>(b.integer) : b.real;
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    if (const Collator* collator = FindCollator(collation)) {
        return collator->Compare(a.text, b.text);
    }
    const int c = a.text.compare(b.text);
    return c == 0 ? 0 : (c < 0 ? -1 : 1);
}

std::string PostgresBackend::CollationKey(const std::string& text, const std::string& collation) const {
    const Collator* collator = FindCollator(collation);
    return collator ? collator->Key(text) : text;
}

RowId PostgresBackend::MaxId() {
    Result result = Run("SELECT coalesce(max(id), 0) FROM " + Quote(kTable), {},
                        WL_TR("StringsTable", "Cannot read the strings table"));
    return IdAt(result.get(), 0);
}

bool PostgresBackend::Empty() {
    Result result = Run("SELECT 1 FROM " + Quote(kTable) + " LIMIT 1", {},
                        WL_TR("StringsTable", "Cannot read the strings table"));
    return PQntuples(result.get()) == 0;
}

long long PostgresBackend::ForeignChanges() {
    if (!m_hasChangeCounter) {
        throw DbError(WL_TR("StringsTable", "The strings table does not count its writes"));
    }
    Result result = Run("SELECT coalesce(sum(writes), 0) FROM strings_change WHERE pid <> pg_backend_pid()",
                        {}, WL_TR("StringsTable", "Cannot read the strings table"));
    return std::strtoll(PQgetvalue(result.get(), 0, 0), nullptr, 10);
}

bool PostgresBackend::ReadById(const std::string& sql, RowId id, Row& row,
                               const std::vector<ColumnType>& types) {
    Result result = Run(sql, {std::to_string(id)}, WL_TR("StringsTable", "Cannot read the strings table"));
    if (PQntuples(result.get()) == 0) {
        return false;
    }
    row.resize(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        ReadValue(result.get(), 0, static_cast<int>(i), types[i], row[i]);
    }
    return true;
}

bool PostgresBackend::ReadRow(RowId id, Row& row) {
    Result result = Run("SELECT " + ColumnList() + ", version FROM " + Quote(kTable) + " WHERE id = $1",
                        {std::to_string(id)}, WL_TR("StringsTable", "Cannot read the strings table"));
    if (PQntuples(result.get()) == 0) {
        return false;
    }
    row.resize(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        ReadValue(result.get(), 0, static_cast<int>(i), m_types[i], row[i]);
    }
    m_versions[id] =
        std::strtoll(PQgetvalue(result.get(), 0, static_cast<int>(m_fields.size())), nullptr, 10);
    return true;
}

bool PostgresBackend::ReadKey(RowId id, const IndexDef& order, Row& key) {
    std::string columns;
    std::vector<ColumnType> types;
    for (const OrderPart& part : order.parts) {
        columns += (columns.empty() ? "" : ", ") + Column(part.column);
        types.push_back(m_types.at(static_cast<std::size_t>(part.column)));
    }
    if (columns.empty()) {
        columns = "id";
        types.push_back(ColumnType::Integer);
    }
    return ReadById("SELECT " + columns + " FROM " + Quote(kTable) + " WHERE id = $1", id, key, types);
}

Row PostgresBackend::DefaultRow() {
    Row row(m_fields.size());
    if (!m_hasDefaults) {
        return row;
    }
    std::string sql;
    for (const std::string& expression : m_defaults) {
        sql += (sql.empty() ? "SELECT " : ", ") + (expression.empty() ? std::string("NULL") : expression);
    }
    Result result = Run(sql, {}, WL_TR("StringsTable", "Cannot read the column defaults"));
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        ReadValue(result.get(), 0, static_cast<int>(i), m_types[i], row[i]);
    }
    return row;
}

bool PostgresBackend::StoresAsGiven(const Row& row) const {
    if (!m_plainStorage || row.size() != m_fields.size()) {
        return false;
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Value::Type type = row[i].type;
        if ((type == Value::Type::Text && m_types[i] != ColumnType::Text) ||
            (type == Value::Type::Integer && m_types[i] != ColumnType::Integer) ||
            type == Value::Type::Real) {
            return false;
        }
    }
    return true;
}

RowId PostgresBackend::InsertRow(const Row& row) {
    RequireWritable();
    std::string values;
    for (std::size_t i = 1; i <= m_fields.size(); ++i) {
        values += (i == 1 ? "$" : ", $") + std::to_string(i);
    }
    std::vector<std::string> params;
    std::string sql = "INSERT INTO " + Quote(kTable) + " (" + ColumnList() + ") VALUES (";
    // NULLs are written as such in the statement: a text parameter cannot carry one.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (row.at(i).IsNull()) {
            sql += i == 0 ? "NULL" : ", NULL";
        } else {
            params.push_back(ParamText(row[i]));
            sql += (i == 0 ? "$" : ", $") + std::to_string(params.size());
        }
    }
    Result result =
        Write(sql + ") RETURNING id, version", params, WL_TR("StringsTable", "Cannot store the record"));
    const RowId id = IdAt(result.get(), 0);
    m_versions[id] = std::strtoll(PQgetvalue(result.get(), 0, 1), nullptr, 10);
    return id;
}

void PostgresBackend::UpdateRow(RowId id, const Row& row) {
    RequireWritable();
    std::vector<std::string> params;
    std::string sets;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        sets += (i == 0 ? "" : ", ") + Column(static_cast<int>(i)) + " = ";
        if (row.at(i).IsNull()) {
            sets += "NULL";
        } else {
            params.push_back(ParamText(row[i]));
            sets += "$" + std::to_string(params.size());
        }
    }
    params.push_back(std::to_string(id));
    std::string sql = "UPDATE " + Quote(kTable) + " SET " + sets + ", version = version + 1 WHERE id = $" +
                      std::to_string(params.size());
    auto known = m_versions.find(id);
    if (known != m_versions.end()) {
        params.push_back(std::to_string(known->second));
        sql += " AND version = $" + std::to_string(params.size());
    }
    Result result =
        Write(sql + " RETURNING version", params, WL_TR("StringsTable", "Cannot store the record"));
    if (PQntuples(result.get()) == 1) {
        m_versions[id] = std::strtoll(PQgetvalue(result.get(), 0, 0), nullptr, 10);
        return;
    }
    Result now = Run("SELECT version FROM " + Quote(kTable) + " WHERE id = $1", {std::to_string(id)},
                     WL_TR("StringsTable", "Cannot read the strings table"));
    if (PQntuples(now.get()) == 0) {
        throw DbError(WL_TR("StringsTable", "Cannot store the record: it was deleted meanwhile"));
    }
    throw TableError(WL_TR("StringsTable",
                           "Cannot store the record: someone else changed it since it was read. "
                           "Refresh to see their text, then edit it again"));
}

void PostgresBackend::DeleteRow(RowId id) {
    RequireWritable();
    Write("DELETE FROM " + Quote(kTable) + " WHERE id = $1", {std::to_string(id)},
          WL_TR("StringsTable", "Cannot delete the record"));
    m_versions.erase(id);
}

std::vector<RowId> PostgresBackend::DeleteEmpty(int column, const std::vector<RowId>& ids) {
    RequireWritable();
    std::vector<RowId> deleted;
    if (ids.empty()) {
        return deleted;
    }
    // The ids travel as one array: a single statement however many records the view holds.
    std::string list = "{";
    for (RowId id : ids) {
        list += std::to_string(id);
        list += ',';
    }
    list.back() = '}';
    const std::string name = Column(column);
    const bool text = m_types.at(static_cast<std::size_t>(column)) == ColumnType::Text;
    Result result = Write("DELETE FROM " + Quote(kTable) + " WHERE (" + name + " IS NULL" +
                              (text ? " OR " + name + " = ''" : std::string()) +
                              ") AND id = ANY($1::bigint[]) RETURNING id",
                          {list}, WL_TR("StringsTable", "Cannot delete the records"));
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        deleted.push_back(IdAt(result.get(), r));
        m_versions.erase(deleted.back());
    }
    return deleted;
}

void PostgresBackend::Begin() {
    if (InTransaction()) {
        throw DbError(WL_TR("StringsTable", "A transaction on the strings table is already open"));
    }
    Exec("BEGIN");
    if (!m_readOnly) {
        // Writers one at a time, as on SQLite: readers go on, and a key searched for inside the
        // transaction cannot be filed by someone else before it commits.
        try {
            Exec("LOCK TABLE " + Quote(kTable) + " IN SHARE ROW EXCLUSIVE MODE");
        } catch (...) {
            Result undo(PQexec(m_conn, "ROLLBACK"));
            throw;
        }
    }
}

void PostgresBackend::Commit() {
    if (!InTransaction()) {
        throw DbError(WL_TR("StringsTable", "No transaction on the strings table is open"));
    }
    Exec("COMMIT");
}

void PostgresBackend::Rollback() {
    if (InTransaction()) {
        Exec("ROLLBACK");
    }
}

bool PostgresBackend::InTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PostgresBackend::SetBusyTimeout(int timeoutMs) {
    m_busyTimeoutMs = timeoutMs;
    Exec("SET lock_timeout = " + std::to_string(std::max(timeoutMs, 1)));
}

void PostgresBackend::SetBusyNotice(std::function<void()> onWait) {
    m_onBusy = std::move(onWait);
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
