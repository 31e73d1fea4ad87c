// Plays the embedded sounds by their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Starts the named embedded sound ("tick", "pop", "harp_1", ...) at a quarter of full volume on a free mixer
// channel and returns at once; when every channel is busy the sound is dropped. An unknown name is a
// programming error: std::invalid_argument. While the mixer is closed, names are still checked and recorded,
// but nothing plays.
void play_sound(std::string_view sound);

namespace ui {

// The names played since the last call (the most recent 256 at most), oldest first; clears the record.
std::vector<std::string> take_played_sounds();

}  // namespace ui
