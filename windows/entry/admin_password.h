// The check behind the admin password prompt, shared by the windows that open it (Info and Register).
#pragma once

#include <string>

#include "ui/popups.h"

// true when the text, exactly as typed, matches the "Admin Password" setting. The setting is read at every
// call, so a password changed in the Settings window counts at the next prompt.
bool is_admin_password(const std::string& typed);

// is_admin_password behind the pause that follows wrong tries in a row: what the prompt is given.
PasswordAnswer check_admin_password(const std::string& typed);
