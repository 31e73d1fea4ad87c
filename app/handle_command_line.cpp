#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "ui/window.h"

namespace {

constexpr int status_usage_error = 2;  // the usual status of a command that was called wrongly

void write_usage(std::ostream& stream) {
    stream << "Usage: tuckbook [--help | --version]\n"
              "       tuckbook [--check | --backup | --list-backups]\n"
              "       tuckbook [--export-history FILE | --export-journal FILE | --restore YYYY-MM-DD]\n"
              "       tuckbook --init-server URL\n"
              "Runs a small cash-based snack bar on trust. The program keeps its data in the folder Data\n"
              "under the working directory; the installed launcher starts it in\n"
              "${XDG_DATA_HOME:-~/.local/share}/tuckbook.\n"
              "\n"
              "  -h, --help              show this help and exit\n"
              "  --version               show the version and exit\n"
              "  --export-history FILE   write all of History, archive included, newest first, to the\n"
              "                          CSV file FILE (- for standard output)\n"
              "  --export-journal FILE   write the journal of every other change, newest first, to the\n"
              "                          CSV file FILE (- for standard output)\n"
              "  --check                 check the database and count the rows of each table\n"
              "  --backup                make a verified backup now and print its path\n"
              "  --list-backups          list the backups and whether each can be put back\n"
              "  --restore YYYY-MM-DD    put back the backup of that day, the database set aside first;\n"
              "                          refused while the program runs\n"
              "  --init-server URL       make the books' tables in the PostgreSQL database that the libpq\n"
              "                          connection string URL names, which must hold none of them; the\n"
              "                          counters then name it in the setting \"Database URL\"\n"
              "An option's value may also follow it after \"=\"; \"--\" ends the options.\n";
}

// GNU's short form of --help is the same option.
bool is_help(std::string_view option) {
    return option == "--help" || option == "-h";
}

bool answers_at_once(std::string_view option) {
    return is_help(option) || option == "--version";
}

// How many values an option takes, or none for an option the program does not know.
std::optional<int> value_count(std::string_view option) {
    if (answers_at_once(option) || option == "--check" || option == "--backup" ||
        option == "--list-backups") {
        return 0;
    }
    if (option == "--export-history" || option == "--export-journal" || option == "--restore" ||
        option == "--init-server") {
        return 1;
    }
    return std::nullopt;
}

int usage_error(std::ostream& error, const std::string& line) {
    error << "tuckbook: " << line << '\n';
    write_usage(error);
    return status_usage_error;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

struct Option {
    std::string_view name;
    std::optional<std::string> value{};  // given after "=" or as the next argument
    bool value_inline = false;
};

// The arguments as options and operands, in the usual way: an option's value is the next argument
// whatever it looks like, or what follows "=" in "--name=value"; "--" ends the options, and "-" is an
// operand, not an option.
struct ParsedLine {
    std::vector<Option> options;
    std::vector<std::string_view> operands;
    std::optional<std::string_view> unknown;  // the first option the program does not know
};

ParsedLine parse_arguments(int argc, const char* const* argv) {
    ParsedLine line;
    bool options_ended = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (options_ended || argument == "-" || !argument.starts_with("-")) {
            line.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        Option option{.name = argument};
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != argument.npos) {
            option.name = argument.substr(0, equals);
            option.value = std::string(argument.substr(equals + 1));
            option.value_inline = true;
        }
        const std::optional<int> values = value_count(option.name);
        if (!values) {
            if (!line.unknown) {
                line.unknown = option.name;
            }
            continue;
        }
        if (*values == 1 && !option.value && index + 1 < argc) {
            option.value = std::string(argv[++index]);
        }
        line.options.push_back(option);
    }
    return line;
}

// Exports write to a file, or to standard output for "-"; an empty name is no file at all.
bool names_a_file(std::string_view option) {
    return option == "--export-history" || option == "--export-journal";
}

}  // namespace

std::optional<int> handle_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error) {
    const ParsedLine line = parse_arguments(argc, argv);
    if (line.unknown) {
        return usage_error(error, "unknown option " + quoted(*line.unknown));
    }
    for (const Option& option : line.options) {
        const int values = *value_count(option.name);
        if (values == 0 && option.value_inline) {
            return usage_error(error, quoted(option.name) + " takes no value");
        }
        if (values == 1 && !option.value) {
            return usage_error(error, quoted(option.name) + " takes one value");
        }
    }
    const auto books = std::find_if(line.options.begin(), line.options.end(),
                                    [](const Option& option) { return !answers_at_once(option.name); });
    if (books != line.options.end() && line.options.size() > 1) {
        return usage_error(error, quoted(books->name) + " cannot be given with other options");
    }
    if (!line.operands.empty()) {
        // The program takes no operands: after a lone books option, one is a value too many.
        if (books != line.options.end()) {
            return usage_error(error, quoted(books->name) + " takes " +
                                          (*value_count(books->name) == 0 ? "no value" : "one value"));
        }
        return usage_error(error, "unexpected argument " + quoted(line.operands.front()));
    }
    if (line.options.empty()) {
        return std::nullopt;  // no options ("tuckbook" or "tuckbook --"): the program runs
    }
    if (books == line.options.end()) {  // only --help and --version: the first of them answers
        if (is_help(line.options.front().name)) {
            write_usage(out);
        } else {
            out << "Tuckbook " << get_version() << '\n';
        }
        out.flush();
        return out ? 0 : 1;  // a help that could not be written is no success
    }
    const std::string value = books->value.value_or("");
    if (names_a_file(books->name) && value.empty()) {
        // Wrongly called, yet plain enough for one line.
        error << "tuckbook: " << quoted(books->name) << " needs a file name, or - for standard output\n";
        return status_usage_error;
    }
    return run_books_option(books->name, value, out, error);
}
