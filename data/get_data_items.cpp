#include "data/data.h"
#include "data/database.h"

Rows get_data_items() {
    Connection connection;
    // The lists never show pictures, and 2,000 stored pictures take far longer to read than the rest of
    // the list: the picture's place in each row is left empty.
    Statement statement = connection.prepare(
        R"sql(SELECT "ID", "Name", "Price", "Profit", "Stock", "Barcode", NULL FROM Items ORDER BY rowid)sql");
    return statement.rows();
}
