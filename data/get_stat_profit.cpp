#include "data/data.h"
#include "data/database_number.h"

// TOTAL leaves out NULL profits (payments) and is 0.0 when no row has one.
double get_stat_profit() {
    return query_database_number(R"sql(SELECT TOTAL("Profit") FROM History)sql");
}
