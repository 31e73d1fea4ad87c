#include "server_connection.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <variant>

#include "data/schema.h"

namespace server_connection {

namespace {

// Past this many kept statements, the texts made for a number of rows are run without being kept.
constexpr std::size_t kept_statements_limit = 256;

struct Kept {
    PGconn* connection = nullptr;
    std::string server;                                     // the connection string it was opened with
    std::unordered_map<std::string, std::string> prepared;  // text and value types, its statement's name
    std::uint64_t openings = 0;
    int transactions = 0;
    std::int64_t changes = 0;

    void close() noexcept {
        if (connection != nullptr) {
            PQfinish(connection);
            connection = nullptr;
        }
        prepared.clear();
        server.clear();
        transactions = 0;
    }
    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() { close(); }
};

thread_local Kept kept;

bool is_identifier_character(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_';
}

bool is_bare_table_name(std::string_view word) {
    for (const TableSchema& table : database_tables) {
        if (table.name == word) {
            return true;
        }
    }
    return false;
}

// The server's notices (a table that exists already) are not the program's to print.
void ignore_notice(void* /*unused*/, const char* /*unused*/) {}

// The connection's session as the program works in it: no statement runs for long, whatever the client
// waits for, unless the server's own settings (its role, its database, the URL's options) set another.
void set_up_session(PGconn* connection) {
    PQsetNoticeProcessor(connection, ignore_notice, nullptr);
    execute(connection,
            "SELECT set_config('statement_timeout', '15s', false) WHERE current_setting('statement_timeout') "
            "= '0'");
}

PGconn* open_connection(const std::string& server) {
    // Defaults the connection string may set otherwise come first; the encoding the program writes in is
    // its own. A server that does not answer is given up on after a few seconds.
    const std::array<const char*, 5> keywords{"connect_timeout", "application_name", "dbname",
                                              "client_encoding", nullptr};
    const std::array<const char*, 5> values{"5", "tuckbook", server.c_str(), "UTF8", nullptr};
    PGconn* connection = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (connection == nullptr) {
        throw ServerUnreachableError("the server", "libpq could not allocate a connection");
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string described = describe_server(connection);
        std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
            reason.pop_back();
        }
        throw ServerUnreachableError(described, reason);
    }
    try {
        set_up_session(connection);
    } catch (...) {
        PQfinish(connection);
        throw;
    }
    return connection;
}

int sqlite_code(std::string_view state) {
    struct Mapping {
        std::string_view state;
        int code;
    };
    // Exact codes first, then their classes.
    static constexpr std::array<Mapping, 12> exact{{
        {"23505", SQLITE_CONSTRAINT_UNIQUE},
        {"23502", SQLITE_CONSTRAINT_NOTNULL},
        {"23503", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"23514", SQLITE_CONSTRAINT_CHECK},
        {"40001", SQLITE_BUSY},
        {"40P01", SQLITE_BUSY},
        {"57014", SQLITE_INTERRUPT},
        {"53100", SQLITE_FULL},
        {"25P02", SQLITE_ABORT},
        {"42501", SQLITE_PERM},
        {"22003", SQLITE_MISMATCH},
        {"22P02", SQLITE_MISMATCH},
    }};
    for (const Mapping& mapping : exact) {
        if (mapping.state == state) {
            return mapping.code;
        }
    }
    static constexpr std::array<Mapping, 5> classes{{
        {"23", SQLITE_CONSTRAINT},
        {"08", SQLITE_IOERR},
        {"53", SQLITE_NOMEM},
        {"57", SQLITE_IOERR},
        {"28", SQLITE_AUTH},
    }};
    for (const Mapping& mapping : classes) {
        if (state.starts_with(mapping.state)) {
            return mapping.code;
        }
    }
    return SQLITE_ERROR;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The value's type for the server, and its text (or bytes) as the server reads it.
// Texts and fractional numbers go untyped, so that the server reads them as the column or the operator
// they meet needs, as SQLite's affinity converts them for the file: "12" or 2.0 is a whole number for
// "Stock", "abc" or 2.5 is refused there. Whole numbers and pictures carry their types.
struct Parameter {
    Oid type = 0;
    std::string text;
    bool null = false;
    bool binary = false;
};

constexpr Oid int8_type = 20;
constexpr Oid bytea_type = 17;

Parameter parameter(const Value& value) {
    Parameter made;
    std::visit(
        [&](const auto& item) {
            using Type = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Type, std::monostate>) {
                made.null = true;
            } else if constexpr (std::is_same_v<Type, std::int64_t>) {
                made.type = int8_type;
                made.text = std::to_string(item);
            } else if constexpr (std::is_same_v<Type, double>) {
                std::array<char, 32> digits{};
                const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), item);
                made.text.assign(digits.data(), written.ptr);
            } else if constexpr (std::is_same_v<Type, std::string>) {
                made.text = item;
            } else {
                made.type = bytea_type;
                made.binary = true;
                made.text.assign(reinterpret_cast<const char*>(item.data()), item.size());
            }
        },
        value);
    return made;
}

}  // namespace

