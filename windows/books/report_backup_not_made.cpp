/*
 * Shows one fixed warning; the History window calls it when a deletion comes back as
 * BackupNotMade.
 */
#include "books/report_backup_not_made.h"

#include "ui/popups.h"

void report_backup_not_made() {
    window_popup_general({.title = "Backup Failed",
                          .icon = "warning",
                          .text = "The backup before this change could not be made, so nothing was changed.",
                          .button_true = "Okay"});
}
