// The walk-forward verification: before each of the K newest draws, choose the selection with
// the draws before it only, read the seven tickets off the window that ends just before it,
// grade them against the draw, and set the result beside what random tickets win.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/oledate.h"
#include "verify/ticket_grading.h"
#include "verify/verify_params.h"

namespace tallyroll {

class DrawTable;

struct VerifyStep {
  int draw = 0;  // the test draw t
  OleDateTime date{0.0};
  PositionMask selection = 0;  // S_t
  std::array<TicketNumbers, kTicketsPerDraw> tickets{};
  std::array<int, kTicketsPerDraw> grades{};  // 0 for no win
  double prize = 0.0;                         // won at t
  double chance_prize = 0.0;                  // what seven random tickets win at t on average
  // Up to and including t: prize won minus cost, the chance expectation minus cost, and the
  // 5% and 95% points of chance minus cost.
  double net = 0.0;
  double chance_net = 0.0;
  double band_low = 0.0;
  double band_high = 0.0;
};

struct VerifyTotals {
  int draws = 0;
  int tickets = 0;
  std::array<int, 6> wins{};  // grades 1..5
  double prize = 0.0;
  long long cost = 0;
  std::array<double, 6> chance_wins{};
  double chance_prize = 0.0;
  double p_value = 1.0;  // P(at least as many winning tickets) under chance
};

struct VerifyResult {
  VerifyParams params;
  std::vector<VerifyStep> steps;  // the test draws done, oldest first
  bool completed = false;         // false when stopped before the last test draw
  VerifyTotals totals;            // over `steps`
};

// Called after each test draw with the draws done and the draws wanted; false stops the run,
// which keeps the draws done.
using VerifyProgress = std::function<bool(int done, int total)>;

// The parameters must have passed CheckVerifyParams. `stop` (when given) is also polled inside
// the best-selection search, so that a stop does not wait for a whole search; the test draw it
// cut short is left out.
VerifyResult RunVerification(const DrawTable& table, const VerifyParams& params,
                             const VerifyProgress& progress = {},
                             const std::function<bool()>& stop = {});

// The selection S_t for test draw t: chosen on `before`, the history of draws 1..t - 1;
// nothing when `stop` cut the choice short.
std::optional<PositionMask> ChooseSelection(const DrawTable& before, const VerifyParams& params,
                                            const std::function<bool()>& stop = {});

VerifyTotals TotalsOf(const std::vector<VerifyStep>& steps);

}  // namespace tallyroll