ServerText translate_sql(std::string_view sql) {
    ServerText made;
    made.text.reserve(sql.size() + 16);
    int highest = 0;
    for (std::size_t at = 0; at < sql.size();) {
        const char character = sql[at];
        if (character == '\'' || character == '"') {
            // A quoted text or name, its doubled quotes included, goes as it is.
            std::size_t end = at + 1;
            while (end < sql.size()) {
                if (sql[end] == character) {
                    if (end + 1 < sql.size() && sql[end + 1] == character) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            end = std::min(end + 1, sql.size());
            made.text.append(sql.substr(at, end - at));
            at = end;
            continue;
        }
        if (character == '?') {
            std::size_t end = at + 1;
            while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') {
                ++end;
            }
            int number = highest + 1;
            if (end > at + 1) {
                std::from_chars(sql.data() + at + 1, sql.data() + end, number);
            }
            highest = std::max(highest, number);
            made.text += "$" + std::to_string(number);
            at = end;
            continue;
        }
        if (is_identifier_character(character)) {
            std::size_t end = at;
            while (end < sql.size() && is_identifier_character(sql[end])) {
                ++end;
            }
            const std::string_view word = sql.substr(at, end - at);
            if (is_bare_table_name(word)) {
                made.text += "\"" + std::string(word) + "\"";
            } else {
                made.text.append(word);
            }
            at = end;
            continue;
        }
        made.text += character;
        ++at;
    }
    made.parameters = highest;
    return made;
}

PGconn* kept_connection() {
    const std::string& server = books_server();
    if (kept.connection != nullptr && kept.server != server) {
        kept.close();
    }
    if (kept.connection == nullptr) {
        kept.connection = open_connection(server);
        kept.server = server;
        ++kept.openings;
        return kept.connection;
    }
    // A server that ended the session while it was idle (a restart, an administrator) has said so on the
    // socket: its last word, then the end of the connection, each found by a read that does not wait.
    if (kept.transactions == 0 && PQtransactionStatus(kept.connection) == PQTRANS_IDLE) {
        for (int read = 0; read < 2 && PQstatus(kept.connection) == CONNECTION_OK; ++read) {
            PQconsumeInput(kept.connection);
        }
    }
    if (PQstatus(kept.connection) == CONNECTION_OK) {
        return kept.connection;
    }
    if (kept.transactions > 0) {
        throw DatabaseError("The connection to the server (" + describe_server(kept.connection) +
                                ") was lost inside a transaction; nothing of it was written",
                            SQLITE_ABORT, "08006");
    }
    // The same connection again, so that what still points at it stays good; its session is new.
    kept.prepared.clear();
    PQreset(kept.connection);
    if (PQstatus(kept.connection) != CONNECTION_OK) {
        throw ServerUnreachableError(describe_server(kept.connection),
                                     trimmed(PQerrorMessage(kept.connection)));
    }
    set_up_session(kept.connection);
    ++kept.openings;
    return kept.connection;
}

void close_kept_connection() noexcept {
    kept.close();
}

std::uint64_t kept_openings() noexcept {
    return kept.openings;
}

void transaction_began() noexcept {
    ++kept.transactions;
}

void transaction_ended() noexcept {
    if (kept.transactions > 0) {
        --kept.transactions;
    }
}

int open_transactions() noexcept {
    return kept.transactions;
}

std::string describe_server(PGconn* connection) {
    const auto text = [](const char* value) { return value != nullptr && *value != '\0' ? value : "-"; };
    return std::string("host ") + text(PQhost(connection)) + ", port " + text(PQport(connection)) +
           ", database " + text(PQdb(connection));
}

void throw_server_error(PGconn* connection, const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message;
    if (result != nullptr) {
        if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) {
            message = primary;
            if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL)) {
                message += std::string(" (") + detail + ")";
            }
        }
    }
    if (message.empty()) {
        message = trimmed(PQerrorMessage(connection));
    }
    std::string sqlstate = state != nullptr ? state : "";
    if (PQstatus(connection) != CONNECTION_OK) {
        // The connection was lost, whatever the server said as it went (an administrator's command, a
        // shutdown): what is done about it is what is done about a lost connection.
        sqlstate = "08006";
    }
    const int code = sqlstate.empty() ? SQLITE_ERROR : sqlite_code(sqlstate);
    throw DatabaseError("The books' server (" + describe_server(connection) + "): " + message, code,
                        std::move(sqlstate));
}

