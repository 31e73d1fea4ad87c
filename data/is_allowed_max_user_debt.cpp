#include <cmath>

#include "data/data.h"

bool is_allowed_max_user_debt(double amount) {
    // Judged in cents, as the Settings window shows and reads it: 0.004 shows as $0.00.
    return std::isfinite(amount) && round_to_cents(amount) > 0;
}
