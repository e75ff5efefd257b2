/*
 * Orders one unattended run: fetch, ticket check, prediction, mail. RunCycle calls the steps
 * through CycleSteps and logs their outcomes, and the mail body grows along the way from ticket
 * lines to prediction tables to the closing caution. A failure makes the end code 1 but does not
 * stop the later steps; only the lack of new draws does, unless the always option is set.
 */
#include "cycle/cycle.h"

#include <ostream>

#include "cycle/cycle_log.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "res/templates.h"
#include "store/draw_table.h"
#include "tickets/ticket_check.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

// Caution line every prediction mail ends with.
constexpr int kCautionString = 102;

}  // namespace

std::vector<std::string> TicketLinesForDraws(const std::string& tickets_path,
                                             const DrawTable& draws, int first, int last,
                                             std::string& problem) {
  std::vector<std::string> lines;
  // A missing file is no error: both the lines and the problem text stay empty.
  if (tickets_path.empty() || !FileExists(tickets_path)) return lines;
  TicketFileResult read = ReadTicketFile(tickets_path);
  if (!read.ok) {
    problem = read.message;
    return lines;
  }
  // The good lines are checked all the same; the bad ones are reported, on one log line.
  for (const TicketFileLine& line : read.lines) {
    if (line.ticket) continue;
    problem += (problem.empty() ? std::string(kTicketFileName) + " " : std::string("; ")) +
               Format("%d 行目: ", line.number) + line.reason;
  }
  TicketCheck all;
  for (int draw = first; draw <= last; ++draw) {
    std::vector<Ticket> bought;
    for (const Ticket& t : read.tickets) {
      // For draws 103 to 105, a ticket bought for 100 to 104 is checked against 103 and 104, and
      // one without draws against 105 only.
      const bool for_draw =
          t.HasDraws() ? draw >= t.first_draw && draw <= t.last_draw : draw == last;
      if (for_draw) bought.push_back(Ticket{t.numbers, 0, 0});
    }
    const TicketCheck check = CheckTickets(bought, draws, draw);
    all.results.insert(all.results.end(), check.results.begin(), check.results.end());
    all.graded += check.graded;
    all.wins += check.wins;
    all.unknown_prizes += check.unknown_prizes;
    all.total += check.total;
  }
  if (all.results.empty()) return lines;
  lines.push_back("購入番号の当選確認");
  for (const TicketResult& r : all.results) lines.push_back(ResultLine(r));
  lines.push_back(TotalLine(all));
  lines.push_back("");
  return lines;
}

int RunCycle(CycleSteps& steps, const CycleOptions& options, CycleLog& log, std::ostream& err) {
  bool all_ok = true;
  auto record = [&](const char* step, bool ok, const std::string& outcome) {
    // A log that cannot be written also makes the end code 1, even if the step itself worked.
    if (!log.Write(step, ok, outcome)) {
      err << "tallyroll-cli cycle: cannot write " << log.path() << "\n";
      all_ok = false;
    }
    if (!ok) {
      err << step << ": " << outcome << "\n";
      all_ok = false;
    }
  };

  const CycleFetch fetch = steps.Fetch();
  record("fetch", fetch.ok, fetch.message);
  const bool new_draws = fetch.ok && fetch.draws_after > fetch.draws_before;
  // After a failed fetch the run ends here with 1 and no predict entry; a fetch that worked but
  // brought nothing logs why no prediction follows.
  if (!options.always && !new_draws) {
    if (fetch.ok) record("predict", true, "新しい抽選データがないため予想しません");
    return all_ok ? 0 : 1;
  }

  const DrawTable& draws = steps.Draws();
  const int newest = draws.draw_count();
  // With 1000 draws before and 1002 after, tickets are checked from 1001 to 1002. Without new
  // draws only the newest one is checked again.
  const int first = new_draws ? fetch.draws_before + 1 : newest;
  std::string problem;
  std::vector<std::string> body =
      TicketLinesForDraws(options.tickets_path, draws, first, newest, problem);
  if (!problem.empty()) {
    record("check", false, problem);
  } else if (!body.empty()) {
    // A body that is not empty ends with the total line and a blank line, so the second to last
    // entry is the total.
    record("check", true, body[body.size() - 2]);
  }

  const CyclePrediction prediction = steps.Predict();
  record("predict", prediction.ok, prediction.message);
  // Tables are added and the mail is sent even if the prediction failed, so the ticket results
  // still go out.
  body.insert(body.end(), prediction.tables.begin(), prediction.tables.end());
  body.push_back(LoadResourceString(kCautionString));

  const std::string subject = Format("第%d回Loto6予想", newest + 1);
  const CycleMail mail = steps.Mail(subject, body);
  record("mail", mail.ok, mail.ok ? subject + " " + mail.message : mail.message);
  return all_ok ? 0 : 1;
}

}  // namespace tallyroll
