// The walk-forward verification: before each of the K newest draws, choose the selection with
// the draws before it only, read the seven tickets off the window that ends just before it,
// grade them against the draw, and set the result beside what chance gives those very tickets.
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
  // Grades 1..5 whose prize draw t stored; a grade nobody won has none, and its wins and its
  // chance are left out of every prize figure.
  std::array<bool, 6> prize_known{};
  double prize = 0.0;         // won at t, known prizes only
  double chance_prize = 0.0;  // what chance gives these tickets at t on average
  // The chance that 0..7 of the tickets win at t, over all outcomes of the draw.
  std::array<double, kTicketsPerDraw + 1> win_chance{};
  // Up to and including t: prize won minus cost, the chance expectation minus cost, and the
  // pointwise band of chance minus cost: at most 5% of luck's paths end below band_low at t and
  // at most 5% above band_high; band_below and band_above are the fractions that do.
  double net = 0.0;
  double chance_net = 0.0;
  double band_low = 0.0;
  double band_high = 0.0;
  double band_below = 0.0;
  double band_above = 0.0;
};

struct VerifyTotals {
  int draws = 0;
  int tickets = 0;
  std::array<int, 6> wins{};           // grades 1..5
  std::array<int, 6> unknown_wins{};   // of those, wins of a grade without a stored prize
  std::array<int, 6> unknown_draws{};  // test draws without a stored prize of the grade
  double prize = 0.0;
  long long cost = 0;
  std::array<double, 6> chance_wins{};
  double chance_prize = 0.0;
  // The exact chance of at least as many winning tickets, for the tickets played.
  double p_value = 1.0;
  // The chance that a path of pure luck ends with at least this prize, from the paths: hits of
  // paths, the estimate and the half-width of its 95% interval.
  int prize_hits = 0;
  int paths = 0;
  double prize_p_value = 1.0;
  double prize_p_margin = 0.0;
};

struct VerifyResult {
  VerifyParams params;
  int history_draws = 0;          // N, the draws of the history verified on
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

// Everything of the totals but the prize's p-value, which needs the paths of the run.
VerifyTotals TotalsOf(const std::vector<VerifyStep>& steps);

// The exact chance of at least `k` winning tickets over the steps, each draw's counts convolved.
double WinningTicketsAtLeast(const std::vector<VerifyStep>& steps, int k);

}  // namespace tallyroll
