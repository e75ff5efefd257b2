/*
 * Decodes a stored mail into UTF-8 so tests can compare its text. The mail is cut at its first
 * blank line: above it, the Subject's encoded word passes through Base64 and then ISO-2022-JP
 * decoding; below it, the body lines pass through ISO-2022-JP alone. Each piece gets a converter
 * of its own, so no shift state carries over from one line to the next.
 */
#include "support/mail_text.h"

#include <iconv.h>

#include <stdexcept>
#include <string_view>

namespace tallyroll {
namespace {

std::string FromJis(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "ISO-2022-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no ISO-2022-JP converter");
  // A two-byte JIS character becomes three UTF-8 bytes, so four bytes per input byte leaves room
  // to convert in one call.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  const std::size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not ISO-2022-JP");
  out.resize(out.size() - out_left);
  return out;
}

std::string FromBase64(std::string_view text) {
  const std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t v = alphabet.find(c);
    // Characters outside the alphabet are skipped, "=" padding included. "QUI=" collects 18 bits:
    // two bytes, "AB", come out and the last two bits are dropped.
    if (v == std::string_view::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final CR LF adds no empty line, while a blank line in the middle is kept as an empty string.
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

ReceivedMail ReadReceivedMail(const std::string& raw) {
  ReceivedMail mail;
  const std::size_t split = raw.find("\r\n\r\n");
  if (split == std::string::npos) throw std::runtime_error("mail without a header end");
  for (const std::string& header : Lines(std::string_view(raw).substr(0, split))) {
    const std::string_view prefix = "Subject: =?ISO-2022-JP?B?";
    // Without a matching header the subject stays empty; with several, the last one wins.
    if (header.rfind(prefix, 0) != 0) continue;
    const std::size_t end = header.find("?=", prefix.size());
    mail.subject =
        FromJis(FromBase64(std::string_view(header).substr(prefix.size(), end - prefix.size())));
  }
  for (const std::string& line : Lines(std::string_view(raw).substr(split + 4))) {
    mail.body.push_back(FromJis(line));
  }
  return mail;
}

}  // namespace tallyroll
