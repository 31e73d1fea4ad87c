/*
 * Loads the sound library at run time and hands out its functions as one table of pointers. The
 * first call to sdl_mixer_library opens the library and looks up each name; later calls return the
 * same table. A failed load throws and leaves the table unset, so the next call tries again.
 */
#include "ui/sdl_mixer_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

// The library's run-time name (its soname), fixed by the build from the one it was compiled against.
constexpr const char* library_name = TUCKBOOK_SDL2_MIXER_LIBRARY;

template <typename Function>
void find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        throw std::runtime_error(std::string("The sound library ") + library_name + " has no function " +
                                 name + ".");
    }
}

SdlMixerLibrary load() {
    // Never unloaded: the audio thread and the callbacks live in it until the process ends.
    void* library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw std::runtime_error(std::string("Cannot load the sound library ") + library_name + ": " +
                                 (reason != nullptr ? reason : "unknown reason"));
    }
    SdlMixerLibrary functions{};
    // The SDL_ names are found through the mixer's handle because dlsym also searches the
    // libraries it depends on.
    find(library, "SDL_InitSubSystem", functions.init_subsystem);
    find(library, "SDL_QuitSubSystem", functions.quit_subsystem);
    find(library, "SDL_GetError", functions.get_error);
    find(library, "SDL_SetHint", functions.set_hint);
    find(library, "SDL_SetHintWithPriority", functions.set_hint_with_priority);
    find(library, "SDL_ResetHint", functions.reset_hint);
    find(library, "SDL_RWFromConstMem", functions.rw_from_const_mem);
    find(library, "SDL_GetVersion", functions.get_version);
    find(library, "SDL_TLSCleanup", functions.tls_cleanup);
    find(library, "Mix_Linked_Version", functions.mixer_version);
    find(library, "Mix_OpenAudio", functions.open_audio);
    find(library, "Mix_CloseAudio", functions.close_audio);
    find(library, "Mix_AllocateChannels", functions.allocate_channels);
    find(library, "Mix_ChannelFinished", functions.channel_finished);
    find(library, "Mix_HaltChannel", functions.halt_channel);
    find(library, "Mix_PlayChannelTimed", functions.play_channel_timed);
    find(library, "Mix_LoadWAV_RW", functions.load_wav_rw);
    find(library, "Mix_FreeChunk", functions.free_chunk);
    find(library, "Mix_VolumeChunk", functions.volume_chunk);
    using AlsaHandlerSetter = decltype(functions.set_alsa_error_handler);
    // Looked up without find because it may be absent: the pointer is then null, and callers must
    // test it before use.
    functions.set_alsa_error_handler =
        reinterpret_cast<AlsaHandlerSetter>(dlsym(library, "snd_lib_error_set_handler"));
    return functions;
}

}  // namespace

const SdlMixerLibrary& sdl_mixer_library() {
    // Initialised once even when several threads make the first call together.
    static const SdlMixerLibrary functions = load();
    return functions;
}
