// A database whose tables differ from the program's would start and then refuse every log-in as bad
// input; the difference is found at start instead and named.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/books_server.h"
#include "data/database.h"
#include "data/schema.h"

namespace {

struct TableFacts {
    std::vector<Row> columns;  // cid, name, type, notnull, dflt_value, pk, hidden, as table_xinfo gives them
    std::optional<std::string> definition;  // the stored CREATE statement, when the table exists
};

TableFacts read_table_facts(sqlite3* database, std::string_view table) {
    TableFacts facts;
    // The name comes from the schema's own list, never from outside.
    Statement columns(database, "PRAGMA table_xinfo(\"" + std::string(table) + "\")");
    facts.columns = columns.rows();
    Statement stored(database, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1");
    stored.bind(1, Value{std::string(table)});
    if (stored.step()) {
        const Row row = stored.row();
        if (const auto* text = std::get_if<std::string>(&row.front())) {
            facts.definition = *text;
        }
    }
    return facts;
}

// The text with every run of white space made one space, so that the layout of a statement written by
// hand does not count as a difference.
std::string collapse_spaces(std::string_view text) {
    std::string collapsed;
    bool space = false;
    for (const char character : text) {
        if (character == ' ' || character == '\n' || character == '\t' || character == '\r') {
            space = true;
            continue;
        }
        if (space && !collapsed.empty() && collapsed.back() != '(' && character != ')') {
            collapsed += ' ';
        }
        space = false;
        collapsed += character;
    }
    return collapsed;
}

// The column definitions and table constraints between the statement's outer parentheses, split at the
// commas that stand outside parentheses and quotes.
std::vector<std::string> definition_parts(std::string_view statement) {
    std::vector<std::string> parts;
    const std::size_t open = statement.find('(');
    if (open == std::string_view::npos) {
        return parts;
    }
    std::string part;
    int depth = 0;
    char quote = '\0';
    for (const char character : statement.substr(open + 1)) {
        if (quote != '\0') {
            quote = character == quote ? '\0' : quote;
        } else if (character == '"' || character == '\'' || character == '`' || character == '[') {
            quote = character == '[' ? ']' : character;
        } else if (character == '(') {
            ++depth;
        } else if (character == ')' && depth-- == 0) {
            break;
        } else if (character == ',' && depth == 0) {
            parts.push_back(collapse_spaces(part));
            part.clear();
            continue;
        }
        part += character;
    }
    parts.push_back(collapse_spaces(part));
    return parts;
}

std::string quoted(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "\"" + *text + "\"";
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    return "none";
}

constexpr const char* column_facts[] = {"position", "name", "type", "NOT NULL", "default", "key", "hidden"};

std::optional<std::string> first_column_difference(const TableFacts& expected, const TableFacts& found) {
    for (std::size_t index = 0; index < expected.columns.size(); ++index) {
        const Row& wanted = expected.columns[index];
        const std::string name = quoted(wanted[1]);
        if (index >= found.columns.size()) {
            return "the column " + name + " is missing";
        }
        const Row& stored = found.columns[index];
        for (std::size_t fact = 1; fact < wanted.size() && fact < stored.size(); ++fact) {
            if (wanted[fact] != stored[fact]) {
                return "column " + std::to_string(index + 1) + " (" + name + ") has the " +
                       column_facts[fact] + " " + quoted(stored[fact]) + " where " + quoted(wanted[fact]) +
                       " belongs";
            }
        }
    }
    if (found.columns.size() > expected.columns.size()) {
        return "it has the extra column " + quoted(found.columns[expected.columns.size()][1]);
    }
    return std::nullopt;
}

std::optional<std::string> first_difference(const TableFacts& expected, const TableFacts& found) {
    if (!found.definition) {
        return "it is missing";
    }
    if (std::optional<std::string> column = first_column_difference(expected, found)) {
        return column;
    }
    const std::vector<std::string> wanted = definition_parts(*expected.definition);
    const std::vector<std::string> stored = definition_parts(*found.definition);
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        if (index >= stored.size()) {
            return "the definition " + wanted[index] + " is missing";
        }
        if (wanted[index] != stored[index]) {
            return "it has the definition " + stored[index] + " where " + wanted[index] + " belongs";
        }
    }
    if (stored.size() > wanted.size()) {
        return "it has the extra definition " + stored[wanted.size()];
    }
    return std::nullopt;
}

// The statement as SQLite stores it for a table made from the definition.
std::string stored_statement(const TableSchema& table) {
    constexpr std::string_view made = "CREATE TABLE IF NOT EXISTS ";
    std::string_view definition = table.definition;
    if (definition.starts_with(made)) {
        definition.remove_prefix(made.size());
    }
    return "CREATE TABLE " + std::string(definition);
}

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};

}  // namespace

void check_database_schema() {
    Connection connection;
    check_database_schema(connection);
}

void check_database_schema(Connection& connection, bool missing_tables_skipped) {
    if (books_form() == BooksForm::server) {
        check_server_schema(connection);
        return;
    }
    check_database_schema(connection, database_tables, missing_tables_skipped);
}

void check_database_schema(Connection& connection, std::span<const TableSchema> tables,
                           bool missing_tables_skipped) {
    // A table this program made holds its statement word for word (SQLite keeps it without IF NOT EXISTS)
    // and is the program's own; only the others are compared in full. A start on sound books pays one read.
    std::map<std::string, std::string, std::less<>> stored;
    Statement statements = connection.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'table'");
    while (statements.step()) {
        const Value sql = statements.column(1);
        stored.emplace(value_text(statements.column(0)),
                       std::holds_alternative<std::string>(sql) ? std::get<std::string>(sql) : std::string());
    }
    std::vector<const TableSchema*> compared;
    for (const TableSchema& table : tables) {
        const auto found = stored.find(table.name);
        if (found == stored.end() ? !missing_tables_skipped : found->second != stored_statement(table)) {
            compared.push_back(&table);
        }
    }
    if (compared.empty()) {
        return;
    }
    // The tables as this program makes them, in a database of its own in memory.
    sqlite3* opened = nullptr;
    const int code =
        sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, Closer> model(opened);
    if (code != SQLITE_OK) {
        throw_database_error(opened, code);
    }
    for (const TableSchema* table : compared) {
        Statement(model.get(), table->definition).step();
        const TableFacts expected = read_table_facts(model.get(), table->name);
        const TableFacts found = read_table_facts(connection.handle(), table->name);
        if (const std::optional<std::string> difference = first_difference(expected, found)) {
            throw SchemaError(database_path() + ": the table \"" + std::string(table->name) +
                              "\" differs from the one the program keeps: " + *difference);
        }
    }
}
