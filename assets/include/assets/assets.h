// Every font, picture and sound the program uses, compiled in: the program reads no asset files at run time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace assets {

// The bytes of one embedded file (TTF, PNG or WAV), constant for the life of the program.
struct EmbeddedAsset {
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedAsset roboto_regular, roboto_bold, roboto_mono_regular;

extern const EmbeddedAsset banner_tuckbook, icon_tuckbook, icon_warning, icon_success, icon_choice, icon_exit,
    icon_input, icon_info, logo_wrenfold, preview_no_selection, preview_no_image, qr_donate;

extern const EmbeddedAsset tick, pop, scrape, click, nope, chaching, harp_1, harp_2, harp_3, pickaxe_1,
    pickaxe_2, pickaxe_3;

// The pixels of a picture drawn at every start, decoded at build time: premultiplied ARGB32 in this
// machine's byte order, rows without padding, aligned for the toolkit to draw them in place.
struct PreparedPixels {
    int width;
    int height;
    const unsigned char* pixels;
};
extern const EmbeddedAsset banner_tuckbook_pixels, icon_tuckbook_pixels;

// The prepared pixels of the embedded picture whose bytes start at `picture`, or nothing when that picture
// has none and must be decoded.
std::optional<PreparedPixels> find_prepared_pixels(const unsigned char* picture);

// The picture named like its constant ("icon_warning"), or nullptr when there is none of that name.
const EmbeddedAsset* find_picture(std::string_view name);

// The sound of that sound name ("tick"), or nullptr when there is none of that name.
const EmbeddedAsset* find_sound(std::string_view name);

}  // namespace assets
