#include "stats/combination_counter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace tallyroll {
namespace {

constexpr int kSide = 44;

bool InRange(int v) {
  return v >= 0 && v < kSide;
}

// The byte-wise radix sort of SortByKey, for keys whose differing bits leave no room for the
// entry's index beside them.
void SortByKeyBytes(std::vector<CombinationEntry>& entries) {
  std::vector<CombinationEntry> buffer(entries.size());
  CombinationEntry* from = entries.data();
  CombinationEntry* to = buffer.data();
  const std::size_t n = entries.size();
  for (int shift = 0; shift < 64; shift += 8) {
    std::array<std::size_t, 256> start{};
    for (std::size_t i = 0; i < n; ++i) ++start[(from[i].key >> shift) & 0xFF];
    if (start[(from[0].key >> shift) & 0xFF] == n) continue;
    std::size_t sum = 0;
    for (std::size_t& s : start) {
      const std::size_t count = s;
      s = sum;
      sum += count;
    }
    for (std::size_t i = 0; i < n; ++i) to[start[(from[i].key >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != entries.data()) std::copy(from, from + n, entries.data());
}

// Orders the entries by key: a radix sort in place of a comparison sort that dominated the
// merges of long lists. Only the key bits that differ between entries decide the order (the
// arity, the unused low bytes and the high bits of small values are alike in all), so those
// bits are packed together with the entry's index into one word and sorted twelve bits a pass.
// Entries with equal keys may come in another order than a comparison sort leaves them; the
// merge that follows makes such runs alike whatever their order.
void SortByKey(std::vector<CombinationEntry>& entries) {
  const std::size_t n = entries.size();
  if (n < 512) {
    std::sort(entries.begin(), entries.end(),
              [](const CombinationEntry& a, const CombinationEntry& b) { return a.key < b.key; });
    return;
  }
  std::uint64_t any = 0, all = ~std::uint64_t{0};
  for (const CombinationEntry& e : entries) {
    any |= e.key;
    all &= e.key;
  }
  const std::uint64_t differing = any & ~all;
  if (differing == 0) return;
  const int index_bits = std::bit_width(n - 1);
  const int key_bits = std::popcount(differing);
  if (key_bits + index_bits > 64) {
    SortByKeyBytes(entries);
    return;
  }
  // The differing bits as runs of neighbouring bits, each moved down next to the one below.
  struct Run {
    int from;
    std::uint64_t mask;
    int to;
  };
  std::vector<Run> runs;
  int packed_bits = 0;
  for (std::uint64_t rest = differing; rest != 0;) {
    const int low = std::countr_zero(rest);
    const int width = std::countr_one(rest >> low);
    const std::uint64_t mask = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    runs.push_back({low, mask, packed_bits});
    packed_bits += width;
    rest &= ~(mask << low);
  }
  std::vector<std::uint64_t> items(n), buffer(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t packed = 0;
    for (const Run& r : runs) packed |= ((entries[i].key >> r.from) & r.mask) << r.to;
    items[i] = packed << index_bits | i;
  }
  const int passes = (key_bits + 11) / 12;
  const int digit_bits = (key_bits + passes - 1) / passes;
  const std::uint64_t digit_mask = (std::uint64_t{1} << digit_bits) - 1;
  std::vector<std::uint32_t> start(std::size_t{1} << digit_bits);
  std::uint64_t* from = items.data();
  std::uint64_t* to = buffer.data();
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = index_bits + pass * digit_bits;
    std::fill(start.begin(), start.end(), 0);
    for (std::size_t i = 0; i < n; ++i) ++start[(from[i] >> shift) & digit_mask];
    std::uint32_t sum = 0;
    for (std::uint32_t& s : start) {
      const std::uint32_t count = s;
      s = sum;
      sum += count;
    }
    for (std::size_t i = 0; i < n; ++i) to[start[(from[i] >> shift) & digit_mask]++] = from[i];
    std::swap(from, to);
  }
  const std::uint64_t index_mask = (std::uint64_t{1} << index_bits) - 1;
  // Gathered apart and copied back: the entries keep their reserved room.
  std::vector<CombinationEntry> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = entries[from[i] & index_mask];
  std::copy(sorted.begin(), sorted.end(), entries.begin());
}

int TableSize(int arity) {
  int size = 1;
  for (int i = 0; i < arity; ++i) size *= kSide;
  return size;
}

}  // namespace

std::uint64_t CombinationEntry::MakeKey(int arity, const int* values) {
  std::uint64_t key = static_cast<std::uint64_t>(arity & 0xFF) << 56;
  for (int i = 0; i < arity; ++i) {
    key |= static_cast<std::uint64_t>(values[i] & 0xFF) << (48 - 8 * i);
  }
  return key;
}

CombinationCounter::CombinationCounter(int arity, int draw_capacity)
    : arity_(arity),
      subset_count_(SubsetCount(arity)),
      draw_capacity_(draw_capacity),
      subsets_(&PositionSubsets(arity)) {}

std::int16_t CombinationCounter::LookUp(std::span<const int> v) const {
  switch (v.size()) {
    case 1:
      return LookUp1(v[0]);
    case 2:
      return LookUp2(v[0], v[1]);
    case 3:
      return LookUp3(v[0], v[1], v[2]);
    case 4:
      return LookUp4(v[0], v[1], v[2], v[3]);
    case 5:
      return LookUp5(v[0], v[1], v[2], v[3], v[4]);
    case 6:
      return LookUp6(v[0], v[1], v[2], v[3], v[4], v[5]);
    case 7:
      return LookUp7(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    default:
      return -1;
  }
}

DirectCounter::DirectCounter(int arity, int draw_capacity)
    : CombinationCounter(arity, draw_capacity), counts_(TableSize(arity), 0) {}

int DirectCounter::Cell1(int a) {
  return InRange(a) ? a : -1;
}

int DirectCounter::Cell2(int a, int b) {
  return InRange(a) && InRange(b) ? a * kSide + b : -1;
}

int DirectCounter::Cell3(int a, int b, int c) {
  return InRange(a) && InRange(b) && InRange(c) ? (a * kSide + b) * kSide + c : -1;
}

void DirectCounter::AddGroup(const ValueRow& row) {
  for (const PositionSubset& s : subsets()) {
    int cell = -1;
    switch (arity()) {
      case 1:
        cell = Cell1(row[s.positions[0]]);
        break;
      case 2:
        cell = Cell2(row[s.positions[0]], row[s.positions[1]]);
        break;
      default:
        cell = Cell3(row[s.positions[0]], row[s.positions[1]], row[s.positions[2]]);
        break;
    }
    if (cell < 0) continue;
    // Counts are 16 bits wide; they wrap like the stored type does.
    std::int16_t& count = counts_[cell];
    count = static_cast<std::int16_t>(count + 1);
    if (count > maximum_) maximum_ = count;
  }
}

void DirectCounter::Reset() {
  std::fill(counts_.begin(), counts_.end(), 0);
  maximum_ = -1;
}

ListCounter::ListCounter(int arity, int draw_capacity) : CombinationCounter(arity, draw_capacity) {
  // Seven groups per draw at most (the hit-rank records); reserving does not touch the memory.
  entries_.reserve(static_cast<std::size_t>(7) * subset_count() *
                   static_cast<std::size_t>(std::max(draw_capacity, 0)));
}

void ListCounter::AddGroup(const ValueRow& row) {
  int values[7];
  for (const PositionSubset& s : subsets()) {
    for (int i = 0; i < arity(); ++i) values[i] = row[s.positions[i]];
    entries_.push_back({CombinationEntry::MakeKey(arity(), values), 1});
  }
  sorted_ = false;
}

void ListCounter::Reset() {
  entries_.clear();  // keeps the reserved room
  sorted_ = false;
  maximum_ = -1;
}

void ListCounter::Merge(const std::function<void()>& tick) {
  maximum_ = -1;
  SortByKey(entries_);
  std::uint64_t previous = 0;  // no entry has arity 0, so the first entry starts a run
  std::int16_t* run = nullptr;
  for (CombinationEntry& e : entries_) {
    if (tick) tick();
    if (run && e.key == previous) {
      *run = static_cast<std::int16_t>(*run + e.count);
      e.count = 0;
      if (*run > maximum_) maximum_ = *run;
    } else {
      previous = e.key;
      run = &e.count;
    }
  }
  sorted_ = true;
}

std::int16_t ListCounter::Total(const int* values) const {
  const std::uint64_t key = CombinationEntry::MakeKey(arity(), values);
  int total = 0;
  if (sorted_) {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const CombinationEntry& e, std::uint64_t k) { return e.key < k; });
    for (; it != entries_.end() && it->key == key; ++it) total += it->count;
  } else {
    for (const CombinationEntry& e : entries_) {
      if (e.key == key) total += e.count;
    }
  }
  return static_cast<std::int16_t>(total);
}

std::int16_t ListCounter4::LookUp4(int a, int b, int c, int d) const {
  const int v[] = {a, b, c, d};
  return Total(v);
}

std::int16_t ListCounter5::LookUp5(int a, int b, int c, int d, int e) const {
  const int v[] = {a, b, c, d, e};
  return Total(v);
}

std::int16_t ListCounter6::LookUp6(int a, int b, int c, int d, int e, int f) const {
  const int v[] = {a, b, c, d, e, f};
  return Total(v);
}

std::int16_t ListCounter7::LookUp7(int a, int b, int c, int d, int e, int f, int g) const {
  const int v[] = {a, b, c, d, e, f, g};
  return Total(v);
}

}  // namespace tallyroll
