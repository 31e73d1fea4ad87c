// Runs another program (pg_dump, pg_restore) with an argument list, never through a shell, so that no
// value given to it can change what it does.
#pragma once

#include <stop_token>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;       // the exit status; -1 when it ended by a signal or could not be started
    std::string error;     // what it wrote to its standard error, trimmed
    bool stopped = false;  // ended because a stop was asked for
};

// The first argument is the program, looked up on the PATH; its standard output goes nowhere. A stop
// asked for while it runs ends it. `settings` ("NAME=value") are added to its environment where the
// environment does not set them already.
ProgramRun run_program(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& settings = {}, const std::stop_token& stop = {});
