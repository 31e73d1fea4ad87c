// The peak resident memory of the process so far (VmHWM), printed in kibibytes on standard output with
// whatever else the caller must tell, then the process ends at once, so that no teardown is counted.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

[[noreturn]] inline void print_peak_rss_and_end(const std::string& more = {}) {
    std::ifstream status("/proc/self/status");
    std::string line;
    long kibibytes = -1;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            kibibytes = std::stol(line.substr(6));
        }
    }
    std::printf("%ld\n%s", kibibytes, more.c_str());
    std::fflush(stdout);
    _exit(kibibytes > 0 ? 0 : 1);
}
