// The Store's three searches: by name (narrows the list), by item ID and by barcode (highlight in the full
// list). A search only changes the table; the window then takes or drops the selection as it says.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <variant>

#include "store/store.h"

std::string remove_spaces(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

std::optional<std::size_t> search_items_id(const FlatRows& data_items, const std::string& query) {
    if (query.empty() ||
        !std::all_of(query.begin(), query.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t wanted = 0;
    const auto [end, error] = std::from_chars(query.data(), query.data() + query.size(), wanted);
    if (error != std::errc{} || end != query.data() + query.size()) {
        return std::nullopt;  // more digits than any ID can have
    }
    for (std::size_t index = 0; index < data_items.size(); ++index) {
        if (data_items.holds_kind(index, item_id) && data_items.whole_number(index, item_id) == wanted) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> search_items_barcode(const FlatRows& data_items, const std::string& query) {
    const std::optional<std::int64_t> id = find_item_by_barcode(query);
    if (!id) {
        return std::nullopt;
    }
    return find_item_row(data_items, Value{*id});
}

std::optional<std::size_t> find_item_row(const FlatRows& data_items, const Value& id) {
    std::size_t low = 0;
    std::size_t high = data_items.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (data_items.value(middle, item_id) < id) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == data_items.size() || data_items.value(low, item_id) != id) {
        return std::nullopt;
    }
    return low;
}

namespace {

// Highlights the item in the full list and scrolls so that its row stands at the top of the visible rows.
StoreSearchResult highlight_and_scroll(ui::Window& window, StoreState& state, std::size_t index) {
    return state.table.highlight(window, index, true) ? StoreSearchResult::select_highlighted
                                                      : StoreSearchResult::clear_selection;
}

}  // namespace

StoreSearchResult search_store_items(ui::Window& window, StoreState& state) {
    if (state.search == "ID") {
        const bool digits_only =
            !state.query.empty() &&
            std::all_of(state.query.begin(), state.query.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits_only) {
            return StoreSearchResult::clear_selection_and_scroll_to_top;
        }
        if (const auto index = search_items_id(state.data_items, state.query)) {
            return highlight_and_scroll(window, state, *index);
        }
        return StoreSearchResult::clear_selection;  // the scroll position stays where the customer left it
    }
    if (state.search == "Barcode") {
        if (const auto index = search_items_barcode(state.data_items, state.query)) {
            return highlight_and_scroll(window, state, *index);
        }
        return StoreSearchResult::clear_selection_and_scroll_to_top;
    }
    const bool had_selection = state.selection.has_value();
    const std::string wanted = lower_text(state.query);
    if (state.names_searchable.size() != state.data_items.size()) {
        state.names_searchable = get_searchable_names(state.data_items);
    }
    state.table.filter(window, [&state, &wanted](std::size_t index) {
        return state.names_searchable[index].find(wanted) != std::string::npos;
    });
    if (state.table.shown_count() == 1) {
        return StoreSearchResult::select_highlighted;  // the only match is highlighted
    }
    return had_selection ? StoreSearchResult::clear_selection : StoreSearchResult::nothing;
}

std::vector<std::string> get_searchable_names(const FlatRows& data_items) {
    std::vector<std::string> names;
    names.reserve(data_items.size());
    for (std::size_t index = 0; index < data_items.size(); ++index) {
        names.push_back(lower_text(remove_spaces(std::string(data_items.text(index, item_name)))));
    }
    return names;
}
