#include <array>
#include <utility>

#include "assets/assets.h"

namespace assets {

namespace {

// Addresses of constants are constant expressions, so this table is ready before any code runs.
constexpr std::array<std::pair<std::string_view, const EmbeddedAsset*>, 12> sounds{{
    {"tick", &tick},
    {"pop", &pop},
    {"scrape", &scrape},
    {"click", &click},
    {"nope", &nope},
    {"chaching", &chaching},
    {"harp_1", &harp_1},
    {"harp_2", &harp_2},
    {"harp_3", &harp_3},
    {"pickaxe_1", &pickaxe_1},
    {"pickaxe_2", &pickaxe_2},
    {"pickaxe_3", &pickaxe_3},
}};

}  // namespace

const EmbeddedAsset* find_sound(std::string_view name) {
    for (const auto& [sound_name, sound] : sounds) {
        if (sound_name == name) {
            return sound;
        }
    }
    return nullptr;
}

}  // namespace assets
