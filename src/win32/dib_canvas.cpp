/*
 * Holds a 32-bit picture that GDI paints through a DC and this code reads directly as memory, and
 * exports it as PNG bytes or a packed DIB. The constructor sets bits_ only once both the DC and
 * the bitmap exist; Pixel, Png and PackedDib give an empty or invalid result without it. GDI may
 * batch its drawing, so these three call GdiFlush before they read the pixels.
 */
#include "win32/dib_canvas.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>
#include <vector>

namespace tallyroll {
namespace {

// Releases a COM pointer at the end of its scope.
template <typename T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  // Hands a COM call the raw slot to fill. A pointer already held would be overwritten without a
  // Release, so fill each one once.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// COM for this thread while the encoder runs, unless the thread has it already.
struct ComScope {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~ComScope() {
    // S_FALSE, for COM already initialised in the same mode, is a success too and needs its
    // matching CoUninitialize. A thread in another mode makes the call fail and must not be
    // uninitialised here.
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

}  // namespace

DibCanvas::DibCanvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Whichever of the two was made is still freed by the destructor.
  if (!dc_ || !bitmap_) return;
  old_ = SelectObject(dc_, bitmap_);
  bits_ = static_cast<std::uint32_t*>(bits);
}

DibCanvas::~DibCanvas() {
  // A bitmap cannot be deleted while selected into a DC, so the original one goes back first.
  if (old_) SelectObject(dc_, old_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

COLORREF DibCanvas::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  GdiFlush();
  // Rows of 32-bit pixels need no padding: at width 100, pixel (5, 2) is element 205.
  const std::uint32_t bgrx = bits_[static_cast<std::size_t>(y) * width_ + x];
  // Memory holds red in bits 16 to 23 while COLORREF keeps it in the lowest byte, so the channels
  // are taken apart and reassembled.
  return RGB((bgrx >> 16) & 0xff, (bgrx >> 8) & 0xff, bgrx & 0xff);
}

std::optional<std::string> DibCanvas::Png() const {
  if (!bits_) return std::nullopt;
  GdiFlush();
  // 24-bit rows: every PNG encoder of WIC takes them, and GDI leaves the fourth byte undefined.
  const UINT stride = static_cast<UINT>((width_ * 3 + 3) & ~3);
  // The stride rounds up to four bytes: 5 pixels take 15 bytes and the row gets 16.
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * height_);
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* from = bits_ + static_cast<std::size_t>(y) * width_;
    BYTE* to = rows.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width_; ++x) {
      to[3 * x] = static_cast<BYTE>(from[x] & 0xff);
      to[3 * x + 1] = static_cast<BYTE>((from[x] >> 8) & 0xff);
      to[3 * x + 2] = static_cast<BYTE>((from[x] >> 16) & 0xff);
    }
  }
  // Declared before the interface pointers, so it is destroyed after them and every Release
  // happens while COM is still up.
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The chain stops at the first failure. SetPixelFormat may substitute another format, so the
  // result is compared with the one the rows are in. The frame has to be committed before the
  // encoder.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.p)) ||
      FAILED(frame->SetSize(static_cast<UINT>(width_), static_cast<UINT>(height_))) ||
      FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) ||
      FAILED(frame->WritePixels(static_cast<UINT>(height_), stride, static_cast<UINT>(rows.size()),
                                rows.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return std::nullopt;
  }
  STATSTG stat{};
  HGLOBAL memory = nullptr;
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
      FAILED(GetHGlobalFromStream(stream.p, &memory))) {
    return std::nullopt;
  }
  const void* bytes = GlobalLock(memory);
  if (!bytes) return std::nullopt;
  // The length comes from the stream, as the memory block can be larger than what was written. The
  // copy is made here because the stream frees the block on its release.
  std::string png(static_cast<const char*>(bytes), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return png;
}

std::string DibCanvas::PackedDib() const {
  if (!bits_) return {};
  GdiFlush();
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width_;
  header.biHeight = height_;  // bottom-up, as every reader of the clipboard expects
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  header.biSizeImage = static_cast<DWORD>(row * height_);
  std::string dib(sizeof header + header.biSizeImage, '\0');
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < height_; ++y) {
    // Turns the rows upside down: with height 3, row 0 goes to position 2 and row 2 to position 0.
    std::memcpy(dib.data() + sizeof header + row * (height_ - 1 - y),
                bits_ + static_cast<std::size_t>(y) * width_, row);
  }
  return dib;
}

}  // namespace tallyroll
