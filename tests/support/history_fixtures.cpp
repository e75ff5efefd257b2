/*
 * Builds draw histories as test input from a seeded generator, a fixed cycle of three draws, or
 * the shipped CSV. Each source yields DrawRecords, which TableOf turns into a DrawTable through
 * BuildArchive.
 */
#include "support/history_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "platform/fileio.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"

namespace tallyroll {

std::vector<DrawRecord> GeneratedDraws(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<DrawRecord> draws;
  for (int j = 1; j <= n; ++j) {
    std::vector<int> pool(43);
    for (int i = 0; i < 43; ++i) pool[i] = i + 1;
    // Shuffling 1..43 and taking the first seven gives six main numbers and a bonus without
    // repeats.
    std::shuffle(pool.begin(), pool.end(), rng);
    DrawRecord r;
    r.number = j;
    // Days stay within 1..28, so they exist in every month: draw 100 gets year 2001, month 1 + 12
    // % 12 = 1 and day 1 + 16 = 17.
    r.date = DrawDateOf(2000 + j / 100, 1 + (j / 8) % 12, 1 + j % 28);
    for (int i = 0; i < 6; ++i) r.main[i] = pool[i];
    std::sort(r.main.begin(), r.main.end());
    r.bonus = pool[6];
    r.prize = {rng() % 3 == 0 ? 0.0 : 100000000.0 + 100.0 * (rng() % 100000),
               10000000.0 + 100.0 * (rng() % 10000), 400000.0 + 100.0 * (rng() % 5000),
               9000.0 + 100.0 * (rng() % 60), 1000.0};
    r.units = {1, 5, 150, 8000, 130000};
    draws.push_back(r);
  }
  return draws;
}

DrawTable TableOf(const std::vector<DrawRecord>& draws) {
  return BuildArchive(draws).table;
}

DrawTable GeneratedHistory(int n, unsigned seed) {
  return TableOf(GeneratedDraws(n, seed));
}

DrawTable CyclingHistory(int n) {
  const std::array<std::array<int, 7>, 3> cycle = {
      {{3, 9, 17, 25, 33, 41, 12}, {2, 8, 15, 22, 36, 43, 5}, {6, 11, 19, 28, 30, 39, 20}}};
  std::vector<DrawRecord> draws = GeneratedDraws(n, 3);
  for (DrawRecord& r : draws) {
    // The remainder picks the row, so draw 1 takes the second row, draw 2 the third and draw 3 the
    // first.
    const auto& numbers = cycle[static_cast<std::size_t>(r.number % 3)];
    std::copy(numbers.begin(), numbers.begin() + 6, r.main.begin());
    r.bonus = numbers[6];
  }
  return TableOf(draws);
}

std::string ShippedHistoryPath() {
  return std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";
}

const DrawTable& ShippedHistory() {
  // Parsed once, on the first call, and shared by later ones. A failed EXPECT does not stop the
  // run, so an unreadable file goes on as empty text.
  static const DrawTable table = [] {
    auto text = ReadFileBytes(ShippedHistoryPath());
    EXPECT_TRUE(text.has_value());
    HistoryCsvRows rows = ParseHistoryCsv(text ? *text : std::string(), "loto6-history.csv");
    EXPECT_TRUE(rows.ok) << rows.message;
    return TableOf(rows.records);
  }();
  return table;
}

}  // namespace tallyroll
