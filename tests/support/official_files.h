// The files the bank publishes for LOTO6 draws, written from draw records the way the bank
// writes them: CP932 with CR LF, full-width grade labels, zero-padded numbers, 該当なし for a
// grade nobody won, the grade descriptions after the figures.
#pragma once

#include <string>
#include <vector>

#include "store/draw_record.h"

namespace tallyroll {

// A102NNNN.CSV: the result file of one draw.
std::string OfficialDrawFile(const DrawRecord& draw);
// "A102NNNN.CSV" for draw NNNN.
std::string OfficialDrawFileName(int number);
// loto6.csv: the list of the published draws, newest first (pairs of lines).
std::string OfficialListFile(const std::vector<DrawRecord>& draws);

// A whole-history CSV in the UTF-8 layout with a byte-order mark and no payouts:
// 回号,抽選日,本数字1,...,本数字6,ボーナス数字1.
std::string NumbersOnlyHistoryCsv(const std::vector<DrawRecord>& draws);
// A whole-history CSV in the common CP932 layout 開催回,日付,第1数字,... with payouts.
std::string ThirdPartyHistoryCsv(const std::vector<DrawRecord>& draws);

}  // namespace tallyroll
