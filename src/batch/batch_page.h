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

namespace tallyroll {

namespace batch_ids {
inline constexpr int kRunButton = 1000;           // 実行
inline constexpr int kResultList = 1001;          // progress and table lines
inline constexpr int kProgressEdit = 1161;        // progress text of the past-winning analysis
inline constexpr int kMailCheck = 1060;           // 結果のメールで送信する
inline constexpr int kMailEachCheck = 1061;       // 処理毎にメール送信する
inline constexpr int kSortCheck = 1066;           // 数字を昇順に並び替える
inline constexpr int kAutomaticRadio = 1111;      // 自動計算
inline constexpr int kManualRadio = 1112;         // 手動
inline constexpr int kPastWinningCheck = 1068;    // 過去当選分析
inline constexpr int kBestSelectionCheck = 1069;  // 最良選択分析
inline constexpr int kBestDeletionCheck = 1070;  // ６個数字分析（７個から６個に絞る）
inline constexpr int kPastWinningGapEdit = 1062;
inline constexpr int kPastWinningGapSpin = 1063;
inline constexpr int kBestSelectionGapEdit = 1064;
inline constexpr int kBestSelectionGapSpin = 1065;
inline constexpr int kSequenceAnalysisButton = 1019;  // 数列出現データ
inline constexpr int kTargetCountButton = 1031;       // 範囲個数計算
}  // namespace batch_ids

class BatchPage : public Dialog {
 public:
  BatchPage(Prompter& prompter, BatchPageOwner& owner);

  // Section "command" of the settings file into the page, and the page into it.
  void LoadSettings(const std::string& ini_path);
  void SaveSettings(const std::string& ini_path) const;

  // Handler of 実行.
  void RunBatch();

  // One table each, appended to list 1001 and to the mail body; each may mail it. On return
  // `positions` is sorted ascending. target, target_used, best_units and best_win_count are
  // all -1 for a table of the user's own selection.
  void ComposeSequenceTable(int title_id, std::vector<int>& positions, int target, int target_used,
                            int best_units, int best_win_count);
  void ComposePredictionTable(int title_id, int columns);

  const std::vector<std::string>& mail_body() const { return mail_body_; }
  const std::string& report_path() const { return report_path_; }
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
  enum class Outcome { kCompleted, kStopped };
  Outcome RunManual();
  Outcome RunAutomatic();
  // Reads the report of an analysis that completed and tabulates its best row; `positions`
  // receives the row's positions. False when the report cannot be read.
  bool TabulateReport(int title_id, int target, std::vector<int>& positions);
  // Mails the body with the caution line; true when the server accepted it.
  bool SendResultMail();
  void AddLine(const std::string& line);
  void RunBusy(void (BatchPageOwner::*command)());
  bool Checked(int id) const;

  BatchPageOwner& owner_;
  std::vector<std::string> mail_body_;
  bool running_ = false;
  std::string report_path_;
  SmtpTimeouts timeouts_;
  MailSender mail_sender_;
};

}  // namespace tallyroll
