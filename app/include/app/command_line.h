// What the program does with its command line before anything else: help and version, and the options
// that read or keep the books without a window.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Answers --help and --version on `out`, runs one of the books' options (below), and answers an unknown
// option or a wrong number of values with the usage on `error`. Returns the exit status when the program is
// to end at once, or nothing when there are no arguments and it is to run. Nothing here makes a window;
// only the books' options touch Data, each only what it reads or keeps.
std::optional<int> handle_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error);

// One of --export-history FILE, --check, --backup, --list-backups and --restore YYYY-MM-DD, on the Data
// folder of the working directory: its report on `out`, each failure as one line on `error`. Returns 0 on
// success and 1 on any failure.
int run_books_option(std::string_view option, const std::string& value, std::ostream& out,
                     std::ostream& error);
