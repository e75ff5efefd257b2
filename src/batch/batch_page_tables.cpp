// The two result tables of the batch page.
#include <algorithm>

#include "batch/batch_page.h"
#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

constexpr const char* kSentLine = "メールを送信しました。";
constexpr const char* kNotSentLine = "メールを送信できませんでした。";

}  // namespace

BatchTableTexts BatchPage::TableTexts() {
  BatchTableTexts texts;
  texts.target_moved = LoadResourceString(103);
  texts.statistics = LoadResourceString(116);
  texts.best_statistics = LoadResourceString(106);
  texts.numbers_prefix = LoadResourceString(111);
  texts.sequence_prefix = LoadResourceString(110);
  return texts;
}

std::string BatchPage::TitleText(int title_id) const {
  const Control* title = Find(title_id);
  return title ? title->text() : std::string();
}

void BatchPage::PresentTable(BatchTable table, bool mails) {
  for (std::string& line : table.mail) mail_body_.push_back(std::move(line));
  if (mails) table.display.push_back(SendResultMail() ? kSentLine : kNotSentLine);
  ListBoxControl& out = List(kResultList);
  for (const std::string& line : table.display) out.AddString("  " + line);
}

void BatchPage::ComposeSequenceTable(int title_id, std::vector<int>& positions, int target,
                                     int target_used, int best_units, int best_win_count) {
  const std::string title = TitleText(title_id);
  const int statistics_count = owner_.TargetCountValue();
  // The tables always show the sequences of the coming draw.
  owner_.ShowDraw(owner_.DrawCount() + 1);
  const SelectionFigures figures{target, target_used, best_units, best_win_count};
  BatchTable table = SelectionTable(TableTexts(), title, positions, figures, statistics_count,
                                    Checked(kSortCheck), owner_.SequenceRows());
  const bool mail_each = Checked(kMailEachCheck), mail = Checked(kMailCheck);
  PresentTable(std::move(table), (Checked(kAutomaticRadio) && mail_each && mail) ||
                                     (Checked(kManualRadio) && (mail_each || mail)));
  std::sort(positions.begin(), positions.end());
}

void BatchPage::ComposePredictionTable(int title_id, int columns) {
  const std::string title = TitleText(title_id);
  const int statistics_count = owner_.TargetCountValue();
  owner_.ShowDraw(owner_.DrawCount() + 1);
  BatchTable table =
      PredictionTable(TableTexts(), title, columns, statistics_count, Checked(kSortCheck),
                      owner_.PatternRows(), owner_.SequenceRows());
  PresentTable(std::move(table), Checked(kMailEachCheck) || Checked(kMailCheck));
}

}  // namespace tallyroll
