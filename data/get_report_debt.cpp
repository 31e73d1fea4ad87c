#include <variant>

#include "data/database.h"
#include "data/refund_rules.h"
#include "data/reports.h"

namespace {

// The users' balances now, then every row of the days on and after the first that moved a balance,
// newest first: by the day, then by the ID, which rises with the rows and which the archive keeps, so that
// both are read backwards through their date index and merged, with nothing to sort.
constexpr const char* balances_sql =
    R"sql(SELECT 0, 0, '', '', "Username", "Balance", "Balance" FROM "Users"
UNION ALL
SELECT 1, "ID", "Date", "Time", "User", "Old Balance", "New Balance" FROM "History"
WHERE "Date" >= ?1 AND "User" IS NOT NULL AND "Old Balance" IS NOT NULL AND "New Balance" IS NOT NULL
UNION ALL
SELECT 1, "ID", "Date", "Time", "User", "Old Balance", "New Balance" FROM "History Archive"
WHERE "Date" >= ?1 AND "User" IS NOT NULL AND "Old Balance" IS NOT NULL AND "New Balance" IS NOT NULL
ORDER BY 1, 3 DESC, 2 DESC)sql";

}  // namespace

std::vector<DebtDay> get_report_debt(const std::string& first_day, const std::string& last_day) {
    std::vector<UserBalance> balances;
    std::vector<BalanceRow> rows;
    {
        Connection connection;
        Statement read = connection.prepare(balances_sql);
        read.bind(1, Value{first_day});
        while (read.step()) {
            if (value_whole_number(read.column(0)) == 0) {
                balances.push_back({value_text(read.column(4)), value_amount(read.column(5))});
                continue;
            }
            // The username ends the User text; a row whose User names none (written by hand) moved no
            // balance the program knows.
            std::optional<std::string> username = read_history_username(value_text(read.column(4)));
            if (!username) {
                continue;
            }
            rows.push_back({.date = value_text(read.column(2)),
                            .username = std::move(*username),
                            .balance_old = value_amount(read.column(5)),
                            .balance_new = value_amount(read.column(6))});
        }
    }
    return trace_report_debt(balances, rows, first_day, last_day);
}
