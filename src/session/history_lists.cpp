/*
 * Turns the combination counts of a CounterTable into ranked listing lines and the draws of a
 * DrawTable into list rows. Singles, pairs and triples are listed completely, including those that
 * never occurred, whereas combinations of four to six numbers are listed only near their highest
 * count. CountHistory feeds the draws into a CounterTable, sorted ascending, which matches the
 * ascending order in which the listings look combinations up.
 */
#include "session/history_lists.h"

#include <algorithm>
#include <array>

#include "platform/text.h"
#include "stats/counter_table.h"
#include "store/draw_table.h"

namespace tallyroll {
namespace {

// A missing counter reads as 0, so the listing keeps all its lines. The span points into the
// caller's temporary list and is valid only during the call.
int Count(const CombinationCounter* c, std::initializer_list<int> values) {
  if (!c) return 0;
  return c->LookUp(std::span<const int>(values.begin(), values.size()));
}

// Only the first k numbers are filled for a combination of k; the rest stay 0.
struct Combination {
  int count;
  std::array<int, 6> numbers;
};

// "|%5d|%3d回|": the rank and count that begin every listing line (the lines are many, so they
// are written without printf).
std::string RankAndCount(int rank, int count) {
  std::string line;
  // Enough for the longest line in normal widths: 14 bytes of rank and count plus 24 for six
  // narrow numbers, or 15 for three spaced ones.
  line.reserve(48);
  line += '|';
  AppendPadded(line, rank, 5);
  line += '|';
  AppendPadded(line, count, 3);
  line += "回|";
  return line;
}

// Then " %2d |" per number (the singles, pairs and triples) or " %2d|" (the larger ones).
void AppendNumber(std::string& line, int number, bool spaced) {
  line += ' ';
  AppendPadded(line, number, 2);
  line += spaced ? " |" : "|";
}

}  // namespace

std::vector<std::string> LargerCombinationLines(const CounterTable& table, int highest_arity) {
  std::vector<std::string> lines;
  // Capped at 6 because Combination has room for six numbers.
  for (int k = 4; k <= std::min(highest_arity, 6); ++k) {
    const ListCounter* counter = table.list_counter(k);
    if (!counter) continue;
    const int m = counter->maximum_count();
    // Without a maximum the size gets no heading either.
    if (m == -1) continue;
    lines.push_back(Format("%d個組み|最大値(%d)", k, m));
    std::vector<Combination> found;
    for (const CombinationEntry& e : counter->entries()) {
      const int c = e.count;
      // Keeps the highest count and the one below it, but nothing that occurred just once: a
      // maximum of 5 keeps 5 and 4, a maximum of 2 keeps only 2, and a maximum of 1 leaves the
      // heading alone.
      if (c == 0 || c < m - 1 || c <= 1) continue;
      Combination comb{c, {}};
      // The entry's values are read from 1 to k, the array is filled from 0.
      for (int i = 0; i < k; ++i) comb.numbers[i] = e.value(i + 1);
      found.push_back(comb);
    }
    // std::sort does not keep the order of equal elements, so ties are settled here by the numbers
    // themselves, lowest first.
    std::sort(found.begin(), found.end(), [k](const Combination& a, const Combination& b) {
      if (a.count != b.count) return a.count > b.count;
      return std::lexicographical_compare(a.numbers.begin(), a.numbers.begin() + k,
                                          b.numbers.begin(), b.numbers.begin() + k);
    });
    // Starts over for each size and does not share ranks: counts 5, 5, 4 are ranked 1, 2, 3.
    int rank = 0;
    for (const Combination& c : found) {
      std::string line = RankAndCount(++rank, c.count);
      for (int i = 0; i < k; ++i) AppendNumber(line, c.numbers[i], false);
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

ListingLines ListingsOf(const CounterTable& table, int highest_arity,
                        const std::function<void()>& tick) {
  ListingLines out;
  // Singles.
  {
    struct Single {
      int count, n;
    };
    std::vector<Single> records;
    for (int n = 1; n <= 43; ++n) records.push_back({Count(table.counter(1), {n}), n});
    // The records start in ascending order of number and the sort is stable, so equal counts stay
    // in that order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Single& a, const Single& b) { return a.count > b.count; });
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
      std::string line = RankAndCount(static_cast<int>(r + 1), records[r].count);
      AppendNumber(line, records[r].n, true);
      lines.push_back(std::move(line));
    }
    out.singles = std::move(lines);
  }
  // Pairs, generated in ascending order so that a stable sort by count keeps the tie order.
  {
    struct Pair {
      int count, a, b;
    };
    const CombinationCounter* counter = table.counter(2);
    std::vector<Pair> records;
    // 43 * 42 / 2 pairs.
    records.reserve(903);
    for (int a = 1; a <= 43; ++a) {
      for (int b = a + 1; b <= 43; ++b) {
        records.push_back({counter ? counter->LookUp2(a, b) : 0, a, b});
        // Called once per pair here and once per triple below, 13244 times in all, so it has to be
        // cheap. Sorting and formatting run without it.
        if (tick) tick();
      }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const Pair& x, const Pair& y) { return x.count > y.count; });
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
      const Pair& p = records[r];
      std::string line = RankAndCount(static_cast<int>(r + 1), p.count);
      AppendNumber(line, p.a, true);
      AppendNumber(line, p.b, true);
      lines.push_back(std::move(line));
    }
    out.pairs = std::move(lines);
  }
  // Triples.
  {
    struct Triple {
      int count, a, b, c;
    };
    const CombinationCounter* counter = table.counter(3);
    std::vector<Triple> records;
    // 43 * 42 * 41 / 6 triples.
    records.reserve(12341);
    for (int a = 1; a <= 43; ++a) {
      for (int b = a + 1; b <= 43; ++b) {
        for (int c = b + 1; c <= 43; ++c) {
          records.push_back({counter ? counter->LookUp3(a, b, c) : 0, a, b, c});
          if (tick) tick();
        }
      }
    }
    // Stable for the same reason as with the pairs: the loops produced the triples in ascending
    // order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Triple& x, const Triple& y) { return x.count > y.count; });
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
      const Triple& t = records[r];
      std::string line = RankAndCount(static_cast<int>(r + 1), t.count);
      AppendNumber(line, t.a, true);
      AppendNumber(line, t.b, true);
      AppendNumber(line, t.c, true);
      lines.push_back(std::move(line));
    }
    out.triples = std::move(lines);
  }
  // `highest_arity` limits only this part; at 3 or below it stays empty while the other listings
  // are complete.
  out.others = LargerCombinationLines(table, highest_arity);
  return out;
}

