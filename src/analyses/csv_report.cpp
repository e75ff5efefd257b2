#include "analyses/csv_report.h"

#include <array>

#include "platform/text.h"

namespace tallyroll {

bool CsvReport::Open(const std::string& path) {
  pending_.clear();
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

// Appends `cp932` with CR before every LF.
void AppendWithCrLf(std::string_view cp932, std::string& bytes) {
  while (!cp932.empty()) {
    const std::size_t lf = cp932.find('\n');
    if (lf == std::string_view::npos) {
      bytes.append(cp932);
      return;
    }
    bytes.append(cp932.substr(0, lf)).append("\r\n");
    cp932.remove_prefix(lf + 1);
  }
}

// The converter for the short runs a report repeats in every row (its mode column and the
// like): a few of them remembered, as opening the converter costs more than the conversion.
const std::string& ShortRunToCp932(std::string_view run) {
  struct Entry {
    std::string utf8;
    std::string cp932;
  };
  thread_local std::array<Entry, 8> entries;
  thread_local std::size_t next = 0;
  for (const Entry& e : entries) {
    if (!e.utf8.empty() && e.utf8 == run) return e.cp932;
  }
  Entry& e = entries[next];
  next = (next + 1) % entries.size();
  e.utf8.assign(run);
  e.cp932 = Utf8ToCp932(run);
  return e.cp932;
}

constexpr std::size_t kShortRun = 32;

// Encode, appended to `bytes`.
void EncodeInto(std::string_view text, std::string& bytes) {
  if (!AsciiStaysAscii()) {
    AppendWithCrLf(Utf8ToCp932(text), bytes);
    return;
  }
  const std::size_t begin = bytes.size();
  // UTF-8 sequences consist of bytes from 0x80 up only: each run of them is whole characters.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = i;
    const bool ascii = IsAscii(text[i]);
    while (j < text.size() && IsAscii(text[j]) == ascii) ++j;
    const std::string_view run = text.substr(i, j - i);
    if (ascii) {
      AppendWithCrLf(run, bytes);
    } else if (WellFormedUtf8(run)) {
      AppendWithCrLf(run.size() <= kShortRun ? ShortRunToCp932(run) : Utf8ToCp932(run), bytes);
    } else {
      bytes.resize(begin);
      AppendWithCrLf(Utf8ToCp932(text), bytes);
      return;
    }
    i = j;
  }
}

// Encoded text is collected up to this size before it is written.
constexpr std::size_t kWriteChunk = 64 * 1024;

}  // namespace

std::string CsvReport::Encode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 64);
  EncodeInto(text, bytes);
  return bytes;
}

void CsvReport::Write(std::string_view text) {
  if (!file_.is_open()) return;
  EncodeInto(text, pending_);
  if (pending_.size() >= kWriteChunk) Flush();
}

void CsvReport::Flush() {
  if (!pending_.empty()) file_.Write(pending_);
  pending_.clear();
}

bool CsvReport::Close(bool keep) {
  if (!file_.is_open()) return true;
  if (!keep) {
    pending_.clear();
    file_.Discard();
    return true;
  }
  Flush();
  return file_.Commit();
}

}  // namespace tallyroll
