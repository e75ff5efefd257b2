/*
 * Finds the dpi a window is shown at and scales lengths and system metrics to it. DpiOf prefers a
 * forced value, then the per-window query if user32 exports it, then the screen's dpi. The forced
 * value is one static shared by the whole process; DpiOf and SystemMetricAt read it on each call.
 */
#include "win32/dpi.h"

#include <algorithm>

namespace tallyroll::win32 {
namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using MetricForDpi = int(WINAPI*)(int, UINT);

// Zero means nothing is forced.
int& Forced() {
  static int dpi = 0;
  return dpi;
}

// Looked up once: user32 of older systems lacks it.
DpiForWindow DpiForWindowFunction() {
  static const DpiForWindow function = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
    return reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(found));
  }();
  return function;
}

MetricForDpi MetricForDpiFunction() {
  static const MetricForDpi function = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, "GetSystemMetricsForDpi") : nullptr;
    return reinterpret_cast<MetricForDpi>(reinterpret_cast<void*>(found));
  }();
  return function;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  // Also keeps the divisor in SystemMetricAt above zero.
  return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int DpiOf(HWND window) {
  if (Forced() > 0) return Forced();
  if (window) {
    if (const DpiForWindow function = DpiForWindowFunction()) {
      const UINT dpi = function(window);
      if (dpi > 0) return static_cast<int>(dpi);
    }
  }
  return ScreenDpi();
}

int Scaled(int pixels, int dpi) {
  // MulDiv rounds to the nearest pixel: 15 at 120 dpi is 18.75 and gives 19.
  return MulDiv(pixels, dpi, kBaseDpi);
}

int SystemMetricAt(int index, int dpi) {
  // With a forced dpi, or without the export, the metric is scaled by hand: 20 pixels on a 96 dpi
  // system become 30 at 144.
  if (Forced() <= 0) {
    if (const MetricForDpi function = MetricForDpiFunction()) return function(index, dpi);
  }
  // GetSystemMetrics answers at the system's dpi.
  return MulDiv(GetSystemMetrics(index), dpi, ScreenDpi());
}

SIZE WindowSizeAt(int width, int height, int dpi, HWND beside) {
  SIZE size{Scaled(width, dpi), Scaled(height, dpi)};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  HMONITOR screen = beside ? MonitorFromWindow(beside, MONITOR_DEFAULTTONEAREST)
                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (screen && GetMonitorInfoW(screen, &monitor)) {
    const RECT& work = monitor.rcWork;
    // The window never exceeds the monitor's work area: 1200 by 900 at 144 dpi asks for 1800 by
    // 1350, and a work area of 1920 by 1040 leaves 1800 by 1040.
    size.cx = std::min<LONG>(size.cx, work.right - work.left);
    size.cy = std::min<LONG>(size.cy, work.bottom - work.top);
  }
  return size;
}

void MoveToSuggested(HWND window, LPARAM suggested) {
  const RECT* rect = reinterpret_cast<const RECT*>(suggested);
  if (!rect) return;
  SetWindowPos(window, nullptr, rect->left, rect->top, rect->right - rect->left,
               rect->bottom - rect->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ForceDpi(int dpi) {
  // Zero or a negative value lifts the override.
  Forced() = dpi > 0 ? dpi : 0;
}

}  // namespace tallyroll::win32
