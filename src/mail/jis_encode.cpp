/*
 * Converts text to ISO-2022-JP and wraps the result for mail headers. JisEncode goes through
 * CP932, and JisEncodeCp932 walks those bytes, switching modes with escape sequences around runs
 * of double-byte characters. EncodeHeaderWord puts already converted bytes into Base64 for a
 * header, while body text can use the converted bytes directly.
 */
#include "mail/jis_encode.h"

#include "platform/text.h"

namespace tallyroll {
namespace {

constexpr char kToDoubleByte[] = "\x1b$B";
constexpr char kToSingleByte[] = "\x1b(B";
constexpr char kGeta[] = "\x22\x2e";  // 〓, the usual stand-in for a character without a code

// The gap from 0xa0 to 0xdf holds the single-byte half-width katakana, which must not swallow the
// byte after them.
bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

bool IsTrailByte(unsigned char c) {
  return c >= 0x40 && c <= 0xfc && c != 0x7f;
}

// The standard Shift-JIS to JIS X 0208 conversion; false when the pair has no 7-bit code
// (the user-defined and IBM extension areas).
bool ShiftJisToJis(unsigned char lead, unsigned char trail, char out[2]) {
  // Each lead byte covers two JIS rows, and a trail from 0x9f up selects the second. あ is 82 A0:
  // row 1, high 0x23, raised to 0x24, low 0xA0 - 0x7e = 0x22, giving 24 22.
  int row = lead >= 0xe0 ? lead - 0xc1 : lead - 0x81;
  int high = row * 2 + 0x21;
  int low;
  if (trail >= 0x9f) {
    ++high;
    low = trail - 0x7e;
  } else {
    // Trail bytes skip 0x7f, so those from 0x80 up subtract one more to keep the codes contiguous.
    low = trail - (trail >= 0x80 ? 0x20 : 0x1f);
  }
  // Lead bytes from 0xf0 up give a high byte of at least 0x7f and are refused here.
  if (high < 0x21 || high > 0x7e || low < 0x21 || low > 0x7e) return false;
  out[0] = static_cast<char>(high);
  out[1] = static_cast<char>(low);
  return true;
}

}  // namespace

std::string JisEncodeCp932(std::string_view in) {
  std::string out;
  out.reserve(in.size() + 16);
  bool double_byte = false;
  std::size_t i = 0;
  while (i < in.size() && in[i] != '\0') {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (IsLeadByte(c)) {
      // A missing second byte is read as 0, which IsTrailByte rejects, so the end of the text
      // needs no case of its own.
      const unsigned char trail = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
      if (!IsTrailByte(trail)) {
        // A lead byte cut off by the end of the text or by a byte that cannot follow it:
        // the next byte stays a character of its own.
        if (double_byte) out += kToSingleByte;
        double_byte = false;
        out += '?';
        ++i;
        continue;
      }
      if (!double_byte) out += kToDoubleByte;
      double_byte = true;
      char code[2];
      if (ShiftJisToJis(c, trail, code)) {
        out.append(code, 2);
      } else {
        out += kGeta;
      }
      i += 2;
      // Looking ahead closes the run before a single-byte character or the end. The code below can
      // therefore copy bytes without checking the mode, and each LF is written in single-byte
      // mode, so a text cut at its LFs gives pieces that stand alone.
      if (i >= in.size() || !IsLeadByte(static_cast<unsigned char>(in[i]))) {
        out += kToSingleByte;
        double_byte = false;
      }
      continue;
    }
    if (c == '\r') {
      out += '\n';
      i += (i + 1 < in.size() && in[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

std::string JisEncode(std::string_view utf8) {
  return JisEncodeCp932(Utf8ToCp932(utf8));
}

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                 static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // Leftover bytes are padded with zero bits. One byte fills two symbols: "A", 0x41, becomes
  // "QQ==". Two bytes fill three symbols and take one '='.
  if (rest == 1) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    unsigned v =
        static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// The charset label is fixed, so pass the output of JisEncode, not UTF-8 or CP932.
std::string EncodeHeaderWord(std::string_view jis) {
  return "=?ISO-2022-JP?B?" + Base64Encode(jis) + "?=";
}

}  // namespace tallyroll
