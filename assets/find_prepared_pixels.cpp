/*
 * Finds a picture's ready-made pixels through a small table and unpacks the width and height
 * stored in front of them.
 */
#include <array>
#include <cstdint>
#include <utility>

#include "assets/assets.h"

namespace assets {

namespace {

// The pictures drawn at every start, each with its pixels prepared at build time.
constexpr std::array<std::pair<const EmbeddedAsset*, const EmbeddedAsset*>, 2> prepared{{
    {&banner_tuckbook, &banner_tuckbook_pixels},
    {&icon_tuckbook, &icon_tuckbook_pixels},
}};

constexpr std::size_t header_size = 8;

int read_size(const unsigned char* bytes) {
    // Lowest byte first on every machine: 3F 07 00 00 gives 0x073F, 1855. Widening before the
    // shift keeps a high top byte out of int's sign bit.
    return static_cast<int>(std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                            (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24));
}

}  // namespace

std::optional<PreparedPixels> find_prepared_pixels(const unsigned char* picture) {
    for (const auto& [png, pixels] : prepared) {
        // Compares addresses, not contents, so a copy of the same PNG bytes finds nothing.
        if (png->data == picture) {
            return PreparedPixels{read_size(pixels->data), read_size(pixels->data + 4),
                                  pixels->data + header_size};
        }
    }
    return std::nullopt;
}

}  // namespace assets
