/*
 * Turns XPM image data into a Windows icon. ParseXpm reads the header, the palette and the pixel
 * rows into an Image of 32-bit ARGB values. ColourBitmap copies those values into a top-down DIB
 * section, and FromXpm pairs it with a monochrome mask to call CreateIconIndirect. Both bitmaps
 * are deleted through Bitmap when FromXpm returns, and only the icon stays, owned by the
 * WindowIcon.
 */
#include "platform/win32/window/window_icon.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace platform {

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
};

std::optional<std::uint32_t> ParseColour(const char* line) {
  // The key character is skipped so that the search for " c " starts in the colour definition. For
  // example, "r c #FF0000" gives 0xFFFF0000, and None gives 0, which is fully transparent.
  const char* value = std::strstr(line + 1, " c ");
  if (!value) return std::nullopt;
  value += 3;
  if (std::strcmp(value, "None") == 0) return 0u;
  unsigned rgb = 0;
  // Only #RRGGBB values are accepted; a named colour fails the parse.
  if (std::sscanf(value, "#%6x", &rgb) != 1) return std::nullopt;
  return 0xFF000000u | rgb;
}

std::optional<Image> ParseXpm(const char* const* xpm) {
  Image image;
  int colours = 0, charsPerPixel = 0;
  // The header line gives the width, the height, the colour count and the characters per pixel;
  // only one character per pixel is handled.
  if (std::sscanf(xpm[0], "%d %d %d %d", &image.width, &image.height, &colours, &charsPerPixel) !=
          4 ||
      charsPerPixel != 1 || image.width <= 0 || image.height <= 0)
    return std::nullopt;
  std::map<char, std::uint32_t> palette;
  // Colour lines follow the header at indices 1 to colours; when a key repeats, the later colour
  // wins.
  for (int i = 1; i <= colours; ++i) {
    const std::optional<std::uint32_t> colour = ParseColour(xpm[i]);
    if (!colour) return std::nullopt;
    palette[xpm[i][0]] = *colour;
  }
  for (int row = 0; row < image.height; ++row) {
    // Pixel rows follow the palette; any characters beyond the width are ignored.
    const char* pixels = xpm[1 + colours + row];
    if (std::strlen(pixels) < static_cast<std::size_t>(image.width)) return std::nullopt;
    for (int column = 0; column < image.width; ++column) {
      const auto colour = palette.find(pixels[column]);
      // A character missing from the palette rejects the whole image.
      if (colour == palette.end()) return std::nullopt;
      image.pixels.push_back(colour->second);
    }
  }
  return image;
}

// Owns a GDI bitmap.
class Bitmap {
 public:
  explicit Bitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~Bitmap() {
    if (bitmap_) DeleteObject(bitmap_);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  HBITMAP Get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// A 32-bit top-down bitmap with alpha, the colour part of an icon.
HBITMAP ColourBitmap(const Image& image) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = image.width;
  // A negative height makes the bitmap top-down, matching the Image's top-row-first order.
  header.bV5Height = -image.height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // The masks match the 0xAARRGGBB layout of Image pixels, so the memcpy below needs no
  // conversion.
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  // At 32 bits a row has no padding, so width times height values fill the bits exactly.
  if (bitmap) std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
  return bitmap;
}

}  // namespace

WindowIcon WindowIcon::FromXpm(const char* const* xpm) {
  const std::optional<Image> image = ParseXpm(xpm);
  if (!image) return {};
  const Bitmap colour(ColourBitmap(*image));
  // With an alpha channel the mask is not drawn, but an icon must have one.
  const Bitmap mask(CreateBitmap(image->width, image->height, 1, 1, nullptr));
  // If either bitmap failed, Bitmap deletes the other one and no icon is made.
  if (!colour.Get() || !mask.Get()) return {};
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour.Get();
  info.hbmMask = mask.Get();
  return WindowIcon(CreateIconIndirect(&info));
}

}  // namespace platform
