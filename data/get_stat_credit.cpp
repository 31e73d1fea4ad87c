#include "data/data.h"
#include "data/database.h"
#include "data/database_number.h"

// TOTAL is 0.0 over no rows, where SUM would be NULL.
double get_stat_credit() {
    // The server has no TOTAL: SUM over no rows is NULL there, as it is in the file.
    return query_database_number(
        books_form() == BooksForm::server
            ? R"sql(SELECT COALESCE(SUM("Balance"), 0) FROM Users WHERE "Balance" > 0)sql"
            : R"sql(SELECT TOTAL("Balance") FROM Users WHERE "Balance" > 0)sql");
}
