#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/settings_file.h"

namespace {

// A settings file is a handful of lines; these bounds only stop a hostile file (an alias loop, an
// alias bomb) from hanging or exhausting the program.
constexpr int deepest_nesting = 64;
constexpr int most_nodes = 100'000;

bool is_plain_data_tag(const std::string& tag) {
    static const char* const allowed[] = {
        "",
        "?",
        "!",
        "tag:yaml.org,2002:str",
        "tag:yaml.org,2002:bool",
        "tag:yaml.org,2002:float",
        "tag:yaml.org,2002:int",
        "tag:yaml.org,2002:null",
        "tag:yaml.org,2002:map",
    };
    for (const char* candidate : allowed) {
        if (tag == candidate) {
            return true;
        }
    }
    return false;
}

void check_tags(const YAML::Node& node, int depth, int& nodes) {
    if (depth > deepest_nesting || ++nodes > most_nodes) {
        throw SettingsError(std::string(settings_path) + " is nested too deeply or too large to be settings");
    }
    if (!is_plain_data_tag(node.Tag())) {
        throw SettingsError(std::string(settings_path) + " holds the tag \"" + node.Tag() +
                            "\", which is not plain data");
    }
    if (node.IsMap()) {
        for (const auto& entry : node) {
            check_tags(entry.first, depth + 1, nodes);
            check_tags(entry.second, depth + 1, nodes);
        }
    } else if (node.IsSequence()) {
        for (const auto& item : node) {
            check_tags(item, depth + 1, nodes);
        }
    }
}

}  // namespace

YAML::Node read_settings_file() {
    std::ifstream file(settings_path, std::ios::binary);
    if (!file) {
        throw SettingsError(std::string(settings_path) + " could not be read: " + std::strerror(errno));
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        throw SettingsError(std::string(settings_path) + " could not be read");
    }

    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(content.str());
    } catch (const YAML::Exception& error) {
        throw SettingsError(std::string(settings_path) + " could not be parsed: " + error.what());
    }
    // A second document would be dropped silently by the next rewrite.
    if (documents.size() != 1 || !documents.front().IsMap()) {
        throw SettingsError(std::string(settings_path) + " does not hold one mapping of settings");
    }
    int nodes = 0;
    check_tags(documents.front(), 0, nodes);
    return documents.front();
}
