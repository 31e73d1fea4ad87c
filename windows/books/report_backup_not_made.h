// A large change of the books (a History trim, a deletion of many rows) that the books refused because the
// copy of the database from right before it could not be made.
#pragma once

// Tells the administrator that nothing was changed; the window goes on.
void report_backup_not_made();
