#include "window/icon.h"

namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t black = 0xFF000000;

TIcon blank(int size)
{
    return {size, size, std::vector<std::uint32_t>(size_t(size) * size, white)};
}

void set(TIcon &icon, int x, int y, std::uint32_t pixel)
{
    icon.Pixels[size_t(y) * icon.Width + x] = pixel;
}

// The 3 x 3 grid for 16 pixels: black one-pixel lines at 0, 5, 10 and 15 in
// both directions, boxes of 4 x 4 white pixels.
TIcon smallIcon()
{
    TIcon icon = blank(16);
    for (const int line : {0, 5, 10, 15}) {
        for (int i = 0; i < 16; ++i) {
            set(icon, line, i, black);
            set(icon, i, line, black);
        }
    }
    return icon;
}

TIcon scaledBy(const TIcon &icon, int factor)
{
    TIcon scaled = blank(icon.Width * factor);
    for (int y = 0; y < scaled.Height; ++y)
        for (int x = 0; x < scaled.Width; ++x)
            set(scaled, x, y, icon.Pixels[size_t(y / factor) * icon.Width + x / factor]);
    return scaled;
}

} // namespace

TIcon vakkenwerkIcon()
{
    TIcon icon = blank(32);
    for (const int line : {1, 11, 21, 31})
        for (int y = 0; y < 32; ++y)
            set(icon, line, y, black);
    for (const int line : {0, 11, 21, 31})
        for (int x = 1; x < 32; ++x) // column x = 0 stays white
            set(icon, x, line, black);
    return icon;
}

TIcon desktopIcon(int size)
{
    switch (size) {
    case 16:
    case 48:
        return scaledBy(smallIcon(), size / 16);
    case 32:
    case 64:
    case 128:
    case 256:
        return scaledBy(vakkenwerkIcon(), size / 32);
    default:
        return TIcon();
    }
}