std::vector<std::string> DrawListRows(const DrawTable& table) {
  const int n = table.draw_count();
  std::vector<std::string> rows;
  // One row more than there are draws, for the closing row.
  rows.reserve(static_cast<std::size_t>(n) + 1);
  // "%4d_(%2d,%2d,%2d,%2d,%2d,%2d,%2d)", written without printf (a line a draw).
  auto line_of = [](int draw, const ValueRow& v) {
    std::string line;
    line.reserve(32);
    AppendPadded(line, draw, 4);
    line += "_(";
    for (int i = 1; i <= 7; ++i) {
      AppendPadded(line, v[i], 2);
      line += i < 7 ? ',' : ')';
    }
    return line;
  };
  for (int j = 1; j <= n; ++j) {
    ValueRow v{};
    // Column 1 of the table is the draw's label, and its seven numbers are in columns 3 to 9. They
    // go to elements 1 to 7, leaving element 0 at zero.
    for (int i = 1; i <= 7; ++i) v[i] = table.Number(j, i + 2);
    rows.push_back(line_of(table.Number(j, 1), v));
  }
  // The closing row stands for the draw after the last, with zeros as numbers. Its label is the
  // draw count plus 1, not the last label plus 1; an empty table yields just this row, labelled 1.
  rows.push_back(line_of(n + 1, ValueRow{}));
  return rows;
}

void CountHistory(const DrawTable& table, CounterTable& counters,
                  const std::function<void()>& tick) {
  const int n = table.draw_count();
  for (int j = 1; j <= n; ++j) {
    // Once per draw, before the draw is read.
    if (tick) tick();
    ValueRow v{};
    for (int i = 1; i <= 7; ++i) v[i] = table.Number(j, i + 2);
    // Sorts the whole row including the unused element 0, whose zero stays in front as long as no
    // number is negative, so elements 1 to 7 end up ascending.
    std::sort(v.begin(), v.end());
    // Nothing here resets `counters` beforehand; what they hold at the start is up to the caller.
    counters.AddGroup(v, 1, 6);
  }
}

}  // namespace tallyroll
