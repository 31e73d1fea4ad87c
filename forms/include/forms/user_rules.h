// The Users form: what a typed value means for each property of the selected user, and a payment.
#pragma once

#include <string>

#include "forms/decision.h"

namespace forms {

// The selected user's values that Save compares the typed text with.
struct UserValues {
    std::string first_name;
    std::string last_name;
    bool locked = false;
    double balance = 0.0;
};

// The checks of one property ("First Name", "Last Name", "Locked", "Balance" or "Payment") in their
// order. For "Locked" the typed text is the combo's choice, "True" or "False". A payment's change writes
// the new balance and names the amount added.
Decision check_user_property(const std::string& property, const std::string& typed, const UserValues& user);

}  // namespace forms
