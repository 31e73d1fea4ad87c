#include "data/data.h"
#include "data/database_number.h"

// 0.0 - TOTAL rather than -TOTAL, so that no debt is 0.0 and not -0.0.
double get_stat_debt() {
    return query_database_number(R"sql(SELECT 0.0 - TOTAL("Balance") FROM Users WHERE "Balance" < 0)sql");
}
