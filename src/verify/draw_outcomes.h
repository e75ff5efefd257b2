// What chance gives the tickets actually played at one draw: over all C(43, 6) x 37 equally
// likely outcomes (six main numbers, then the bonus from the 37 left), how many of the tickets
// win each grade. Tickets that coincide or share numbers win together, so the counts are those
// of the tickets as they are, not of independent ones.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "verify/ticket_grading.h"

namespace tallyroll {

inline constexpr std::int64_t kDrawOutcomes = 6096454LL * 37;

struct GradeTally {
  std::array<int, 6> tickets{};  // winning tickets by grade 1..5 (index 0 unused)
  std::int64_t outcomes = 0;     // how many of the kDrawOutcomes outcomes give these counts

  int winning() const { return tickets[1] + tickets[2] + tickets[3] + tickets[4] + tickets[5]; }
};

// Every tally that some outcome gives, each once, most frequent first; the outcomes add up to
// kDrawOutcomes. At most seven tickets; more are left out.
std::vector<GradeTally> DrawOutcomesOf(std::span<const TicketNumbers> tickets);

}  // namespace tallyroll
