#include "server_connection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include "data/books_changes.h"
#include "data/schema.h"
#include "server_backups.h"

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
    bool listens = false;      // for the other counters' changes, on every opening
    bool missed = false;       // opened again while listening: what was told meanwhile went unheard
    bool change_told = false;  // the open transaction changed what the other counters show
    std::uint64_t writes = 0;  // committed, for the whole life of the thread
    std::uint64_t transaction_writes = 0;  // in the open transaction

    void close() noexcept {
        if (connection != nullptr) {
            PQfinish(connection);
            connection = nullptr;
        }
        prepared.clear();
        server.clear();
        transactions = 0;
        listens = false;
        missed = false;
        change_told = false;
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
// The counters' shared lock says that a counter is connected to these books (a restore waits for none
// to be); it is not waited for while a restore holds it.
void set_up_session(PGconn* connection) {
    PQsetNoticeProcessor(connection, ignore_notice, nullptr);
    const std::string setup =
        "SELECT set_config('statement_timeout', '15s', false) WHERE current_setting('statement_timeout') "
        "= '0'; SELECT pg_try_advisory_lock_shared(" +
        std::to_string(counters_lock_key) + ", hashtext(current_schema()))";
    execute(connection, setup.c_str());
}

PGconn* open_connection(const std::string& server) {
    // Defaults the connection string may set otherwise come first; the encoding the program writes in is
    // its own. A server that does not answer is given up on after a few seconds: at the connection, and on
    // TCP (a cable pulled, a server gone without a word) when what was sent stays unanswered for 5 seconds
    // or an idle connection's probes go unanswered, so that no window waits on a dead connection.
    const std::array<const char*, 9> keywords{"connect_timeout", "application_name",    "tcp_user_timeout",
                                              "keepalives_idle", "keepalives_interval", "keepalives_count",
                                              "dbname",          "client_encoding",     nullptr};
    const std::array<const char*, 9> values{"5", "tuckbook",     "5000", "10",   "2",
                                            "3", server.c_str(), "UTF8", nullptr};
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
    // The statements name their table first, and the names are quoted by now.
    static constexpr std::array<std::string_view, 6> shown_writes{
        R"(INSERT INTO "Items")", R"(INSERT INTO "Users")", R"(UPDATE "Items")",
        R"(UPDATE "Users")",      R"(DELETE FROM "Items")", R"(DELETE FROM "Users")"};
    const std::size_t first = made.text.find_first_not_of(" \n");
    const std::string_view text =
        first == std::string::npos ? std::string_view() : std::string_view(made.text).substr(first);
    made.changes_shown = std::any_of(shown_writes.begin(), shown_writes.end(), [&](std::string_view write) {
        return text.starts_with(write) && text.size() > write.size() &&
               (text[write.size()] == ' ' || text[write.size()] == '\n');
    });
    return made;
}

namespace {

// A new session listens afresh, and what was told while there was none went unheard.
void listen_again() {
    execute(kept.connection, (std::string("LISTEN ") + changes_channel).c_str());
    kept.missed = true;
}

}  // namespace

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
    if (kept.listens) {
        listen_again();
    }
    return kept.connection;
}

void listen_for_changes() {
    PGconn* connection = kept_connection();
    if (!kept.listens) {
        execute(connection, (std::string("LISTEN ") + changes_channel).c_str());
        kept.listens = true;
    }
}

int changes_socket() noexcept {
    if (!kept.listens || kept.connection == nullptr || PQstatus(kept.connection) != CONNECTION_OK) {
        return -1;
    }
    return PQsocket(kept.connection);
}

bool take_changes() {
    bool changed = std::exchange(kept.missed, false);
    if (!kept.listens || kept.connection == nullptr) {
        return changed;
    }
    // Inside a transaction the statements read what comes; libpq keeps the notifications they met.
    if (kept.transactions == 0 && PQstatus(kept.connection) == CONNECTION_OK) {
        PQconsumeInput(kept.connection);
    }
    const int own = PQbackendPID(kept.connection);
    while (PGnotify* told = PQnotifies(kept.connection)) {
        changed = changed || told->be_pid != own;  // this counter's own windows read their changes already
        PQfreemem(told);
    }
    return changed;
}

std::uint64_t committed_writes() noexcept {
    return kept.writes;
}

void count_committed_write() noexcept {
    kept.writes += std::exchange(kept.transaction_writes, 0);
}

void add_committed_writes(std::uint64_t count) noexcept {
    kept.writes += count;
}

std::function<void()>& before_commit_hook() {
    static std::function<void()> hook;
    return hook;
}

