// The unattended cycle: bring the history up to date, and when new draws arrived, check the
// bought tickets against them, run the prediction batch and mail both, logging every step.
// The steps themselves are the program's own commands; the cycle only orders them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tallyroll {

class CycleLog;
class DrawTable;

struct CycleFetch {
  bool ok = false;
  int draws_before = 0;  // stored draws before the fetch
  int draws_after = 0;   // and after it
  std::string message;
};

struct CyclePrediction {
  bool ok = false;
  std::vector<std::string> tables;  // the table lines as the batch page mails them
  std::string message;
};

struct CycleMail {
  bool ok = false;
  std::string message;
};

class CycleSteps {
 public:
  virtual ~CycleSteps() = default;
  virtual CycleFetch Fetch() = 0;
  // The history as it stands after the fetch.
  virtual const DrawTable& Draws() = 0;
  virtual CyclePrediction Predict() = 0;
  virtual CycleMail Mail(const std::string& subject, const std::vector<std::string>& body) = 0;
};

struct CycleOptions {
  bool always = false;       // predict and mail even when nothing new arrived or the fetch failed
  std::string tickets_path;  // tickets.csv; a missing file means no tickets
};

// The lines the mail starts with: each ticket against the new draws first..last it was bought
// for (a ticket without draws: the newest), then the total; empty without tickets.
std::vector<std::string> TicketLinesForDraws(const std::string& tickets_path,
                                             const DrawTable& draws, int first, int last,
                                             std::string& problem);

// Runs the cycle; every failure goes to the log and to `err`. Returns 0 when every step it
// tried worked, 1 otherwise.
int RunCycle(CycleSteps& steps, const CycleOptions& options, CycleLog& log, std::ostream& err);

}  // namespace tallyroll
