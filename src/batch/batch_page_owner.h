// What the " 予 想 " page needs from the main dialog that owns it: what a batch run needs
// (session/batch_run.h), the mail settings, and the page's own two commands.
#pragma once

#include "mail/mail_settings.h"
#include "session/batch_run.h"

namespace tallyroll {

class BatchPageOwner : public BatchRunOwner {
 public:
  virtual MailSettings Mail() const = 0;

  // The sequence-hit analysis (数列分析) and the search for the target count.
  virtual void RunSequenceAnalysis() = 0;
  virtual void RunTargetCountSearch() = 0;
};

}  // namespace tallyroll
