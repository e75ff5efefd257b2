#include "verify/draw_outcomes.h"

#include <algorithm>
#include <cassert>

namespace tallyroll {
namespace {

// Numbers that lie in the same tickets are interchangeable: an outcome matters only through
// how many of its numbers fall into each such class. The classes are walked in order, each
// taking 0..6 of the main numbers, so an outcome is counted through the product of binomials.
struct NumberClass {
  unsigned tickets = 0;  // bit i: the numbers lie in ticket i
  int size = 0;
};

constexpr int kMaxTickets = 7;
constexpr int kTallyKeys = 1 << (3 * 5);  // 0..7 winning tickets per grade, five grades

// C(n, k) for n 0..43 and k 0..6.
constexpr auto kChoose = [] {
  std::array<std::array<std::int64_t, 7>, 44> table{};
  for (int n = 0; n <= 43; ++n) {
    table[n][0] = 1;
    for (int k = 1; k <= 6 && k <= n; ++k) table[n][k] = table[n][k - 1] * (n - k + 1) / k;
  }
  return table;
}();

class Enumeration {
 public:
  Enumeration(std::vector<NumberClass> classes, int ticket_count)
      : classes_(std::move(classes)), ticket_count_(ticket_count), taken_(classes_.size(), 0) {}

  std::vector<std::int64_t> Run() {
    weights_.assign(kTallyKeys, 0);
    Walk(0, 6, 1);
    return std::move(weights_);
  }

 private:
  void Walk(std::size_t c, int left, std::int64_t ways) {
    if (left == 0) {
      Leaf(c, ways);
      return;
    }
    if (c == classes_.size()) return;
    const NumberClass& here = classes_[c];
    const int most = std::min(left, here.size);
    for (int k = 0; k <= most; ++k) {
      taken_[c] = k;
      Walk(c + 1, left - k, ways * kChoose[here.size][k]);
      for (int i = 0; i < ticket_count_; ++i) hits_[i] += (here.tickets >> i & 1u) ? 1 : 0;
    }
    // Undo the hits added after each k.
    for (int i = 0; i < ticket_count_; ++i) hits_[i] -= (here.tickets >> i & 1u) ? most + 1 : 0;
    taken_[c] = 0;
  }

  // `ways` main-number sets with taken_[c] numbers from class c before `done` and none after
  // it; now the bonus.
  void Leaf(std::size_t done, std::int64_t ways) {
    unsigned five = 0;  // tickets with five main numbers: the bonus decides 2等 or 3等
    for (int i = 0; i < ticket_count_; ++i) {
      if (hits_[i] == 5) five |= 1u << i;
    }
    if (five == 0) {
      weights_[Key(0)] += ways * 37;
      return;
    }
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      const int free = classes_[c].size - (c < done ? taken_[c] : 0);
      if (free > 0) weights_[Key(classes_[c].tickets & five)] += ways * free;
    }
  }

  int Key(unsigned bonus_tickets) const {
    int key = 0;
    for (int i = 0; i < ticket_count_; ++i) {
      int grade = 0;
      if (hits_[i] == 6) grade = 1;
      if (hits_[i] == 5) grade = (bonus_tickets >> i & 1u) ? 2 : 3;
      if (hits_[i] == 4) grade = 4;
      if (hits_[i] == 3) grade = 5;
      if (grade > 0) key += 1 << (3 * (grade - 1));
    }
    return key;
  }

  std::vector<NumberClass> classes_;
  int ticket_count_;
  std::vector<int> taken_;
  std::array<int, kMaxTickets> hits_{};  // main numbers in each ticket so far
  std::vector<std::int64_t> weights_;
};

}  // namespace

std::vector<GradeTally> DrawOutcomesOf(std::span<const TicketNumbers> tickets) {
  assert(tickets.size() <= kMaxTickets);
  const int count = static_cast<int>(std::min<std::size_t>(tickets.size(), kMaxTickets));
  std::array<unsigned, 44> membership{};
  for (int i = 0; i < count; ++i) {
    for (int number : tickets[i]) {
      if (number >= 1 && number <= 43) membership[number] |= 1u << i;
    }
  }
  std::array<int, 1 << kMaxTickets> sizes{};
  for (int number = 1; number <= 43; ++number) ++sizes[membership[number]];
  std::vector<NumberClass> classes;
  for (unsigned s = 0; s < sizes.size(); ++s) {
    if (sizes[s] > 0) classes.push_back({s, sizes[s]});
  }
  // Large classes first: the walk then finishes its six numbers early more often.
  std::sort(classes.begin(), classes.end(),
            [](const NumberClass& a, const NumberClass& b) { return a.size > b.size; });
  const std::vector<std::int64_t> weights = Enumeration(std::move(classes), count).Run();

  std::vector<GradeTally> tallies;
  for (int key = 0; key < kTallyKeys; ++key) {
    if (weights[key] == 0) continue;
    GradeTally tally;
    for (int g = 1; g <= 5; ++g) tally.tickets[g] = key >> (3 * (g - 1)) & 7;
    tally.outcomes = weights[key];
    tallies.push_back(tally);
  }
  // Stable, so that equal counts keep the order of their keys and the same tickets always give
  // the same list.
  std::stable_sort(tallies.begin(), tallies.end(), [](const GradeTally& a, const GradeTally& b) {
    return a.outcomes > b.outcomes;
  });
  return tallies;
}

}  // namespace tallyroll
