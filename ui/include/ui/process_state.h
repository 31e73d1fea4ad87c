// The framework's process-wide state, for a process that runs one program start after another (a test
// program running its cases in one process).
#pragma once

namespace ui {

// Returns the framework to the state of a fresh process: no wait hook, no display size answered in place
// of the system's, no file-dialog answers or requests, no record of played sounds, the audio mixer closed,
// no idle limit and the real clock.
void reset_process_state();

}  // namespace ui
