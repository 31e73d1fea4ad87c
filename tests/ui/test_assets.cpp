/*
 * Checks the embedded pictures, sounds and fonts at two levels: header fields read straight from
 * the bytes, and the data as Qt loads it. Two tables hold the expected values, and the tests
 * looping over them name the current row with SCOPED_TRACE. The byte readers turn header fields
 * into numbers, while decode gives the pixel tests one common format. ASSERT guards the steps that
 * later reads depend on; a failure there ends the whole test, so the rows after it go unchecked,
 * whereas EXPECT carries on.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "assets/assets.h"
#include "ui/embedded_pictures.h"

namespace {

// Starts at the last byte, the most significant one, and shifts it up as the lower ones follow: 44
// AC 00 00 (hex) gives 0xAC44, which is 44100. The count must be at most 4, or the top bytes are
// shifted out of the result.
std::uint32_t read_little_endian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int index = count - 1; index >= 0; --index) {
        value = (value << 8) | bytes[index];
    }
    return value;
}

// PNG stores its numbers with the high byte first: 00 00 07 3F (hex) gives 1855. The bytes are
// widened before the shift because they would otherwise promote to signed int, where a high byte
// of 0x80 or more reaches the sign bit.
std::uint32_t read_big_endian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// Converting to ARGB32 gives colours not multiplied by alpha, so a pixel can be compared directly
// with a qRgb value, whose alpha is 255.
QImage decode(const assets::EmbeddedAsset& asset) {
    return QImage::fromData(asset.data, static_cast<int>(asset.size), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

struct PictureCase {
    const char* name;
    const assets::EmbeddedAsset* asset;
    int width;
    int height;
    bool alpha;
};

const PictureCase picture_cases[] = {
    {.name = "banner_tuckbook",
     .asset = &assets::banner_tuckbook,
     .width = 1855,
     .height = 399,
     .alpha = true},
    {.name = "icon_tuckbook", .asset = &assets::icon_tuckbook, .width = 256, .height = 256, .alpha = true},
    {.name = "icon_warning", .asset = &assets::icon_warning, .width = 150, .height = 150, .alpha = true},
    {.name = "icon_success", .asset = &assets::icon_success, .width = 150, .height = 150, .alpha = true},
    {.name = "icon_choice", .asset = &assets::icon_choice, .width = 150, .height = 150, .alpha = true},
    {.name = "icon_exit", .asset = &assets::icon_exit, .width = 150, .height = 150, .alpha = true},
    {.name = "icon_input", .asset = &assets::icon_input, .width = 150, .height = 150, .alpha = true},
    {.name = "icon_info", .asset = &assets::icon_info, .width = 44, .height = 65, .alpha = true},
    {.name = "logo_wrenfold", .asset = &assets::logo_wrenfold, .width = 408, .height = 574, .alpha = false},
    {.name = "preview_no_selection",
     .asset = &assets::preview_no_selection,
     .width = 406,
     .height = 406,
     .alpha = false},
    {.name = "preview_no_image",
     .asset = &assets::preview_no_image,
     .width = 406,
     .height = 406,
     .alpha = false},
    {.name = "qr_donate", .asset = &assets::qr_donate, .width = 338, .height = 338, .alpha = true},
};

TEST(EmbeddedPictures, AreEightBitPngsOfTheirSizeWithOrWithoutAlpha) {
    for (const PictureCase& picture : picture_cases) {
        SCOPED_TRACE(picture.name);
        EXPECT_EQ(assets::find_picture(picture.name), picture.asset);
        const unsigned char* bytes = picture.asset->data;
        // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, body 13, checksum
        // 4), 33 together. A larger size therefore keeps the fixed offsets below, up to 25, inside
        // the data.
        ASSERT_GT(picture.asset->size, 33U);
        ASSERT_EQ(std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8), 0);
        ASSERT_EQ(std::memcmp(bytes + 12, "IHDR", 4), 0);
        EXPECT_EQ(read_big_endian(bytes + 16), static_cast<std::uint32_t>(picture.width));
        EXPECT_EQ(read_big_endian(bytes + 20), static_cast<std::uint32_t>(picture.height));
        EXPECT_EQ(bytes[24], 8);                      // bits per channel
        EXPECT_EQ(bytes[25], picture.alpha ? 6 : 2);  // colour type: RGBA or RGB

        // Loaded without decode, whose conversion to ARGB32 would give even an RGB picture an
        // alpha channel.
        const QImage image = QImage::fromData(bytes, static_cast<int>(picture.asset->size), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
        EXPECT_EQ(image.hasAlphaChannel(), picture.alpha);
    }
}

TEST(EmbeddedPictures, PopupIconsAreDarkBlueFramesOnTransparency) {
    const QRgb dark_blue = qRgb(0x28, 0x3B, 0x5B);
    for (const PictureCase& picture : picture_cases) {
        // The width alone selects the popup icons: five rows of the table are 150 wide. A new
        // picture of that width is held to the same colour and frame rules.
        if (picture.width != 150) {
            continue;
        }
        SCOPED_TRACE(picture.name);
        const QImage image = decode(*picture.asset);
        int symbol_pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Partly transparent pixels, such as smoothed edges, are passed over; the colour
                // rule binds fully opaque ones.
                if (qAlpha(pixel) == 255) {
                    ASSERT_EQ(pixel, dark_blue) << "at " << x << "," << y;
                    // Counts the inner area, 26 to 124 on both axes. The frame is probed at 8 and
                    // 142 (75 minus and plus 67), outside that area, so an icon with a frame but
                    // no symbol fails the count below.
                    symbol_pixels += (x > 25 && x < 125 && y > 25 && y < 125) ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(75, 75 - 67)), 255);  // the frame, on each side
        EXPECT_EQ(qAlpha(image.pixel(75, 75 + 67)), 255);
        EXPECT_EQ(qAlpha(image.pixel(75 - 67, 75)), 255);
        EXPECT_EQ(qAlpha(image.pixel(75 + 67, 75)), 255);
        EXPECT_GT(symbol_pixels, 400);
    }
}

TEST(EmbeddedPictures, PreviewsAreLightGreyOnWhite) {
    for (const assets::EmbeddedAsset* preview : {&assets::preview_no_selection, &assets::preview_no_image}) {
        const QImage image = decode(*preview);
        // Since the three channels are asserted equal, red alone measures the brightness. An
        // all-white picture leaves this at 255 and fails the upper bound of 0xD8 (216).
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
                darkest = std::min(darkest, qRed(pixel));
            }
        }
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(405, 405), qRgb(255, 255, 255));
        EXPECT_GE(darkest, 0xB0);  // light grey, never dark
        EXPECT_LE(darkest, 0xD8);  // but there is a mark
    }
}

TEST(EmbeddedPictures, InfoMarkIsWhiteOnTransparency) {
    const QImage image = decode(assets::icon_info);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The picture is 44 by 65, so this is the corner opposite to 0, 0.
    EXPECT_EQ(qAlpha(image.pixel(43, 64)), 0);
    EXPECT_EQ(image.pixel(22, 42), qRgb(255, 255, 255));  // the stem
    EXPECT_EQ(image.pixel(22, 11), qRgb(255, 255, 255));  // the dot
}

// A lookup must give null for a wrong case, a stray blank or a missing prefix, and also for a name
// that belongs to another kind: "tick" is a sound, so find_picture must not know it.
TEST(EmbeddedAssets, LookUpOnlyTheirOwnKindByExactName) {
    for (const char* name :
         {"", "icon", "icon_warning ", "ICON_WARNING", "tick", "roboto_regular", "warning"}) {
        EXPECT_EQ(assets::find_picture(name), nullptr) << name;
    }
    for (const char* name : {"", "Tick", "tick ", "harp_4", "pickaxe_0", "icon_warning", "roboto_bold"}) {
        EXPECT_EQ(assets::find_sound(name), nullptr) << name;
    }
}

// A frame is one 16-bit sample for each of two channels, 4 bytes, so 4234 frames make 16936 bytes
// of sample data.
struct SoundCase {
    const char* name;
    const assets::EmbeddedAsset* asset;
    std::uint32_t frames;  // the length in seconds times 44,100, rounded
};

const SoundCase sound_cases[] = {
    {.name = "tick", .asset = &assets::tick, .frames = 4234},
    {.name = "pop", .asset = &assets::pop, .frames = 4234},
    {.name = "scrape", .asset = &assets::scrape, .frames = 4234},
    {.name = "click", .asset = &assets::click, .frames = 4895},
    {.name = "nope", .asset = &assets::nope, .frames = 44100},
    {.name = "chaching", .asset = &assets::chaching, .frames = 46437},
    {.name = "harp_1", .asset = &assets::harp_1, .frames = 97020},
    {.name = "harp_2", .asset = &assets::harp_2, .frames = 97020},
    {.name = "harp_3", .asset = &assets::harp_3, .frames = 70560},
    {.name = "pickaxe_1", .asset = &assets::pickaxe_1, .frames = 39690},
    {.name = "pickaxe_2", .asset = &assets::pickaxe_2, .frames = 48510},
    {.name = "pickaxe_3", .asset = &assets::pickaxe_3, .frames = 57683},
};

TEST(EmbeddedSounds, ArePcmStereoWavsOfTheirExactLength) {
    for (const SoundCase& sound : sound_cases) {
        SCOPED_TRACE(sound.name);
        EXPECT_EQ(assets::find_sound(sound.name), sound.asset);
        const unsigned char* bytes = sound.asset->data;
        const std::size_t size = sound.asset->size;
        ASSERT_GE(size, 12U);
        ASSERT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
        // The RIFF size field leaves out its own 4 bytes and the 4 of the tag before it, hence the
        // 8.
        EXPECT_EQ(read_little_endian(bytes + 4, 4) + 8, size);
        ASSERT_EQ(std::memcmp(bytes + 8, "WAVE", 4), 0);

        bool format_seen = false;
        const unsigned char* samples = nullptr;
        std::uint32_t data_size = 0;
        // Walks the chunks by their stated sizes, since other chunks may stand before or between
        // the two wanted here; unknown ones are skipped. The condition keeps the 8-byte chunk
        // header within the file, and the assertion on chunk_size does the same for the body
        // before anything reads it.
        for (std::size_t offset = 12; offset + 8 <= size;) {
            const std::uint32_t chunk_size = read_little_endian(bytes + offset + 4, 4);
            ASSERT_LE(offset + 8 + chunk_size, size);
            const unsigned char* body = bytes + offset + 8;
            if (std::memcmp(bytes + offset, "fmt ", 4) == 0) {
                ASSERT_GE(chunk_size, 16U);
                EXPECT_EQ(read_little_endian(body, 2), 1U);      // uncompressed PCM
                EXPECT_EQ(read_little_endian(body + 2, 2), 2U);  // stereo
                EXPECT_EQ(read_little_endian(body + 4, 4), 44100U);
                EXPECT_EQ(read_little_endian(body + 8, 4), 44100U * 4);
                EXPECT_EQ(read_little_endian(body + 12, 2), 4U);   // bytes per frame
                EXPECT_EQ(read_little_endian(body + 14, 2), 16U);  // bits per sample
                format_seen = true;
            } else if (std::memcmp(bytes + offset, "data", 4) == 0) {
                samples = body;
                data_size = chunk_size;
            }
            // Chunks start at even offsets, so an odd body is followed by a pad byte that its size
            // does not count: a size of 5 moves on by 14.
            offset += 8 + chunk_size + (chunk_size & 1U);
        }
        ASSERT_TRUE(format_seen);
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(data_size, sound.frames * 4);

        // Audible, and silent at its very end so that it never stops in a click.
        int loudest = 0;
        for (std::uint32_t index = 0; index < data_size / 2; ++index) {
            // The cast to 16 bits restores the sign: FE FF (hex) reads as 65534 and becomes -2.
            // Without it, quiet negative samples would look loud.
            const auto sample = static_cast<std::int16_t>(read_little_endian(samples + 2 * index, 2));
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        EXPECT_GT(loudest, 8000);
        // The last two samples are the final frame, left and right.
        for (std::uint32_t index = data_size / 2 - 2; index < data_size / 2; ++index) {
            const auto sample = static_cast<std::int16_t>(read_little_endian(samples + 2 * index, 2));
            EXPECT_LT(std::abs(static_cast<int>(sample)), 64);
        }
    }
}

TEST(EmbeddedFonts, AreThePublishedFilesAndRegisterTheirFamilies) {
    struct FontCase {
        const assets::EmbeddedAsset* asset;
        std::size_t size;
        const char* family;
    };
    for (const FontCase& font :
         {FontCase{.asset = &assets::roboto_regular, .size = 168260, .family = "Roboto"},
          FontCase{.asset = &assets::roboto_bold, .size = 167336, .family = "Roboto"},
          FontCase{.asset = &assets::roboto_mono_regular, .size = 87236, .family = "Roboto Mono"}}) {
        SCOPED_TRACE(font.family);
        EXPECT_EQ(font.asset->size, font.size);
        // fromRawData wraps the bytes without copying them, which suits data that stays in place
        // for the whole run. Qt answers -1 when it cannot load a font, hence the check before the
        // families are asked for.
        const int identifier = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(font.asset->data), static_cast<qsizetype>(font.asset->size)));
        ASSERT_GE(identifier, 0);
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(identifier), QStringList{font.family});
    }
    // Both Roboto files register under one family name, so the loop cannot tell them apart; the
    // style shows that the bold one is there. This needs the loop to have registered the fonts
    // first.
    EXPECT_TRUE(QFontDatabase::styles("Roboto").contains("Bold"));
}

}  // namespace

namespace {

// The pixels prepared at build time are exactly what decoding the picture gives, so the windows look the
// same whichever is drawn.
TEST(EmbeddedPictures, PreparedPixelsAreThePictureDecoded) {
    for (const assets::EmbeddedAsset* picture : {&assets::banner_tuckbook, &assets::icon_tuckbook}) {
        // The prepared pixels are found by the address of the PNG data, not by name.
        const std::optional<assets::PreparedPixels> prepared = assets::find_prepared_pixels(picture->data);
        ASSERT_TRUE(prepared.has_value());
        // QImage needs 32-bit pixels to start at a multiple of 4 when it uses a buffer directly.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(prepared->pixels) % 4, 0U);  // drawable in place
        // QImage equality covers the format as well as the pixels, so the expected image is
        // brought to the premultiplied form first.
        const QImage expected = decode(*picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown = ui::decode_embedded_picture(QByteArray::fromRawData(
            reinterpret_cast<const char*>(picture->data), static_cast<qsizetype>(picture->size)));
        EXPECT_EQ(shown.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, expected);
    }
    // A picture without prepared pixels is decoded from its PNG.
    EXPECT_FALSE(assets::find_prepared_pixels(assets::icon_warning.data).has_value());
    const QImage decoded = ui::decode_embedded_picture(
        QByteArray::fromRawData(reinterpret_cast<const char*>(assets::icon_warning.data),
                                static_cast<qsizetype>(assets::icon_warning.size)));
    // Here the result is compared in plain ARGB32, the format decode returns, not the
    // premultiplied one.
    EXPECT_EQ(decoded, decode(assets::icon_warning));
}

}  // namespace
