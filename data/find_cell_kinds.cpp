#include <stdexcept>
#include <string>

#include "data/flat_rows.h"
#include "data/schema.h"

// Each column's kind is the type its definition declares ("ID" INTEGER ..., "Name" TEXT ...): a REAL
// column is an amount, an INTEGER one a whole number, and anything else is read as text.
std::vector<CellKind> find_cell_kinds(const TableSchema& schema, std::span<const std::size_t> positions) {
    std::vector<CellKind> kinds;
    kinds.reserve(positions.size());
    for (const std::size_t position : positions) {
        const std::string quoted = "\"" + std::string(schema.columns[position]) + "\" ";
        const std::size_t at = schema.definition.find(quoted);
        if (at == std::string_view::npos) {
            throw std::invalid_argument("find_cell_kinds: the definition has no such column");
        }
        const std::string_view type = schema.definition.substr(at + quoted.size());
        kinds.push_back(type.starts_with("INTEGER") ? CellKind::whole_number
                        : type.starts_with("REAL")  ? CellKind::amount
                                                    : CellKind::text);
    }
    return kinds;
}
