// The audio mixer that play_sound plays through, opened once at start-up.
#pragma once

#include <cstddef>
#include <memory>

struct Mix_Chunk;

// Opens the audio device at 44,100 Hz, 16-bit stereo, with a 2048-sample buffer. A computer without a sound
// device still runs the program: the mixer then plays silently through SDL's dummy driver. Any other failure
// throws std::runtime_error with SDL's message. Opening an open mixer does nothing.
void open_audio_mixer();

// Stops every sound, frees every chunk and closes the device. Closing a closed mixer does nothing.
void close_audio_mixer();

bool is_audio_mixer_open();

struct SoundChunkDeleter {
    void operator()(Mix_Chunk* chunk) const noexcept;
};

// One playable sound, made from WAV bytes; freed when the owner lets go of it.
using SoundChunk = std::unique_ptr<Mix_Chunk, SoundChunkDeleter>;

// Plays the chunk once on a free channel and keeps it until its sound has ended; when every channel is
// busy the chunk is freed at once and nothing plays. Needs an open mixer.
void play_sound_chunk(SoundChunk chunk);

// The chunks still held for sounds that are playing, after freeing those whose sound has ended.
std::size_t count_sound_chunks();
