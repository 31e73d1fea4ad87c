#include "data/data.h"
#include "data/database.h"
#include "data/database_number.h"

// TOTAL leaves out NULL profits (payments) and is 0.0 when no row has one.
double get_stat_profit() {
    // The server has no TOTAL: SUM over no rows is NULL there, as it is in the file.
    return query_database_number(books_form() == BooksForm::server
                                     ? R"sql(SELECT COALESCE(SUM("Profit"), 0) FROM History)sql"
                                     : R"sql(SELECT TOTAL("Profit") FROM History)sql");
}
