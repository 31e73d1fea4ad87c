#include "data/data.h"
#include "data/database.h"
#include "data/database_number.h"

// 0.0 - TOTAL rather than -TOTAL, so that no debt is 0.0 and not -0.0.
double get_stat_debt() {
    // The server has no TOTAL: SUM over no rows is NULL there, as it is in the file.
    return query_database_number(
        books_form() == BooksForm::server
            ? R"sql(SELECT 0.0 - COALESCE(SUM("Balance"), 0) FROM Users WHERE "Balance" < 0)sql"
            : R"sql(SELECT 0.0 - TOTAL("Balance") FROM Users WHERE "Balance" < 0)sql");
}
