#include <string>
#include <string_view>

#include "app/command_line.h"
#include "ui/window.h"

namespace {

constexpr int status_usage_error = 2;  // the usual status of a command that was called wrongly

void write_usage(std::ostream& stream) {
    stream << "Usage: tuckbook [--help | --version]\n"
              "Runs a small cash-based snack bar on trust. The program keeps its data in the folder Data\n"
              "under the working directory; the installed launcher starts it in\n"
              "${XDG_DATA_HOME:-~/.local/share}/tuckbook.\n"
              "\n"
              "  --help     show this help and exit\n"
              "  --version  show the version and exit\n";
}

}  // namespace

std::optional<int> handle_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error) {
    if (argc <= 1) {
        return std::nullopt;
    }
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument != "--help" && argument != "--version") {
            error << "tuckbook: unknown option \"" << argument << "\"\n";
            write_usage(error);
            return status_usage_error;
        }
    }
    if (std::string_view(argv[1]) == "--help") {
        write_usage(out);
    } else {
        out << "Tuckbook " << get_version() << '\n';
    }
    out.flush();
    return out ? 0 : 1;  // a help that could not be written is no success
}
