// A large change of the books (a History trim, a deletion of many rows) is made only once a copy of the
// database from right before it exists.
#pragma once

#include <functional>

// Runs `change`, which makes the copy by calling the function it is given, right before it changes anything.
// When the copy cannot be made (a full disk, a folder that cannot be written), nothing is changed and the
// administrator is told in a popup; the window goes on. A damaged database still ends the program. Returns
// whether the change ran whole.
bool change_after_backup(const std::function<void(const std::function<void()>& backup)>& change);
