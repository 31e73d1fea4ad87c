/*
 * Reads the settings file into a YAML mapping and reports a refused one as a SettingsError. The
 * text is read up to a bound, its size is checked and its documents are counted before it is
 * loaded; the loaded tree is then walked for depth, node count, length of text and tags. The
 * checks after the read sit in parse_settings_text, so that text from elsewhere, such as a stored
 * shared setting, meets the same ones as the file.
 */
#include <yaml-cpp/eventhandler.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/settings_file.h"

namespace {

// A settings file is a handful of lines; these bounds only stop a hostile file (an alias loop, an
// alias bomb, a file of gigabytes) from hanging or exhausting the program.
constexpr int deepest_nesting = 64;
constexpr int most_nodes = 100'000;

// Listens to the parser without building anything, to count the documents.
class DocumentCounter : public YAML::EventHandler {
  public:
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}
};

// Whether the text holds a second document. The parser is asked for two documents at most: on some
// inputs (a lone ",") it hands out empty documents without end.
bool has_second_document(const std::string& content) {
    std::istringstream stream(content);
    YAML::Parser parser(stream);
    DocumentCounter counter;
    // The second call runs only if the first found a document, so empty text gives false.
    // Malformed text makes the parser throw, which is why the caller counts inside its try block.
    return parser.HandleNextDocument(counter) && parser.HandleNextDocument(counter);
}

std::string read_bounded(std::ifstream& file) {
    // One byte more than the limit is asked for, so that a file over it still arrives too long and
    // parse_settings_text refuses it, instead of a cut-off text being parsed as if whole.
    std::string content(largest_settings_file + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A file shorter than the buffer sets the end and fail bits on every normal read; only the bad
    // bit tells of a real read error.
    if (file.bad()) {
        throw SettingsError(settings_path() + " could not be read");
    }
    content.resize(static_cast<std::size_t>(file.gcount()));
    return content;
}

// The match is exact. yaml-cpp itself gives "?" to plain untagged scalars and "!" to quoted ones,
// so ordinary values pass without naming a type.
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

// Walks the tree depth first, keys as well as values, with one count shared by the whole walk. A
// node reached through several aliases is counted at each visit, so a small text that expands
// hugely still meets the bound. The root has depth 0: depth 64 passes and 65 throws. A map of two
// plain pairs counts as five nodes.
void check_tags(const YAML::Node& node, int depth, int& nodes) {
    if (depth > deepest_nesting || ++nodes > most_nodes) {
        throw SettingsError(settings_path() + " is nested too deeply or too large to be settings");
    }
    if (node.IsScalar() && node.Scalar().size() > longest_setting_text) {
        throw SettingsError(settings_path() + " holds a value of " + std::to_string(node.Scalar().size()) +
                            " bytes, too long to be a setting");
    }
    if (!is_plain_data_tag(node.Tag())) {
        throw SettingsError(settings_path() + " holds the tag \"" + node.Tag() +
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

YAML::Node parse_settings_text(const std::string& content) {
    if (content.size() > largest_settings_file) {
        throw SettingsError(settings_path() + " is larger than " +
                            std::to_string(largest_settings_file / 1024) + " KiB, too large to be settings");
    }
    YAML::Node settings;
    bool one_document = false;
    try {
        // A second document would be dropped silently by the next rewrite.
        one_document = !has_second_document(content);
        if (one_document) {
            settings = YAML::Load(content);
        }
    } catch (const YAML::Exception& error) {
        throw SettingsError(settings_path() + " could not be parsed: " + error.what());
    }
    // Empty text passes the document count but loads as a null node, so it is refused here too.
    if (!one_document || !settings.IsMap()) {
        throw SettingsError(settings_path() + " does not hold one mapping of settings");
    }
    int nodes = 0;
    check_tags(settings, 0, nodes);
    return settings;
}

YAML::Node read_settings_file() {
    std::ifstream file(settings_path(), std::ios::binary);
    if (!file) {
        throw SettingsError(settings_path() + " could not be read: " + std::strerror(errno));
    }
    return parse_settings_text(read_bounded(file));
}
