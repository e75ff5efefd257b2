/*
 * Builds, compares and validates single draws before they become table rows. CheckDrawRecord stops
 * at the first problem, going from number and date through the drawn numbers to the payouts.
 * Sorting is done on copies throughout, so no caller's record is reordered.
 */
#include "store/draw_record.h"

#include <algorithm>
#include <cmath>

#include "platform/oledate.h"
#include "platform/text.h"

namespace tallyroll {

bool DrawRecord::operator==(const DrawRecord& other) const {
  // Main numbers are compared in their stored order, so 1, 2 and 2, 1 differ here while
  // SameNumbers treats them as equal.
  return number == other.number && date.days() == other.date.days() &&
         date.valid() == other.date.valid() && main == other.main && bonus == other.bonus &&
         prize == other.prize && units == other.units && carryover == other.carryover;
}

OleDateTime DrawDateOf(int year, int month, int day) {
  CivilTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = 19;
  return OleDateTime::FromCivil(t);
}

std::string CheckDrawRecord(const DrawRecord& r) {
  if (r.number < 1) return Format("抽選回 %d が正しくありません", r.number);
  // The lower bound of day 1 keeps out the default date 0.0 of a record whose date was never
  // filled in.
  if (!r.date.valid() || !OleDaysInRange(r.date.days()) || r.date.days() < 1.0) {
    return "日付が正しくありません";
  }
  for (int n : r.main) {
    if (n < 1 || n > 43) return Format("本数字 %d が 1〜43 の範囲外です", n);
  }
  std::array<int, 6> sorted = r.main;
  std::sort(sorted.begin(), sorted.end());
  // Sorting makes equal numbers neighbours, so comparing each with the one before it finds every
  // duplicate.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] == sorted[i - 1]) return Format("本数字 %d が重複しています", sorted[i]);
  }
  if (r.bonus < 1 || r.bonus > 43) {
    return Format("ボーナス数字 %d が 1〜43 の範囲外です", r.bonus);
  }
  if (std::find(sorted.begin(), sorted.end(), r.bonus) != sorted.end()) {
    return Format("ボーナス数字 %d が本数字と重複しています", r.bonus);
  }
  for (int g = 0; g < 5; ++g) {
    // NaN fails every comparison, so the negated >= refuses it where a plain < 0.0 would let it
    // pass. Infinity passes >= and needs isfinite.
    if (!(r.prize[g] >= 0.0) || !std::isfinite(r.prize[g]) || !(r.units[g] >= 0.0) ||
        !std::isfinite(r.units[g])) {
      return Format("%d等の賞金または口数が正しくありません", g + 1);
    }
  }
  if (!(r.carryover >= 0.0) || !std::isfinite(r.carryover)) {
    return "キャリーオーバーが正しくありません";
  }
  return {};
}

bool SameNumbers(const DrawRecord& a, const DrawRecord& b) {
  return WithSortedNumbers(a).main == WithSortedNumbers(b).main && a.bonus == b.bonus;
}

DrawRecord WithSortedNumbers(DrawRecord record) {
  std::sort(record.main.begin(), record.main.end());
  return record;
}

}  // namespace tallyroll
