// A bought ticket: six numbers and the draws it was bought for.
#pragma once

#include <array>

namespace tallyroll {

struct Ticket {
  std::array<int, 6> numbers{};  // six distinct numbers 1..43, ascending
  int first_draw = 0;            // 0 for a ticket for the newest draw only
  int last_draw = 0;

  bool HasDraws() const { return first_draw > 0; }
  bool operator==(const Ticket&) const = default;
};

}  // namespace tallyroll
