#include "analyses/csv_report.h"

#include "platform/text.h"

namespace tallyroll {

bool CsvReport::Open(const std::string& path) {
  return file_.Open(path);
}

namespace {

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

// Whether the converter leaves every ASCII character as it is, so that the ASCII runs of a
// report (nearly all of it) need not go through it.
bool AsciiStaysAscii() {
  static const bool same = [] {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    return Utf8ToCp932(ascii) == ascii;
  }();
  return same;
}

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

std::string CsvReport::Encode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 64);
  auto append = [&bytes](std::string_view cp932) {
    for (char c : cp932) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
  };
  if (!AsciiStaysAscii()) {
    append(Utf8ToCp932(text));
    return bytes;
  }
  // UTF-8 sequences consist of bytes from 0x80 up only: each run of them is whole characters.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    const bool ascii = IsAscii(text[i]);
    while (j < text.size() && IsAscii(text[j]) == ascii) ++j;
    const std::string_view run = text.substr(i, j - i);
    if (ascii) {
      append(run);
    } else if (WellFormedUtf8(run)) {
      append(Utf8ToCp932(run));
    } else {
      bytes.clear();
      append(Utf8ToCp932(text));
      return bytes;
    }
    i = j;
  }
  return bytes;
}

void CsvReport::Write(std::string_view text) {
  if (file_.is_open()) file_.Write(Encode(text));
}

bool CsvReport::Close(bool keep) {
  if (!file_.is_open()) return true;
  if (!keep) {
    file_.Discard();
    return true;
  }
  return file_.Commit();
}

}  // namespace tallyroll
