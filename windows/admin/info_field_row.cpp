/*
 * Builds the row's elements from left to right, with fixed spacing between marker and field; the
 * field is moved in.
 */
#include "admin/info_field_row.h"

#include <utility>

ui::ElementRow info_field_row(int indent, const std::string& label, int gap_after, const std::string& tooltip,
                              ui::Element field) {
    return {ui::gap(indent),          ui::text(label), ui::gap(gap_after),
            ui::info_marker(tooltip), ui::gap(7),      std::move(field)};
}
