// A benchmark works in a fresh temporary folder of its own, so its Data/ never meets a real one.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class BenchFolder {
  public:
    BenchFolder() : original_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tuckbook-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder for the benchmark");
        }
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(original_, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

  private:
    std::filesystem::path original_;
    std::filesystem::path folder_;
};
