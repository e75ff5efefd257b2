// The " 予 想 " page: with 実行 it turns the current selections into result tables (manual
// mode) or runs up to three analyses, picks the best number set of each report and tabulates
// it (automatic mode). Every table goes to list 1001 and into the mail body, and can be mailed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/batch_page_owner.h"
#include "mail/send_mail.h"
#include "platform/dialog.h"
#include "res/dlg_144_batch_page.h"
#include "session/batch_run.h"
#include "session/batch_sequence.h"

namespace tallyroll {

class BatchPage : public Dialog {
 public:
  BatchPage(Prompter& prompter, BatchPageOwner& owner);

  // Section "command" of the settings file into the page, and the page into it.
  void LoadSettings(const std::string& ini_path);
  void SaveSettings(const std::string& ini_path) const;

  // Handler of 実行.
  void RunBatch();
  // What the automatic mode runs, as the controls hold it now, and all the page's options.
  BatchPlan ReadPlan() const;
  BatchOptions ReadOptions() const;

  // One table each, appended to list 1001 and to the mail body; each may mail it. On return
  // `positions` is sorted ascending. target, target_used, best_units and best_win_count are
  // all -1 for a table of the user's own selection.
  void ComposeSequenceTable(int title_id, std::vector<int>& positions, int target, int target_used,
                            int best_units, int best_win_count);
  void ComposePredictionTable(int title_id, int columns);

  const std::vector<std::string>& mail_body() const { return run_.mail_body(); }
  const std::string& report_path() const { return run_.report_path(); }
  // Limits for the SMTP session (tests shorten them).
  void SetSmtpTimeouts(const SmtpTimeouts& timeouts) { timeouts_ = timeouts; }
  // Where the page's mails go (subject and body lines, the caution line last); by default to
  // the SMTP server of the owner's mail settings. The unattended cycle collects them into one
  // mail of its own. True when the mail was taken.
  using MailSender =
      std::function<bool(const std::string& subject, const std::vector<std::string>& body)>;
  void set_mail_sender(MailSender sender) { mail_sender_ = std::move(sender); }

 protected:
  bool OnInitDialog() override;

 private:
  void PrepareRun();
  bool SendResultMail(const std::string& subject, const std::vector<std::string>& body);
  void AddLine(const std::string& line);
  void RunBusy(void (BatchPageOwner::*command)());
  bool Checked(int id) const;

  BatchPageOwner& owner_;
  BatchRun run_;
  bool running_ = false;
  SmtpTimeouts timeouts_;
  MailSender mail_sender_;
};

}  // namespace tallyroll
