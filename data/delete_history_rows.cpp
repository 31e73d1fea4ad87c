#include "archive_history.h"
#include "data/data.h"
#include "data/database.h"

void delete_history_rows(const std::vector<Value>& identifiers) {
    Connection connection;
    Transaction transaction(connection);
    archive_deleted_history(connection, identifiers);
    transaction.commit();
}
