/*
 * Stores a surface as a palette PNG and loads it back through libpng, one byte per pixel in
 * memory. Both directions open the file, create the libpng structures, set an error return point,
 * and then handle header, palette and rows in that order. Writing reports failure by raising a
 * fault, reading by returning false. The structures are destroyed by hand on each way out, while
 * the file closes itself.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/fault.h"

namespace ox {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// 6-bit VGA value to 8 bits, rounded to the nearest.
png_byte EightBit(uint8_t six) { return static_cast<png_byte>((six * 255 + 31) / 63); }
// 8 bits back to the 6-bit value it came from.
uint8_t SixBit(png_byte eight) { return static_cast<uint8_t>((eight * 63 + 127) / 255); }

}  // namespace

void WriteSurfacePng(const Surface& s, const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) RaiseFault(kFaultFileAccess, "cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failed creations, since info stays null when png is null; the destroy
  // call accepts a null structure.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    RaiseFault(kFaultFileAccess, "cannot write " + path);
  }
  // libpng reports an error by jumping back here. The jump runs no destructors, so file is created
  // before this point and nothing that needs a destructor may be added after it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    RaiseFault(kFaultFileAccess, "cannot write " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, kSurfaceWidth, kSurfaceHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // Six-bit 1 becomes (255 + 31) / 63 = 4, and reading turns 4 into (252 + 127) / 255 = 1 again.
    palette[i].red = EightBit(s.Palette[i].Red);
    palette[i].green = EightBit(s.Palette[i].Green);
    palette[i].blue = EightBit(s.Palette[i].Blue);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < kSurfaceHeight; ++y) {
    png_write_row(png, s.Pixels.data() + static_cast<size_t>(y) * kSurfaceWidth);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show here; FileCloser
  // ignores the result of fclose.
  if (std::fflush(file.get()) != 0) RaiseFault(kFaultFileAccess, "cannot write " + path);
}

bool ReadSurfacePng(const std::string& path, Surface& out) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Errors in any later libpng call land here. By then the palette and some rows of out may
  // already be overwritten, so out is meaningful only after true.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  int count = 0;
  if (width != kSurfaceWidth || height != kSurfaceHeight || type != PNG_COLOR_TYPE_PALETTE ||
      !png_get_PLTE(png, info, &palette, &count)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Unpacks 1, 2 or 4-bit pixels to a byte each, so that a row fills exactly kSurfaceWidth bytes.
  // It must be requested before png_read_update_info.
  if (depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  for (int i = 0; i < 16; ++i) {
    // The palette belongs to info, so it is copied before info is destroyed. Entries past count
    // become black.
    out.Palette[i] = i < count ? PaletteEntry{SixBit(palette[i].red), SixBit(palette[i].green), SixBit(palette[i].blue)}
                               : PaletteEntry{};
  }
  out.Pixels.assign(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight, 0);
  for (int y = 0; y < kSurfaceHeight; ++y) {
    png_read_row(png, out.Pixels.data() + static_cast<size_t>(y) * kSurfaceWidth, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Keeps each pixel a valid index into the 16 palette entries.
  for (auto& p : out.Pixels) p &= 15;
  return true;
}

}  // namespace ox
