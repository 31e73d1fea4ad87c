// Rounding to two decimals is writing two decimals correctly rounded and reading them back: the cents
// stored are then exactly the cents that the money text shows.
#include <array>
#include <charconv>
#include <cmath>

#include "data/data.h"

double round_to_cents(double amount) {
    if (!std::isfinite(amount)) {
        return amount;  // left for the write to refuse
    }
    // Room for the 309 integer digits of the largest double, its sign, the point and two decimals.
    std::array<char, 400> buffer;
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount, std::chars_format::fixed, 2);
    double rounded = 0.0;
    std::from_chars(buffer.data(), written.ptr, rounded);
    // Adding zero turns -0.00 into 0.00, so a credit spent to the cent is no debt.
    return rounded + 0.0;
}
