// Decodes a PNG at build time into the pixels the toolkit draws (premultiplied ARGB32 in this machine's byte
// order), so that a picture shown at every start costs no decoding: the banner alone takes longer to
// decode than the rest of the Welcome window takes to build.
//
//   prepare_pixels INPUT.png OUTPUT   writes the width and height (32-bit little-endian) and then the pixels
#include <QImage>
#include <cstdint>
#include <fstream>
#include <iostream>

namespace {

void write_little_endian(std::ofstream& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.put(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: prepare_pixels INPUT.png OUTPUT\n";
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1]), "PNG");
    if (picture.isNull()) {
        std::cerr << "prepare_pixels: cannot read the PNG " << argv[1] << '\n';
        return 1;
    }
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    write_little_endian(out, static_cast<std::uint32_t>(pixels.width()));
    write_little_endian(out, static_cast<std::uint32_t>(pixels.height()));
    // Rows one after another, with no padding: a row of ARGB32 is always a whole number of 32-bit words.
    for (int row = 0; row < pixels.height(); ++row) {
        out.write(reinterpret_cast<const char*>(pixels.constScanLine(row)), qsizetype{pixels.width()} * 4);
    }
    if (!out.flush()) {
        std::cerr << "prepare_pixels: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
