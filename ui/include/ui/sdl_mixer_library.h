// SDL2_mixer, loaded when the audio first starts rather than linked: the library pulls in a dozen codec
// libraries (fluidsynth, FLAC, opus, vorbis, mpg123...) for a program that plays only WAV, and linking it
// would load all of them before the first window could show.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// The functions the program calls, found in the loaded library (SDL2's own come in with it).
struct SdlMixerLibrary {
    decltype(&SDL_InitSubSystem) init_subsystem;
    decltype(&SDL_QuitSubSystem) quit_subsystem;
    decltype(&SDL_GetError) get_error;
    decltype(&SDL_SetHint) set_hint;
    decltype(&SDL_SetHintWithPriority) set_hint_with_priority;
    decltype(&SDL_ResetHint) reset_hint;
    decltype(&SDL_RWFromConstMem) rw_from_const_mem;
    decltype(&SDL_GetVersion) get_version;
    decltype(&SDL_TLSCleanup) tls_cleanup;
    decltype(&Mix_Linked_Version) mixer_version;
    decltype(&Mix_OpenAudio) open_audio;
    decltype(&Mix_CloseAudio) close_audio;
    decltype(&Mix_AllocateChannels) allocate_channels;
    decltype(&Mix_ChannelFinished) channel_finished;
    decltype(&Mix_HaltChannel) halt_channel;
    decltype(&Mix_PlayChannelTimed) play_channel_timed;
    decltype(&Mix_LoadWAV_RW) load_wav_rw;
    decltype(&Mix_FreeChunk) free_chunk;
    decltype(&Mix_VolumeChunk) volume_chunk;
    // ALSA's error printer, when the library brought ALSA in; nullptr otherwise.
    int (*set_alsa_error_handler)(void (*handler)(const char*, int, const char*, int, const char*, ...));
};

// Loads the library at the first call, from any thread; later calls return the same functions. Throws
// std::runtime_error naming the library when it or one of the functions cannot be found.
const SdlMixerLibrary& sdl_mixer_library();
