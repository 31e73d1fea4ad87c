#include "data/journal.h"
#include "data/operations_entry.h"

void complete_setup_wizard() {
    // One replacement of the file: the wizard is done with the password set, or still due, and journaled
    // with it.
    set_value_settings_journaled(
        {{"Admin Password", hash_password(get_default_admin_password())},
         {"Launch Program Setup Wizard", false}},
        journal_admin,
        {{.who = journal_admin, .action = "Setup Wizard Completed", .subject = "Program Setup Wizard"}});
}