Result run_statement(PGconn* connection, const ServerText& text, const std::vector<Value>& values) {
    const auto count = static_cast<std::size_t>(text.parameters);
    std::vector<Parameter> parameters;
    parameters.reserve(count);
    std::string signature = text.text;
    signature += '\0';
    for (std::size_t index = 0; index < count; ++index) {
        parameters.push_back(parameter(index < values.size() ? values[index] : Value{}));
        signature += std::to_string(parameters.back().type) + ",";
    }
    std::vector<Oid> types(count);
    std::vector<const char*> pointers(count);
    std::vector<int> lengths(count);
    std::vector<int> formats(count);
    for (std::size_t index = 0; index < count; ++index) {
        const Parameter& item = parameters[index];
        types[index] = item.type;
        pointers[index] = item.null ? nullptr : item.text.c_str();
        lengths[index] = static_cast<int>(item.text.size());
        formats[index] = item.binary ? 1 : 0;
    }
    const int parameter_count = static_cast<int>(count);
    Result result;
    const bool kept_connection_runs = connection == kept.connection;
    if (auto found = kept.prepared.find(signature); kept_connection_runs && found != kept.prepared.end()) {
        result.reset(PQexecPrepared(connection, found->second.c_str(), parameter_count, pointers.data(),
                                    lengths.data(), formats.data(), 0));
    } else if (kept_connection_runs && kept.prepared.size() < kept_statements_limit) {
        const std::string name = "tuckbook_" + std::to_string(kept.prepared.size() + 1);
        const Result prepared(
            PQprepare(connection, name.c_str(), text.text.c_str(), parameter_count, types.data()));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            throw_server_error(connection, prepared.get());
        }
        kept.prepared.emplace(std::move(signature), name);
        result.reset(PQexecPrepared(connection, name.c_str(), parameter_count, pointers.data(),
                                    lengths.data(), formats.data(), 0));
    } else {
        result.reset(PQexecParams(connection, text.text.c_str(), parameter_count, types.data(),
                                  pointers.data(), lengths.data(), formats.data(), 0));
    }
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw_server_error(connection, result.get());
    }
    const char* changed = PQcmdTuples(result.get());
    kept.changes = changed != nullptr && *changed != '\0' ? std::stoll(changed) : 0;
    return result;
}

void execute(PGconn* connection, const char* sql) {
    const Result result(PQexec(connection, sql));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw_server_error(connection, result.get());
    }
}

std::int64_t last_changes() noexcept {
    return kept.changes;
}

}  // namespace server_connection

ServerUnreachableError::ServerUnreachableError(std::string server, std::string reason)
    : DatabaseError("The books' server could not be reached (" + server + "): " + reason, SQLITE_CANTOPEN,
                    "08001"),
      server_(std::move(server)),
      reason_(std::move(reason)) {}