void run_before_commit() {
    if (before_commit_hook()) {
        const std::function<void()> hook = std::exchange(before_commit_hook(), {});
        hook();
    }
}

bool take_change_told() noexcept {
    return std::exchange(kept.change_told, false);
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
    if (kept.transactions == 0) {
        kept.change_told = false;
        kept.transaction_writes = 0;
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
    const bool alone = PQtransactionStatus(connection) == PQTRANS_IDLE;
    const std::string_view command = PQcmdStatus(result.get());
    if (kept.changes > 0 &&
        (command.starts_with("INSERT") || command.starts_with("UPDATE") || command.starts_with("DELETE"))) {
        ++(alone ? kept.writes : kept.transaction_writes);
    }
    if (text.changes_shown && kept_connection_runs && kept.changes > 0) {
        if (!alone) {
            kept.change_told = true;
        } else {
            execute(connection, (std::string("NOTIFY ") + changes_channel).c_str());
        }
    }
    return result;
}

std::vector<Result> run_pipeline(PGconn* connection, const std::vector<PipelineStep>& steps) {
    struct Sent {
        std::vector<Parameter> parameters;
        std::vector<Oid> types;
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        std::vector<int> formats;
        const std::string* name = nullptr;  // none: run without being kept
    };
    std::vector<Sent> sent(steps.size());
    for (std::size_t step = 0; step < steps.size(); ++step) {
        const ServerText& text = *steps[step].text;
        const auto count = static_cast<std::size_t>(text.parameters);
        Sent& made = sent[step];
        std::string signature = text.text;
        signature += '\0';
        for (std::size_t index = 0; index < count; ++index) {
            made.parameters.push_back(
                parameter(index < steps[step].values.size() ? steps[step].values[index] : Value{}));
            signature += std::to_string(made.parameters.back().type) + ",";
        }
        for (const Parameter& item : made.parameters) {
            made.types.push_back(item.type);
            made.pointers.push_back(item.null ? nullptr : item.text.c_str());
            made.lengths.push_back(static_cast<int>(item.text.size()));
            made.formats.push_back(item.binary ? 1 : 0);
        }
        auto found = kept.prepared.find(signature);
        if (found == kept.prepared.end() && connection == kept.connection &&
            kept.prepared.size() < kept_statements_limit) {
            // Prepared once, before the pipeline: a purchase's statements are the same every time.
            const std::string name = "tuckbook_" + std::to_string(kept.prepared.size() + 1);
            const Result prepared(PQprepare(connection, name.c_str(), text.text.c_str(),
                                            static_cast<int>(count), made.types.data()));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
                throw_server_error(connection, prepared.get());
            }
            found = kept.prepared.emplace(std::move(signature), name).first;
        }
        if (found != kept.prepared.end() && connection == kept.connection) {
            made.name = &found->second;
        }
    }
    if (PQenterPipelineMode(connection) != 1) {
        throw_server_error(connection, nullptr);
    }
    bool sent_all = true;
    for (std::size_t step = 0; step < steps.size() && sent_all; ++step) {
        const Sent& made = sent[step];
        const int count = static_cast<int>(made.parameters.size());
        sent_all =
            made.name != nullptr
                ? PQsendQueryPrepared(connection, made.name->c_str(), count, made.pointers.data(),
                                      made.lengths.data(), made.formats.data(), 0) == 1
                : PQsendQueryParams(connection, steps[step].text->text.c_str(), count, made.types.data(),
                                    made.pointers.data(), made.lengths.data(), made.formats.data(), 0) == 1;
    }
    if (!sent_all || PQpipelineSync(connection) != 1) {
        throw_server_error(connection, nullptr);
    }
    std::vector<Result> results;
    results.reserve(steps.size());
    for (std::size_t step = 0; step < steps.size(); ++step) {
        Result result(PQgetResult(connection));
        if (!result) {
            throw_server_error(connection, nullptr);  // the connection went before the answer came
        }
        // Each statement's answer ends with none, before the next one's.
        while (PGresult* more = PQgetResult(connection)) {
            PQclear(more);
        }
        results.push_back(std::move(result));
    }
    const Result synced(PQgetResult(connection));
    if (!synced || PQresultStatus(synced.get()) != PGRES_PIPELINE_SYNC) {
        throw_server_error(connection, synced.get());
    }
    PQexitPipelineMode(connection);
    for (const Result& result : results) {
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_FATAL_ERROR) {
            throw_server_error(connection, result.get());
        }
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            throw_server_error(connection, result.get());
        }
    }
    return results;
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

void set_before_commit_hook(std::function<void()> hook) {
    server_connection::before_commit_hook() = std::move(hook);
}
