/*
 * Renders draw records as CSV texts in four layouts: one draw's result file, the list of draws,
 * and two whole-history tables. Text is put together in UTF-8 and converted to CP932 as the last
 * step, except for the numbers-only history, which stays UTF-8. The result file and the list share
 * one heading function, so a draw is described identically in both.
 */
#include "support/official_files.h"

#include "platform/text.h"

namespace tallyroll {
namespace {

std::string EraDay(const OleDateTime& date) {
  const CivilTime t = date.ToCivil();
  // Reiwa starts on 1 May 2019: April 2019 is written 平成31年 (2019 - 1988) and May 2019 令和1年 (2019
  // - 2018).
  const bool reiwa = t.year > 2019 || (t.year == 2019 && t.month >= 5);
  return Format("%s%d年%d月%d日", reiwa ? "令和" : "平成", reiwa ? t.year - 2018 : t.year - 1988,
                t.month, t.day);
}

std::string Heading(const DrawRecord& d) {
  return Format("第%d回ロト６,数字選択式全国自治宝くじ,%s,東京 宝くじドリーム館\r\n", d.number,
                EraDay(d.date).c_str());
}

const char* const kGrades[] = {"１等", "２等", "３等", "４等", "５等"};

}  // namespace

std::string OfficialDrawFileName(int number) {
  return Format("A102%04d.CSV", number);
}

std::string OfficialDrawFile(const DrawRecord& d) {
  std::string text = "A52\r\n" + Heading(d);
  // The payment period is fixed text, as is the sales amount below; neither follows the record's
  // date or figures.
  text += "支払期間,令和8年11月27日から令和9年11月26日まで\r\n";
  text += Format("本数字,%02d,%02d,%02d,%02d,%02d,%02d,ボーナス数字,%02d\r\n", d.main[0], d.main[1],
                 d.main[2], d.main[3], d.main[4], d.main[5], d.bonus);
  for (int g = 0; g < 5; ++g) {
    // The unit count alone decides the form of the row; with zero units the prize isn't looked at.
    text += d.units[g] == 0 ? Format("%s,該当なし,該当なし\r\n", kGrades[g])
                            : Format("%s,%.0f口,%.0f円\r\n", kGrades[g], d.units[g], d.prize[g]);
  }
  text += Format("キャリーオーバー,%.0f円\r\n販売実績額,1477760000円\r\n", d.carryover);
  text +=
      "１等,申込数字が本数字６個と全て一致\r\n"
      "２等,申込数字が本数字５個と一致し、更にボーナス数字１個と一致\r\n"
      "３等,申込数字が本数字５個と一致\r\n"
      "４等,申込数字が本数字４個と一致\r\n"
      "５等,申込数字が本数字３個と一致\r\n";
  return Utf8ToCp932(text);
}

std::string OfficialListFile(const std::vector<DrawRecord>& draws) {
  std::string text;
  // Newest first comes from walking backwards, not from sorting, so the caller must pass the draws
  // oldest first.
  for (auto d = draws.rbegin(); d != draws.rend(); ++d) text += "A52\r\n" + Heading(*d);
  return Utf8ToCp932(text);
}

std::string NumbersOnlyHistoryCsv(const std::vector<DrawRecord>& draws) {
  std::string text =
      "\xEF\xBB\xBF回号,抽選日,本数字1,本数字2,本数字3,本数字4,本数字5,本数字6,ボーナス数字1\r\n";
  for (const DrawRecord& d : draws) {
    const CivilTime t = d.date.ToCivil();
    text += Format("%d,%d/%02d/%02d,%d,%d,%d,%d,%d,%d,%d\r\n", d.number, t.year, t.month, t.day,
                   d.main[0], d.main[1], d.main[2], d.main[3], d.main[4], d.main[5], d.bonus);
  }
  return text;
}

std::string ThirdPartyHistoryCsv(const std::vector<DrawRecord>& draws) {
  std::string text =
      "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字,1等口数,2等口数,"
      "3等口数,4等口数,5等口数,1等賞金,2等賞金,3等賞金,4等賞金,5等賞金,キャリーオーバー\r\n";
  for (const DrawRecord& d : draws) {
    const CivilTime t = d.date.ToCivil();
    // The date isn't zero-padded here (2024/5/2), unlike in the numbers-only layout (2024/05/02).
    // The row stays open because the header wants the five unit counts, then the five prizes, then
    // the carry-over.
    text += Format("%d,%d/%d/%d,%d,%d,%d,%d,%d,%d,%d", d.number, t.year, t.month, t.day, d.main[0],
                   d.main[1], d.main[2], d.main[3], d.main[4], d.main[5], d.bonus);
    for (double u : d.units) text += Format(",%.0f", u);
    for (double p : d.prize) text += Format(",%.0f", p);
    text += Format(",%.0f\r\n", d.carryover);
  }
  return Utf8ToCp932(text);
}

}  // namespace tallyroll
