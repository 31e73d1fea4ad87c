// The peak resident memory (VmHWM) of a table window against its floor's, each a process of its own started
// in the working directory once per iteration: the window opened up to its first wait (memory/window.cpp),
// which also tells its table's shape, and the floor showing the same rows in a table of that shape
// (memory/floor.cpp).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {

// The peak in kibibytes that a memory program printed first, and what it printed after it.
inline long run_memory_program(const std::string& command, std::string* rest = nullptr) {
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        throw std::runtime_error("cannot start " + command);
    }
    std::string printed;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, output)) {
        printed.append(buffer, read);
    }
    const int status = pclose(output);
    long kibibytes = -1;
    std::size_t end = 0;
    try {
        kibibytes = std::stol(printed, &end);
    } catch (const std::exception&) {
    }
    if (status != 0 || kibibytes <= 0) {
        throw std::runtime_error("no peak memory from " + command);
    }
    if (rest != nullptr) {
        *rest = printed.substr(std::min(printed.size(), end + 1));
    }
    return kibibytes;
}

// `kind` is the window's name for both programs: store, items, users or history.
inline void measure_peak_memory(benchmark::State& state, const std::string& kind) {
    const std::string shape_file = (std::filesystem::current_path() / ("shape-" + kind + ".txt")).string();
    double window = 0;
    double floor = 0;
    for (auto _ : state) {
        std::string shape;
        window += static_cast<double>(
            run_memory_program(std::string("'") + TUCKBOOK_MEMORY_WINDOW + "' " + kind, &shape));
        std::ofstream(shape_file) << shape;
        floor += static_cast<double>(
            run_memory_program(std::string("'") + TUCKBOOK_MEMORY_FLOOR + "' " + kind + " '" + shape_file + "'"));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["peak_mib"] = window / iterations / 1024;
    state.counters["floor_peak_mib"] = floor / iterations / 1024;
    state.counters["ratio"] = window / floor;
}

}  // namespace bench
