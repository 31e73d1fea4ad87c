#include <string>
#include <string_view>

#include "app/command_line.h"
#include "ui/window.h"

namespace {

constexpr int status_usage_error = 2;  // the usual status of a command that was called wrongly

void write_usage(std::ostream& stream) {
    stream << "Usage: tuckbook [--help | --version]\n"
              "       tuckbook [--check | --backup | --list-backups]\n"
              "       tuckbook [--export-history FILE | --export-journal FILE | --restore YYYY-MM-DD]\n"
              "Runs a small cash-based snack bar on trust. The program keeps its data in the folder Data\n"
              "under the working directory; the installed launcher starts it in\n"
              "${XDG_DATA_HOME:-~/.local/share}/tuckbook.\n"
              "\n"
              "  -h, --help              show this help and exit\n"
              "  --version               show the version and exit\n"
              "  --export-history FILE   write all of History, archive included, newest first, to the\n"
              "                          CSV file FILE\n"
              "  --export-journal FILE   write the journal of every other change, newest first, to the\n"
              "                          CSV file FILE\n"
              "  --check                 check the database and count the rows of each table\n"
              "  --backup                make a verified backup now and print its path\n"
              "  --list-backups          list the backups and whether each can be put back\n"
              "  --restore YYYY-MM-DD    put back the backup of that day, the database set aside first;\n"
              "                          refused while the program runs\n";
}

// GNU's short form of --help is the same option.
bool is_help(std::string_view option) {
    return option == "--help" || option == "-h";
}

// How many values an option takes, or none for an option the program does not know.
std::optional<int> value_count(std::string_view option) {
    if (is_help(option) || option == "--version" || option == "--check" || option == "--backup" ||
        option == "--list-backups") {
        return 0;
    }
    if (option == "--export-history" || option == "--export-journal" || option == "--restore") {
        return 1;
    }
    return std::nullopt;
}

int usage_error(std::ostream& error, const std::string& line) {
    error << "tuckbook: " << line << '\n';
    write_usage(error);
    return status_usage_error;
}

}  // namespace

std::optional<int> handle_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error) {
    if (argc <= 1) {
        return std::nullopt;
    }
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (!is_help(argument) && argument != "--version") {
            break;
        }
        if (index == argc - 1) {  // only --help and --version: the first of them answers
            if (is_help(argv[1])) {
                write_usage(out);
            } else {
                out << "Tuckbook " << get_version() << '\n';
            }
            out.flush();
            return out ? 0 : 1;  // a help that could not be written is no success
        }
    }
    const std::string_view option = argv[1];
    const std::optional<int> values = value_count(option);
    if (!values || is_help(option) || option == "--version") {
        // The first argument that is not --help or --version is the unknown one.
        int index = 1;
        while (is_help(argv[index]) || std::string_view(argv[index]) == "--version") {
            ++index;
        }
        const std::string_view unknown = argv[index];
        if (value_count(unknown)) {
            return usage_error(error, "\"" + std::string(unknown) + "\" cannot be given with other options");
        }
        return usage_error(error, "unknown option \"" + std::string(unknown) + "\"");
    }
    if (argc - 2 != *values) {
        return usage_error(error, "\"" + std::string(option) + "\" takes " +
                                      (*values == 0 ? std::string("no value") : std::string("one value")));
    }
    return run_books_option(option, *values == 1 ? std::string(argv[2]) : std::string(), out, error);
}
