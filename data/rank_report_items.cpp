/*
 * Adds up sales rows into one figure for each item, then ranks the figures twice, by quantity and
 * by profit, and cuts each list to shown_items. Rows whose description can't be read as a purchase
 * are left out of both.
 */
#include <algorithm>
#include <map>
#include <variant>

#include "data/data.h"
#include "data/refund_rules.h"
#include "data/reports.h"

namespace {

constexpr std::size_t shown_items = 10;

// An item still on the books is one item whatever it was called when it sold; one deleted since is known
// only by the name its purchases gave it.
using ItemKey = std::variant<std::int64_t, std::string>;

std::vector<ItemFigure> top(std::vector<ItemFigure> figures, auto more) {
    std::sort(figures.begin(), figures.end(), [&](const ItemFigure& left, const ItemFigure& right) {
        // When neither side or both sides count as more, the two are level and the name decides,
        // which keeps the order steady.
        if (more(left, right) != more(right, left)) {
            return more(left, right);
        }
        return left.name < right.name;
    });
    // Taking the smaller size keeps a short list from being padded with empty figures.
    figures.resize(std::min(figures.size(), shown_items));
    return figures;
}

}  // namespace

TopItems rank_report_items(std::span<const ItemSaleRow> rows) {
    std::map<ItemKey, ItemFigure> items;
    for (const ItemSaleRow& row : rows) {
        const std::optional<PurchaseLine> line = read_purchase_description(row.description);
        if (!line) {
            continue;
        }
        const bool known = row.item_identifier && row.item_name;
        ItemFigure& figure = known ? items[ItemKey{*row.item_identifier}] : items[ItemKey{line->name}];
        figure.name = known ? *row.item_name : line->name;
        // One row can stand for several like purchases: 2 pieces in the description and 3
        // purchases add 6.
        figure.quantity += line->quantity * row.purchases;
        figure.profit += row.profit.value_or(0);
    }
    std::vector<ItemFigure> figures;
    figures.reserve(items.size());
    for (auto& [key, figure] : items) {
        // Rounded once, after the sum. Adding 0.0 turns a negative zero into a plain one, so it
        // isn't shown with a minus.
        figure.profit = round_to_cents(figure.profit) + 0.0;
        figures.push_back(std::move(figure));
    }
    return {
        .by_quantity =
            top(figures, [](const ItemFigure& a, const ItemFigure& b) { return a.quantity > b.quantity; }),
        .by_profit =
            top(figures, [](const ItemFigure& a, const ItemFigure& b) { return a.profit > b.profit; }),
    };
}
