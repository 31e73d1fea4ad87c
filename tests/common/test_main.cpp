// Shared test entry: every test runs in a fresh temporary working directory, headless and silent, and
// from a fresh process state (no folder lock held, no wait hook, no answers or sounds left over), so Data/
// is created anew and nothing of one test leaks into the next, whether ctest runs each test in a process
// of its own or the whole program runs in one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/data_root.h"

#ifdef TUCKBOOK_TESTS_WITH_QT
#include <QApplication>
#include <QFontDatabase>

#include "assets/assets.h"
#include "ui/process_state.h"
#endif

namespace {

class FreshWorkingDirectory : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override {
        reset_data_state();
#ifdef TUCKBOOK_TESTS_WITH_QT
        ui::reset_process_state();
#endif
        original_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tuckbook-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory_ = pattern;
        std::filesystem::current_path(directory_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::filesystem::current_path(original_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

  private:
    std::filesystem::path original_;
    std::filesystem::path directory_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
#ifdef TUCKBOOK_TESTS_WITH_QT
    QApplication application(argc, argv);
    // Windows are laid out with the program's own fonts, in tests as at the counter.
    for (const assets::EmbeddedAsset* font :
         {&assets::roboto_regular, &assets::roboto_bold, &assets::roboto_mono_regular}) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(font->data), static_cast<qsizetype>(font->size)));
    }
#endif
    testing::UnitTest::GetInstance()->listeners().Append(new FreshWorkingDirectory);
    return RUN_ALL_TESTS();
}
