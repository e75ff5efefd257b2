// A picture in memory for GDI to paint on: a 32-bit top-down DIB section selected into a
// memory DC. The charts are painted into one before they reach the screen (no flicker), and
// a saved or copied chart is one, encoded as PNG by WIC or handed to the clipboard as CF_DIB.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tallyroll {

class DibCanvas {
 public:
  DibCanvas(int width, int height);
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool ok() const { return bits_ != nullptr; }
  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The colour at (x, y) as COLORREF (0x00bbggrr); GDI must be done with the picture.
  COLORREF Pixel(int x, int y) const;

  // The picture as PNG bytes through WIC's encoder; nothing when WIC fails.
  std::optional<std::string> Png() const;
  // The picture as a packed DIB (BITMAPINFOHEADER then the rows), for CF_DIB.
  std::string PackedDib() const;

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

}  // namespace tallyroll
