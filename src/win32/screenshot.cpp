/*
 * Takes a PNG of the main window without user action and then closes that window.
 * TakeScreenshotWhenReady stores the request in the one Pending that Watch holds and starts a
 * timer; Poll then runs from the thread's message loop until ReadyMainWindow finds the window or
 * the polls run out. The picture goes from the screen into a bitmap in WriteWindowPng and from
 * there, as rows of pixels, to EncodePng. The caller learns the outcome through the `done`
 * pointer, which Poll writes after the picture was tried.
 */
#include "win32/screenshot.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <wincodec.h>

#include <cstdio>
#include <vector>

#include "platform/dialog.h"
#include "platform/windows/wide.h"
#include "win32/realised_dialog.h"

namespace tallyroll::win32 {
namespace {

// Often enough that the picture is taken as soon as the window is ready.
constexpr UINT kPollMs = 5;
// 60000 / 5 = 12000 polls without a ready window are allowed; the next one gives up.
constexpr int kGiveUpPolls = 60000 / kPollMs;

// One request at a time: a second TakeScreenshotWhenReady writes over the first. `done` belongs to
// the caller and must stay valid until Poll has run its course.
struct Pending {
  std::string path;
  bool* done = nullptr;
  int polls = 0;
  UINT_PTR timer = 0;
};

Pending& Watch() {
  static Pending pending;
  return pending;
}

// The main window once it is shown, loaded and not covered by another dialog.
RealisedDialog* ReadyMainWindow() {
  // The menu tells the main window from the other dialogs. The dialog's own state is asked first,
  // then Windows', since a native modal box disables its owner too.
  RealisedDialog* active = ActiveWindow();
  if (!active || !active->has_menu()) return nullptr;
  const Dialog& dialog = active->dialog();
  if (!dialog.initialized() || dialog.ended() || !dialog.window_enabled()) return nullptr;
  if (!IsWindowEnabled(active->hwnd())) return nullptr;
  return active;
}

// Takes the pointer by reference so that it is null afterwards; a null one is left alone, so
// EncodePng can release all four however far it came.
template <class T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

bool EncodePng(const std::string& path, int width, int height, std::vector<BYTE>& pixels,
               UINT stride) {
  // Success here, even when COM was already started on this thread, must be paired with
  // CoUninitialize; a failure must not be. Hence the test of `init` at the end.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  // Each step runs only when all before it succeeded, so no pointer is used before it was made.
  bool ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(&factory)));
  ok = ok && SUCCEEDED(factory->CreateStream(&stream));
  ok = ok && SUCCEEDED(stream->InitializeFromFilename(windows::Widen(path).c_str(), GENERIC_WRITE));
  ok = ok && SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
  ok = ok && SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache));
  ok = ok && SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr));
  ok = ok && SUCCEEDED(frame->Initialize(nullptr));
  ok = ok && SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)));
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The encoder may answer with another format than the one asked for. The rows are blue, green,
  // red at three bytes a pixel, so any other format would misread them.
  ok = ok && SUCCEEDED(frame->SetPixelFormat(&format)) &&
       IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
  ok = ok && SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride,
                                          static_cast<UINT>(pixels.size()), pixels.data()));
  // The frame is committed before the encoder, which finishes the file around it.
  ok = ok && SUCCEEDED(frame->Commit());
  ok = ok && SUCCEEDED(encoder->Commit());
  // The COM objects go before CoUninitialize, which may unload the code they run in.
  Release(frame);
  Release(encoder);
  Release(stream);
  Release(factory);
  if (SUCCEEDED(init)) CoUninitialize();
  return ok;
}

void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
  Pending& pending = Watch();
  RealisedDialog* window = ReadyMainWindow();
  if (!window) {
    // Give up after a minute, so that a script never waits for ever.
    if (++pending.polls > kGiveUpPolls) {
      std::fprintf(stderr, "tallyroll: the main window did not open for the screenshot\n");
      // `*done` keeps the value the caller gave it.
      KillTimer(nullptr, pending.timer);
    }
    return;
  }
  // Stopped before the picture is taken, so that no later tick takes a second one.
  KillTimer(nullptr, pending.timer);
  *pending.done = WriteWindowPng(window->hwnd(), pending.path);
  if (!*pending.done) std::fprintf(stderr, "tallyroll: cannot write %s\n", pending.path.c_str());
  window->Act([](Dialog& dialog) { dialog.EndDialog(kIdCancel); });
}

}  // namespace

bool WriteWindowPng(void* handle, const std::string& path) {
  HWND hwnd = static_cast<HWND>(handle);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Everything painted before the picture is taken.
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Screen coordinates, frame included, which fit the whole-screen DC used as the source below.
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The screen's pixels of the window, which stands on top: a window asked to print itself
  // leaves its child windows out on some systems.
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
  // GetDIBits needs a bitmap that is not selected into a DC.
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // Rows of a DIB are padded to a multiple of four bytes: a width of 5 gives 15 bytes, and (15 +
  // 3) & ~3 = 16.
  const UINT stride = static_cast<UINT>((width * 3 + 3) & ~3);
  std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * height);
  const int rows =
      GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Fewer rows than asked for count as a failure, and no file is started.
  return rows == height && EncodePng(path, width, height, pixels, stride);
}

void TakeScreenshotWhenReady(const std::string& path, bool* done) {
  Pending& pending = Watch();
  pending.path = path;
  pending.done = done;
  pending.polls = 0;
  // A timer without a window gets its id from Windows, and KillTimer needs that id. The call
  // returns at once; the ticks come only while this thread dispatches messages.
  pending.timer = SetTimer(nullptr, 0, kPollMs, Poll);
}

}  // namespace tallyroll::win32
