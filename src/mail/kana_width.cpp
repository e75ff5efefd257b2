/*
 * Walks UTF-8 text, maps each half-width katakana to its full-width code by its offset from
 * U+FF61, and copies other bytes one at a time. After each kana it looks one character ahead, and
 * a sound mark that can combine is absorbed into the code just found. This rests on Unicode
 * placing a voiced kana right after its base, and a semi-voiced one after that.
 */
#include "mail/kana_width.h"

namespace tallyroll {
namespace {

// The full-width forms of U+FF61..U+FF9F, in order.
constexpr char16_t kFullWidth[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
static_assert(sizeof kFullWidth / sizeof kFullWidth[0] == 0xFF9F - 0xFF61 + 1);

constexpr char32_t kVoicedMark = 0xFF9E;
constexpr char32_t kSemiVoicedMark = 0xFF9F;

// Expects a base code from kFullWidth. The first range also spans voiced codes such as ガ, which
// the table does not yield.
bool HasVoicedForm(char32_t kana) {
  return (kana >= 0x30AB && kana <= 0x30C8 && kana != 0x30C3) ||          // カ..ト (not ッ)
         (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0);  // ハヒフヘホ
}

bool HasSemiVoicedForm(char32_t kana) {
  return kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
}

// The code point at `i` of a three-byte UTF-8 sequence in U+FF61..U+FF9F, else 0.
char32_t HalfWidthKanaAt(std::string_view text, std::size_t i) {
  // Also covers a look-ahead that starts at the end of the text.
  if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xEF) return 0;
  const unsigned char b1 = static_cast<unsigned char>(text[i + 1]);
  const unsigned char b2 = static_cast<unsigned char>(text[i + 2]);
  if ((b2 & 0xC0) != 0x80) return 0;
  const char32_t code = 0xF000 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
  if ((b1 & 0xC0) != 0x80 || code < 0xFF61 || code > 0xFF9F) return 0;
  return code;
}

// Writes the three-byte form only, which is enough for the table's codes: 0x30AC gives E3 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  out += static_cast<char>(0xE0 | (code >> 12));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::string WidenHalfWidthKana(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t half = HalfWidthKanaAt(text, i);
    if (!half) {
      out += text[i++];
      continue;
    }
    i += 3;
    char32_t full = kFullWidth[half - 0xFF61];
    const char32_t mark = HalfWidthKanaAt(text, i);
    // ヴ does not follow ウ in Unicode; adding 1 would give ェ.
    if (mark == kVoicedMark && full == 0x30A6) {  // ｳﾞ
      full = 0x30F4;
      i += 3;
    } else if (mark == kVoicedMark && HasVoicedForm(full)) {
      // ｶﾞ: U+FF76 is entry 21, 0x30AB, and plus 1 it is 0x30AC, ガ.
      full += 1;
      i += 3;
    } else if (mark == kSemiVoicedMark && HasSemiVoicedForm(full)) {
      full += 2;
      i += 3;
    }
    // A mark that did not combine is still unread, so the next round widens it by itself.
    AppendUtf8(out, full);
  }
  return out;
}

}  // namespace tallyroll
