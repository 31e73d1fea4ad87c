/*
 * Clears process-wide ui state; take_played_sounds is called here for its clearing, so its result
 * is dropped.
 */
#include "ui/audio_mixer.h"
#include "ui/idle.h"
#include "ui/play_sound.h"
#include "ui/process_state.h"
#include "ui/window.h"

void ui::reset_process_state() {
    set_wait_hook(nullptr);
    set_display_dimensions_override(std::nullopt);
    clear_file_dialog_answers();
    take_played_sounds();
    close_audio_mixer();
    reset_idle_state();
}
