#include "data/data.h"
#include "data/database_number.h"

// TOTAL is 0.0 over no rows, where SUM would be NULL.
double get_stat_credit() {
    return query_database_number(R"sql(SELECT TOTAL("Balance") FROM Users WHERE "Balance" > 0)sql");
}
