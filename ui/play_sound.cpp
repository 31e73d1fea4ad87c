#include "ui/play_sound.h"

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
    play_wav_sound(wav->data, wav->size, sound);
}

namespace ui {

std::vector<std::string> take_played_sounds() {
    std::vector<std::string> taken(played_sounds.begin(), played_sounds.end());
    played_sounds.clear();
    return taken;
}

}  // namespace ui
