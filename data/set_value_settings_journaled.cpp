#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "data/data_root.h"
#include "data/database.h"
#include "data/journal.h"
#include "data/settings_file.h"
#include "journal_row.h"

namespace {

constexpr std::string_view pending_prefix = "Settings.yaml.pending-";

std::string setting_text(std::string_view setting, const SettingValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "True" : "False";
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return setting == "Max User Debt" ? convert_money(*number) : format_setting_number(*number);
    }
    return std::get<std::string>(value);
}

// The value the file holds now, or none when it has no readable one.
std::optional<SettingValue> stored_setting(const YAML::Node& file, std::string_view setting) {
    const std::optional<YAML::Node> node = find_setting_node(file, setting);
    if (!node) {
        return std::nullopt;
    }
    try {
        return read_setting_value(*node, setting);
    } catch (const SettingsError&) {
        return std::nullopt;
    }
}

// One entry for each setting whose value changes; of a key given twice the last value counts, as stored.
std::vector<JournalEntry> setting_entries(const YAML::Node& file, const SettingChanges& settings,
                                          const std::string& who) {
    std::vector<JournalEntry> entries;
    for (std::size_t index = 0; index < settings.size(); ++index) {
        const auto& [setting, value] = settings[index];
        bool repeated = false;
        for (std::size_t later = index + 1; later < settings.size(); ++later) {
            repeated = repeated || settings[later].first == setting;
        }
        if (repeated) {
            continue;
        }
        JournalEntry entry{.who = who, .action = "Setting Set", .subject = setting};
        if (setting != "Admin Password") {  // only the fact: neither the password nor its hash
            const std::optional<SettingValue> before = stored_setting(file, setting);
            if (before == value) {
                continue;
            }
            entry.value_old = before ? std::optional(setting_text(setting, *before)) : std::nullopt;
            entry.value_new = setting_text(setting, value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool has_journal() {
    Connection connection;
    return has_journal_table(connection);
}

}  // namespace

std::string pending_settings_path(std::int64_t journal_identifier) {
    return (data_root() / (std::string(pending_prefix) + std::to_string(journal_identifier))).string();
}

void set_value_settings_journaled(const SettingChanges& settings, const std::string& who,
                                  const std::vector<JournalEntry>& extra) {
    {
        const Connection probe;
        if (probe.joined()) {
            // Its file is put in place only once the entries are committed, which an enclosing
            // transaction would do later.
            throw std::logic_error("A journaled settings change cannot run inside another transaction");
        }
    }
    const YAML::Node file = read_settings_file();
    const std::map<std::string, std::string> lines = settings_lines(file, settings);
    std::vector<JournalEntry> entries = setting_entries(file, settings, who);
    entries.insert(entries.end(), extra.begin(), extra.end());
    if (entries.empty()) {
        set_value_settings(settings);  // nothing changes that the journal would show
        return;
    }
    std::optional<std::string> pending;
    try {
        in_transaction([&] {
            if (pending) {
                ::unlink(pending->c_str());  // of an attempt that was tried again
                pending.reset();
            }
            std::int64_t last = 0;
            for (const JournalEntry& entry : entries) {
                last = append_journal(entry);
            }
            pending = pending_settings_path(last);
            write_settings_file(lines, *pending);
        });
    } catch (const std::exception&) {
        if (pending) {
            ::unlink(pending->c_str());  // the entries are not kept, so neither is the file
        }
        throw;
    }
    // Committed: from here on the Save counts, and a start after a kill puts the file in place.
    place_settings_file(*pending);
}

int recover_pending_settings() {
    remove_settings_temporaries();
    std::vector<std::pair<std::int64_t, std::filesystem::path>> pending;
    for (const auto& file : std::filesystem::directory_iterator(data_root())) {
        const std::string name = file.path().filename().string();
        if (!name.starts_with(pending_prefix)) {
            continue;
        }
        const std::string digits = name.substr(pending_prefix.size());
        if (digits.empty() || digits.size() > 18 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;  // no name this program writes
        }
        pending.emplace_back(std::stoll(digits), file.path());
    }
    if (pending.empty()) {
        return 0;
    }
    std::sort(pending.begin(), pending.end());
    // Without a database no entry can have been committed; a database that cannot be read stops the start.
    const bool journal =
        (books_form() == BooksForm::server || std::filesystem::exists(database_path())) && has_journal();
    int placed = 0;
    for (const auto& [identifier, path] : pending) {
        if (journal && get_exists_table("Journal", "ID", Value{identifier})) {
            place_settings_file(path.string());  // in ID order: the latest committed one is left in place
            ++placed;
        } else {
            std::filesystem::remove(path);
        }
    }
    return placed;
}
