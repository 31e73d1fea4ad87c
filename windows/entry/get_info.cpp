/*
 * Composes the whole text of the Info window as one string: general facts, patch notes, credits
 * and thanks. The patch notes come from a fixed table, while the credits mix versions asked of the
 * loaded libraries with versions fixed at build time. get_info appends everything in display order
 * through three small lambdas that share the same string, so the order of the calls is the order
 * on screen.
 */
#include <sodium.h>
#include <sqlite3.h>

#include <QtGlobal>
#include <string>
#include <vector>

#include "build_info.h"
#include "ui/audio_mixer.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

// Holds bare pointers, which is enough because the table below fills them with string literals
// that live as long as the program.
struct Release {
    const char* version;
    std::vector<const char*> notes;
};

// Newest first, as the Info window shows them.
const std::vector<Release>& releases() {
    // Built at the first call and kept, so the returned reference stays valid. The order here is
    // the order shown, so a new release goes at the top.
    static const std::vector<Release> list = {
        {"v1.9.9",
         {"Added crash logs in the Data folder.", "Added a donation screen in the Info menu.",
          "Added a missing pop-up window in the Items menu.",
          "Fixed a bug causing duplicate instances of the program."}},
        {"v1.9.8",
         {"Various improvements.", "Finalized Wrenfold logo.", "Completed program setup wizard.",
          "First (...kinda) official release. Yay!", "",
          "Added automatic history cleaning to prevent slowdown.",
          "Removed program exit keybind to prevent accidental exit.",
          "Fixed bug in \"Items\" window where selection was editable.",
          "Retroactively renamed 0.1.0 versions to 0.9.0. (because).",
          "Fixed Admin Control Panel discrepancies with users and items.",
          "Renamed setup wizard setting. (delete previous Settings.yaml)"}},
        {"v0.9.8", {"Made more branding tweaks."}},
        {"v0.9.7",
         {"Updated attribution.", "Made branding tweaks.", "Added initial onboarding.",
          "Added ability to reset item images.", "Fixed bug where item ids were not generated correctly.",
          "Renamed \"Launch Configuration\" to \"Initial Onboarding\"."}},
        {"v0.9.6", {"Added item images."}},
        {"v0.9.5",
         {"Added user payments to history.", "Item images not yet implemented.",
          "Fixed crash when updating item barcodes.", "Added popups when admin changes item properties."}},
        {"v0.9.4", {"Yes. Yes I am.", "Nearly feature complete."}},
        {"v0.9.3",
         {"Took a break.", "Added items window.", "Added users window.", "Added profile window.",
          "Am I really gonna rewrite this thing again?"}},
        {"v0.9.2", {"Added minor branding changes."}},
        {"v0.9.1",
         {"Added info window.", "Added company logo.", "Added event window.", "Added stats window.",
          "Added history window.", "Added settings window.", "Added admin control panel."}},
        {"v0.9.0",
         {"Got stuck in development hell.", "Removed a truckload of spaghetti code.",
          "Nuked and restarted development six times.",
          "Devoted excessive amounts of time to logos and icons.",
          "Begrudgingly accepted very insignificant imperfections."}},
    };
    return list;
}

// The version is an owned string, so text from a library call and text from a build macro are held
// alike.
struct Credit {
    const char* name;
    std::string version;
};

// What the program links and what builds it. A library that can tell its version is asked, so the credits
// name the one actually loaded, which may be newer than the headers the build saw.
std::vector<Credit> credits() {
    // Qt, SQLite, libsodium and the two SDL entries come from function calls; yaml-cpp, Boost,
    // CMake and the compiler come from build macros.
    return {
        {"Qt", qVersion()},
        {"SQLite", sqlite3_libversion()},
        {"yaml-cpp", TUCKBOOK_VERSION_YAML_CPP},
        {"libsodium", sodium_version_string()},
        {"SDL2", get_sdl_version()},
        {"SDL2_mixer", get_sdl_mixer_version()},
        {"Boost", TUCKBOOK_VERSION_BOOST},
        {"CMake", TUCKBOOK_VERSION_CMAKE},
        {TUCKBOOK_COMPILER_NAME, TUCKBOOK_VERSION_COMPILER},
    };
}

}  // namespace

std::string get_info() {
    // One space and 66 dashes, 67 characters in all, so this rule is wider than the onboarding
    // pages' 65.
    const std::string rule = " " + std::string(66, '-');
    std::string text;
    // The lambdas hold `text` by reference, so each call adds to the string that is returned at
    // the end.
    const auto line = [&text](const std::string& content) { text += " " + content + "\n"; };
    const auto bullet = [&text](const std::string& content) { text += "   \u2022 " + content + "\n"; };
    // A heading sits between two rules, and the content that follows starts right under the
    // second.
    const auto section = [&](const std::string& heading) {
        text += rule + "\n";
        line(heading);
        text += rule + "\n";
    };

    section("General");
    line("Tuckbook " + get_version() + " \u00A9 " + get_year() + " " + TUCKBOOK_MAKER_NAME +
         ". All rights reserved.");
    // The std::string is needed for the + to join text, as two character pointers cannot be added.
    line(std::string("Developed by ") + TUCKBOOK_DEVELOPER_NAME);
    line("Project ID: 0");

    section("Patch Notes");
    for (const Release& release : releases()) {
        line(release.version);
        for (const char* note : release.notes) {
            // An empty note still takes a line of its own, with just the bullet on it.
            bullet(note);
        }
    }

    section("Credits");
    for (const Credit& credit : credits()) {
        // Each version is given without its "v", which is added here: a version "1.2" of Qt would
        // read "Qt v1.2".
        bullet(std::string(credit.name) + " v" + credit.version);
    }

    section("Appreciation");
    line("Thank you to all the developers who made this project possible!");
    // The text ends with a line feed, as every line added above does.
    return text;
}
