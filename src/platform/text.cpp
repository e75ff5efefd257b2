#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tallyroll {
namespace {

// Converts with iconv, replacing what cannot be converted. `fallback` is emitted in the target
// encoding for every unconvertible input unit; `skip_utf8` tells how far to step over it.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view fallback, bool input_is_utf8, bool* lossless = nullptr);

// The first byte from `i` on that is not ASCII (text.size() for none), eight bytes at a time:
// reports are nearly all ASCII.
std::size_t NextNonAscii(std::string_view text, std::size_t i) {
  // The lowest set bit names the first byte on a little-endian machine only.
  for (; std::endian::native == std::endian::little && i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (const std::uint64_t high = word & 0x8080808080808080u; high != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
    }
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

bool IsAsciiText(std::string_view text) {
  return NextNonAscii(text, 0) == text.size();
}

// Whether the conversion from `from` to `to` leaves every ASCII byte as it is, so that ASCII
// text (nearly every settings key and value) need not open the converter at all.
bool AsciiUnchanged(const char* to, const char* from) {
  std::string ascii;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  bool lossless = false;
  return Convert(to, from, ascii, "", false, &lossless) == ascii && lossless;
}

std::string ConvertText(const char* to, const char* from, bool ascii_unchanged, std::string_view in,
                        std::string_view fallback, bool input_is_utf8, bool* lossless = nullptr) {
  if (ascii_unchanged && IsAsciiText(in)) {
    if (lossless) *lossless = true;
    return std::string(in);
  }
  return Convert(to, from, in, fallback, input_is_utf8, lossless);
}

bool Cp932KeepsAscii() {
  static const bool same = AsciiUnchanged("CP932", "UTF-8");
  return same;
}

bool Utf8KeepsCp932Ascii() {
  static const bool same = AsciiUnchanged("UTF-8", "CP932");
  return same;
}

std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view fallback, bool input_is_utf8, bool* lossless) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buffer[4096];
  if (lossless) *lossless = true;
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, dst - buffer);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // Invalid or incomplete sequence: emit the fallback and step over one character.
    if (lossless) *lossless = false;
    out.append(fallback);
    size_t step = 1;
    if (input_is_utf8) {
      unsigned char c = static_cast<unsigned char>(*src);
      step = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    } else {
      unsigned char c = static_cast<unsigned char>(*src);
      bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      step = lead ? 2 : 1;
    }
    if (step > src_left) step = src_left;
    src += step;
    src_left -= step;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  out.append(buffer, dst - buffer);
  iconv_close(cd);
  return out;
}

}  // namespace

namespace {

bool IsCp932Lead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A converter's results for the short pieces a text repeats (the mode column of a report's
// rows): a few of them remembered, as opening the converter costs far more than converting.
class PieceCache {
 public:
  template <typename Convert>
  const std::string& Get(std::string_view piece, Convert convert) {
    for (const Entry& e : entries_) {
      if (!e.from.empty() && e.from == piece) return e.to;
    }
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.from.assign(piece);
    e.to = convert(piece);
    return e.to;
  }

