#include "ui/play_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "assets/assets.h"
#include "ui/audio_mixer.h"

namespace {

// The most recent names, for tests that check what a window played; bounded so a long run never grows it.
constexpr std::size_t played_sounds_kept = 256;
std::deque<std::string> played_sounds;

}  // namespace

void play_sound(std::string_view sound) {
    const assets::EmbeddedAsset* wav = assets::find_sound(sound);
    if (wav == nullptr) {
        throw std::invalid_argument("There is no sound named \"" + std::string(sound) + "\".");
    }
    played_sounds.emplace_back(sound);
    if (played_sounds.size() > played_sounds_kept) {
        played_sounds.pop_front();
    }
    if (!is_audio_mixer_open()) {
        return;
    }
    // A fresh chunk at every call: nothing is cached, and each chunk lives only while its sound plays.
    SoundChunk chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data, static_cast<int>(wav->size)), 1));
    if (!chunk) {
        throw std::runtime_error("Cannot load the sound \"" + std::string(sound) + "\": " + Mix_GetError());
    }
    Mix_VolumeChunk(chunk.get(), MIX_MAX_VOLUME / 4);
    play_sound_chunk(std::move(chunk));
}

namespace ui {

std::vector<std::string> take_played_sounds() {
    std::vector<std::string> taken(played_sounds.begin(), played_sounds.end());
    played_sounds.clear();
    return taken;
}

}  // namespace ui
