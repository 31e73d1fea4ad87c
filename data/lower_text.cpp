// One lower-casing rule for the whole program: the user list's sort and the Store's search agree on every
// letter, whatever locale the program runs in.
#include <locale.h>
#include <wctype.h>

#include "data/data.h"

namespace {

// The Unicode character tables of the C.UTF-8 locale, whatever locale the program itself runs in.
class UnicodeCharacters {
  public:
    UnicodeCharacters() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
    UnicodeCharacters(const UnicodeCharacters&) = delete;
    UnicodeCharacters& operator=(const UnicodeCharacters&) = delete;
    ~UnicodeCharacters() {
        if (locale_ != locale_t{}) {
            freelocale(locale_);
        }
    }
    char32_t lower(char32_t character) const {
        if (locale_ == locale_t{}) {  // a system without C.UTF-8 still lower-cases the ASCII letters
            return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
        }
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(character), locale_));
    }

  private:
    locale_t locale_;
};

// The length of the well-formed UTF-8 sequence at the start of the text and its character, or 0.
std::size_t decode_utf8(std::string_view text, char32_t& character) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        character = lead & 0x1f;
        smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        character = lead & 0x0f;
        smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        if ((byte(index) & 0xc0) != 0x80) {
            return 0;
        }
        character = character << 6 | (byte(index) & 0x3f);
    }
    if (character < smallest || character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff)) {
        return 0;
    }
    return length;
}

void encode_utf8(char32_t character, std::string& text) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xc0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3f));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xe0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3f));
        text += static_cast<char>(0x80 | (character & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | character >> 18);
        text += static_cast<char>(0x80 | (character >> 12 & 0x3f));
        text += static_cast<char>(0x80 | (character >> 6 & 0x3f));
        text += static_cast<char>(0x80 | (character & 0x3f));
    }
}
}  // namespace

// Every letter lower-cased, not only the ASCII ones, so that Émile and émile, or Анна and анна, are one
// name; each character maps to one character ("İ" to "i"). Bytes that are not UTF-8 are kept as they are.
std::string lower_text(std::string_view text) {
    static const UnicodeCharacters characters;
    std::string lowered;
    lowered.reserve(text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        const char first = rest.front();
        if ((first & 0x80) == 0) {  // ASCII, most names: no table needed
            lowered += first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
            rest.remove_prefix(1);
            continue;
        }
        char32_t character = 0;
        const std::size_t length = decode_utf8(rest, character);
        if (length == 0) {
            lowered += rest.front();
            rest.remove_prefix(1);
            continue;
        }
        encode_utf8(characters.lower(character), lowered);
        rest.remove_prefix(length);
    }
    return lowered;
}
