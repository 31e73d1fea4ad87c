// A form row of the admin windows: a label, an info marker whose tooltip explains the field, and the field.
#pragma once

#include <string>

#include "ui/window.h"

// The gap after the label lines the markers and fields of all rows up in one column.
ui::ElementRow info_field_row(int indent, const std::string& label, int gap_after, const std::string& tooltip,
                              ui::Element field);
