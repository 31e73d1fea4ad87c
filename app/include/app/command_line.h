// What the program does with its command line before anything else: it takes only --help and --version.
#pragma once

#include <optional>
#include <ostream>

// Answers --help and --version on `out`, and an unknown option with the usage on `error`. Returns the exit
// status when the program is to end at once, or nothing when there are no arguments and it is to run.
// Nothing here makes a window or touches Data.
std::optional<int> handle_command_line(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& error);
