#pragma once

#include <string_view>

// The single floating-point result of a one-row query, such as a sum the database computes.
double query_database_number(std::string_view sql);
