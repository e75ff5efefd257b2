// Counts of every combination of 1..7 values among groups of seven. Arities 1..3 live in
// directly indexed tables of 16-bit counts; arities 4..7 in a flat list of fixed-size entries
// that is appended to while filling and sorted and merged once afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "stats/position_subsets.h"
#include "stats/value_row.h"

namespace tallyroll {

// One list entry: the arity and up to seven values packed so that comparing keys as numbers
// compares the values as unsigned bytes, first value first.
struct CombinationEntry {
  std::uint64_t key = 0;  // byte 7 (most significant) = arity, then the values in order
  std::int16_t count = 0;

  static std::uint64_t MakeKey(int arity, const int* values);
  int arity() const { return static_cast<int>(key >> 56); }
  // Value i (1..arity).
  int value(int i) const { return static_cast<int>((key >> (56 - 8 * i)) & 0xFF); }
};

class CombinationCounter {
 public:
  CombinationCounter(int arity, int draw_capacity);
  virtual ~CombinationCounter() = default;
  CombinationCounter(const CombinationCounter&) = delete;
  CombinationCounter& operator=(const CombinationCounter&) = delete;

  int arity() const { return arity_; }
  int subset_count() const { return subset_count_; }
  int draw_capacity() const { return draw_capacity_; }
  bool direct() const { return arity_ >= 1 && arity_ <= 3; }
  // The highest count reached (direct kinds) or the largest total of a repeated combination
  // after a merge (list kinds); -1 when there is none.
  int maximum_count() const { return maximum_; }

  // Adds one group: every subset of the arity's position list picks a combination.
  virtual void AddGroup(const ValueRow& row) = 0;
  // Back to the state after construction: all counts 0, no entries, maximum -1.
  virtual void Reset() = 0;

  // Lookups return the count of the combination, or -1 when this counter holds another arity.
  virtual std::int16_t LookUp1(int a) const { return -1; }
  virtual std::int16_t LookUp2(int a, int b) const { return -1; }
  virtual std::int16_t LookUp3(int a, int b, int c) const { return -1; }
  virtual std::int16_t LookUp4(int a, int b, int c, int d) const { return -1; }
  virtual std::int16_t LookUp5(int a, int b, int c, int d, int e) const { return -1; }
  virtual std::int16_t LookUp6(int a, int b, int c, int d, int e, int f) const { return -1; }
  virtual std::int16_t LookUp7(int a, int b, int c, int d, int e, int f, int g) const { return -1; }
  // Dispatches to the lookup of values.size() numbers (1..7); -1 for other sizes.
  std::int16_t LookUp(std::span<const int> values) const;

 protected:
  const std::vector<PositionSubset>& subsets() const { return *subsets_; }
  int maximum_ = -1;

 private:
  int arity_;
  int subset_count_;
  int draw_capacity_;
  const std::vector<PositionSubset>* subsets_;
};

// Arities 1..3: a table of 44^k counts indexed by the values in position order.
class DirectCounter : public CombinationCounter {
 public:
  DirectCounter(int arity, int draw_capacity);
  void AddGroup(const ValueRow& row) override;
  void Reset() override;

 protected:
  // Index of the cell, or -1 when a value lies outside 0..43.
  static int Cell1(int a);
  static int Cell2(int a, int b);
  static int Cell3(int a, int b, int c);
  std::int16_t At(int cell) const { return cell < 0 ? 0 : counts_[cell]; }

 private:
  std::vector<std::int16_t> counts_;
};

class DirectCounter1 final : public DirectCounter {
 public:
  explicit DirectCounter1(int draw_capacity) : DirectCounter(1, draw_capacity) {}
  std::int16_t LookUp1(int a) const override { return At(Cell1(a)); }
};

class DirectCounter2 final : public DirectCounter {
 public:
  explicit DirectCounter2(int draw_capacity) : DirectCounter(2, draw_capacity) {}
  std::int16_t LookUp2(int a, int b) const override { return At(Cell2(a, b)); }
};

class DirectCounter3 final : public DirectCounter {
 public:
  explicit DirectCounter3(int draw_capacity) : DirectCounter(3, draw_capacity) {}
  std::int16_t LookUp3(int a, int b, int c) const override { return At(Cell3(a, b, c)); }
};

// Arities 4..7: entries appended per subset, room for 7 x C(7,k) x N reserved up front.
class ListCounter : public CombinationCounter {
 public:
  ListCounter(int arity, int draw_capacity);
  void AddGroup(const ValueRow& row) override;
  void Reset() override;
  // Sorts the entries and folds each run of equal keys into its first entry (the others keep
  // count 0). `tick` (when given) runs once per entry of the walk, so that a window can let a
  // pending message through.
  void Merge(const std::function<void()>& tick = {});

  int used_entries() const { return static_cast<int>(entries_.size()); }
  const std::vector<CombinationEntry>& entries() const { return entries_; }
  bool sorted() const { return sorted_; }

 protected:
  // Total count of the combination: the sum over the entries holding its key.
  std::int16_t Total(const int* values) const;

 private:
  std::vector<CombinationEntry> entries_;
  bool sorted_ = false;
};

class ListCounter4 final : public ListCounter {
 public:
  explicit ListCounter4(int draw_capacity) : ListCounter(4, draw_capacity) {}
  std::int16_t LookUp4(int a, int b, int c, int d) const override;
};

class ListCounter5 final : public ListCounter {
 public:
  explicit ListCounter5(int draw_capacity) : ListCounter(5, draw_capacity) {}
  std::int16_t LookUp5(int a, int b, int c, int d, int e) const override;
};

class ListCounter6 final : public ListCounter {
 public:
  explicit ListCounter6(int draw_capacity) : ListCounter(6, draw_capacity) {}
  std::int16_t LookUp6(int a, int b, int c, int d, int e, int f) const override;
};

class ListCounter7 final : public ListCounter {
 public:
  explicit ListCounter7(int draw_capacity) : ListCounter(7, draw_capacity) {}
  std::int16_t LookUp7(int a, int b, int c, int d, int e, int f, int g) const override;
};

}  // namespace tallyroll
