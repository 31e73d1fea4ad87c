#include "data/database.h"
#include "data/journal.h"
#include "data/operations_entry.h"

void complete_setup_wizard() {
    const JournalEntry completed{
        .who = journal_admin, .action = "Setup Wizard Completed", .subject = "Program Setup Wizard"};
    if (books_form() == BooksForm::server) {
        // The admin password is the shared one of every counter on the server: a counter that joins the
        // books never sets it back; only its own flag is cleared.
        set_value_settings_journaled({{"Launch Program Setup Wizard", false}}, journal_admin, {completed});
        return;
    }
    // One replacement of the file: the wizard is done with the password set, or still due, and journaled
    // with it.
    set_value_settings_journaled({{"Admin Password", hash_password(get_default_admin_password())},
                                  {"Launch Program Setup Wizard", false}},
                                 journal_admin, {completed});
}