 private:
  struct Entry {
    std::string from, to;
  };
  std::array<Entry, 8> entries_;
  std::size_t next_ = 0;
};

// Whether `run` is well-formed UTF-8 (the converter stops at anything else, so such a text
// must go through it whole).
bool WellFormedUtf8(std::string_view run) {
  std::size_t i = 0;
  while (i < run.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(run[k]); };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > run.size() || byte(i + 1) < low || byte(i + 1) > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2, min = 0x80, code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, min = 0x800, code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, min = 0x10000, code = b & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  const char* const kReplacement = "\xEF\xBF\xBD";
  // A byte that is neither ASCII nor a lead byte nor a single-byte katakana might be read
  // otherwise by the converter: such a text goes through it whole.
  const bool plain = Utf8KeepsCp932Ascii() && [&] {
    // Such bytes are no ASCII ones, which are passed over eight at a time.
    for (std::size_t i = NextNonAscii(cp932, 0); i < cp932.size(); i = NextNonAscii(cp932, i + 1)) {
      const auto b = static_cast<unsigned char>(cp932[i]);
      if (b == 0x80 || b == 0xA0 || b >= 0xFD) return false;
    }
    return true;
  }();
  if (!plain) return Convert("UTF-8", "CP932", cp932, kReplacement, false);
  // The converter keeps no state between characters, so the text converts piece by piece:
  // ASCII as it is, each run of other characters (a lead byte with its trail byte, whatever
  // that is, as the converter steps over it) through the converter.
  std::string utf8;
  utf8.reserve(cp932.size() + cp932.size() / 2);
  std::size_t i = 0;
  while (i < cp932.size()) {
    std::size_t j = NextNonAscii(cp932, i);
    utf8.append(cp932.substr(i, j - i));
    i = j;
    while (j < cp932.size() && static_cast<unsigned char>(cp932[j]) >= 0x80) {
      j += IsCp932Lead(static_cast<unsigned char>(cp932[j])) ? 2 : 1;
    }
    j = std::min(j, cp932.size());
    if (j == i) continue;
    const std::string_view piece = cp932.substr(i, j - i);
    if (piece.size() <= 8) {
      thread_local PieceCache cache;
      utf8.append(cache.Get(piece, [&](std::string_view p) {
        return Convert("UTF-8", "CP932", p, kReplacement, false);
      }));
    } else {
      utf8.append(Convert("UTF-8", "CP932", piece, kReplacement, false));
    }
    i = j;
  }
  return utf8;
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (!Cp932KeepsAscii() || IsAsciiText(utf8)) {
    return ConvertText("CP932", "UTF-8", Cp932KeepsAscii(), utf8, "?", true);
  }
  // UTF-8 sequences consist of bytes from 0x80 up only, so each run of them is whole
  // characters, and the converter keeps no state between characters: ASCII runs (nearly all of
  // a report) stay as they are and only the other runs go through the converter.
  std::string cp932;
  cp932.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const bool ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    std::size_t j = i;
    if (ascii) {
      j = NextNonAscii(utf8, i);
    } else {
      while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) >= 0x80) ++j;
    }
    const std::string_view run = utf8.substr(i, j - i);
    if (ascii) {
      cp932.append(run);
    } else if (!WellFormedUtf8(run)) {
      return Convert("CP932", "UTF-8", utf8, "?", true);
    } else if (run.size() <= 32) {
      thread_local PieceCache cache;
      cp932.append(cache.Get(
          run, [](std::string_view p) { return Convert("CP932", "UTF-8", p, "?", true); }));
    } else {
      cp932.append(Convert("CP932", "UTF-8", run, "?", true));
    }
    i = j;
  }
  return cp932;
}

bool FitsCp932(std::string_view utf8) {
  bool lossless = true;
  ConvertText("CP932", "UTF-8", Cp932KeepsAscii(), utf8, "?", true, &lossless);
  return lossless;
}

std::size_t Cp932Length(std::string_view utf8) {
  return Utf8ToCp932(utf8).size();
}

std::string TruncateCp932(std::string_view utf8, std::size_t max_bytes) {
  std::string bytes = Utf8ToCp932(utf8);
  if (bytes.size() <= max_bytes) return std::string(utf8);
  std::size_t cut = 0;
  while (cut < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[cut]);
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    std::size_t step = lead ? 2 : 1;
    if (cut + step > max_bytes) break;
    cut += step;
  }
  return Cp932ToUtf8(std::string_view(bytes).substr(0, cut));
}

bool ParseLeadingInt(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long v = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any = true;
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = any ? static_cast<int>(v) : 0;
  return any;
}

int LeadingInt(std::string_view text) {
  int value = 0;
  ParseLeadingInt(text, value);
  return value;
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return 0.0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() > 0) end = i;
  }
  std::string_view number = text.substr(start, end - start);
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0.0;
  // from_chars ignores the locale, which the window may have set to the user's.
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, n);
  std::vector<char> big(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), n);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = FormatV(format, args);
  va_end(args);
  return s;
}

void AppendPadded(std::string& out, long long value, int width) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(digits, static_cast<std::size_t>(length));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace tallyroll
