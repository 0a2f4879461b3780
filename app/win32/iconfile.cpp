// vakkenwerk-iconfile FILE.ico: writes the program's icon as a Windows icon
// file, for the executable's resources: the window's 32 x 32 icon and the
// desktop's 16 x 16 one, both drawn by window/icon.cpp. Built for the machine
// that builds, and run there.
#include "window/icon.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put16(std::string &out, unsigned value)
{
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void put32(std::string &out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One image of the file: a bitmap header, the pixels from the bottom row up
// (blue, green, red, alpha), and a mask of zeros (every pixel opaque).
std::string imageOf(const TIcon &icon)
{
    const unsigned maskRow = (unsigned(icon.Width) + 31) / 32 * 4;
    std::string out;
    put32(out, 40);
    put32(out, std::uint32_t(icon.Width));
    put32(out, std::uint32_t(icon.Height) * 2); // the pixels and the mask
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // no compression
    put32(out, std::uint32_t(icon.Width * icon.Height * 4) + maskRow * unsigned(icon.Height));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (int y = icon.Height - 1; y >= 0; --y)
        for (int x = 0; x < icon.Width; ++x)
            put32(out, icon.Pixels[std::size_t(y) * std::size_t(icon.Width) + std::size_t(x)]);
    out.append(std::size_t(maskRow) * std::size_t(icon.Height), '\0');
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vakkenwerk-iconfile FILE.ico\n");
        return 2;
    }
    const std::vector<TIcon> icons{vakkenwerkIcon(), desktopIcon(16)};
    std::string directory;
    put16(directory, 0);
    put16(directory, 1); // an icon
    put16(directory, unsigned(icons.size()));
    std::string images;
    std::uint32_t offset = 6 + 16 * std::uint32_t(icons.size());
    for (const TIcon &icon : icons) {
        const std::string image = imageOf(icon);
        directory += char(icon.Width);
        directory += char(icon.Height);
        directory += '\0'; // no palette
        directory += '\0';
        put16(directory, 1);  // planes
        put16(directory, 32); // bits a pixel
        put32(directory, std::uint32_t(image.size()));
        put32(directory, offset);
        offset += std::uint32_t(image.size());
        images += image;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << directory << images;
    file.close();
    if (!file) {
        std::fprintf(stderr, "vakkenwerk-iconfile: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
