// The audio mixer that play_sound plays through, opened once at start-up.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// Opens the audio device at 44,100 Hz, 16-bit stereo, with a 2048-sample buffer. A computer without a sound
// device still runs the program: the mixer then plays silently through SDL's dummy driver, and the sound
// library's complaints about the missing device stay off the console. Any other failure throws
// std::runtime_error with the reason. Opening an open mixer does nothing; a start in progress is waited for.
void open_audio_mixer();

// From now on sounds wait for the mixer instead of being dropped, until it opens or is closed: for a mixer
// that start_audio_mixer will open a little later.
void await_audio_mixer();

// Begins opening the mixer on a helper thread and returns at once, so that the first window need not wait
// for the sound library and the device. Sounds played meanwhile are kept and start when the mixer is open;
// a failure is thrown by the next play_wav_sound or finish_starting_audio_mixer.
void start_audio_mixer();

// Waits until the mixer that was started (or only awaited: it is started now) has opened, and throws the
// start's failure if it failed.
void finish_starting_audio_mixer();

// Stops every sound, frees every chunk and closes the device, after waiting for a start in progress.
// Closing a closed mixer does nothing.
void close_audio_mixer();

// Waits until the sounds playing now (and those held for a start under way) have ended and the device has
// had time to play out their last samples, but no longer than the limit. Returns at once when nothing
// plays: for a program that ends, so that its last sound is heard whole.
void wait_for_sounds(std::chrono::milliseconds limit);

// Whether the mixer is open and playing (a start still in progress counts as not yet open).
bool is_audio_mixer_open();

// Plays WAV bytes (which must outlive the sound) once, at a quarter of full volume, on a free channel; when
// every channel is busy nothing plays. While the mixer starts the sound waits for it; while it is closed
// nothing plays. Throws std::runtime_error, naming the sound, when the bytes are no sound the library can
// load.
void play_wav_sound(const unsigned char* wav, std::size_t size, std::string_view name);

// The sounds still held because they are playing, after freeing those that have ended; sounds waiting for
// a start count too.
std::size_t count_sound_chunks();

// The mixer's channel count, once open; 0 while it is not.
int count_mixer_channels();

// The versions of SDL2 and SDL2_mixer actually loaded ("2.26.5"), loading the library if need be.
std::string get_sdl_version();
std::string get_sdl_mixer_version();
