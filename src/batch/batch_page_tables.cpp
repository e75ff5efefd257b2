// The two result tables of the batch page.
#include <algorithm>
#include <numeric>

#include "batch/batch_page.h"
#include "batch/result_table_lines.h"
#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

constexpr const char* kSentLine = "メールを送信しました。";
constexpr const char* kNotSentLine = "メールを送信できませんでした。";

std::string ResourceFormat(int id, int value) {
  return Format(LoadResourceString(id).c_str(), value);
}

}  // namespace

// Builds the table twice in parallel: compact lines go straight into mail_body_, framed lines wait
// in `display` until the mail outcome is known. Column i belongs to positions[i] in the order
// given, as long as the numbers are not sorted.
void BatchPage::ComposeSequenceTable(int title_id, std::vector<int>& positions, int target,
                                     int target_used, int best_units, int best_win_count) {
  // The empty first entry puts a blank line before each table in the list.
  std::vector<std::string> display{""};
  auto both = [&](const std::string& line) {
    mail_body_.push_back(line);
    display.push_back(line);
  };
  const bool sorted = Checked(kSortCheck);
  const int columns = static_cast<int>(positions.size());
  const int statistics_count = owner_.TargetCountValue();

  const Control* title = Find(title_id);
  both(title ? title->text() : std::string());
  // Shown only when the two differ; a user's own selection passes -1 for both and so gets no such
  // line.
  if (target != target_used) {
    both(Format(LoadResourceString(103).c_str(), target, target_used));
  }
  // Both at -1 means there is no best result to report, so the shorter line with the statistics
  // count alone is used.
  if (best_win_count == -1 && best_units == -1) {
    both(ResourceFormat(116, statistics_count));
  } else {
    both(Format(LoadResourceString(106).c_str(), statistics_count, best_win_count, best_units));
  }
  mail_body_.push_back(NumberListLine(LoadResourceString(111), positions));
  display.push_back(FrameLine(columns));
  display.push_back(HeaderLine("| 数列番号|", positions));
  display.push_back(FrameLine(columns, sorted));

  // The tables always show the sequences of the coming draw.
  owner_.ShowDraw(owner_.DrawCount() + 1);
  if (sorted) mail_body_.push_back("昇順");

  for (int m = 1; m <= 7; ++m) {
    const ListBoxControl* list = owner_.SequenceList(m);
    std::vector<int> numbers;
    for (int p : positions) {
      if (!list) {
        numbers.push_back(0);
      } else if (p >= 1 && p <= list->count()) {
        // Positions count from 1 and list items from 0: position 5 reads item 4.
        numbers.push_back(SequenceRowNumber(list->item(p - 1)));
      } else {
        numbers.push_back(-1);  // no such row: shown as "??"
      }
    }
    // Each row is sorted on its own, so a number no longer stands under the position it came from;
    // unreadable ones, being -1, move to the front.
    if (sorted) std::sort(numbers.begin(), numbers.end());
    mail_body_.push_back(NumberListLine(ResourceFormat(110, m), numbers));
    // No padding is needed here, since every position has added exactly one number.
    display.push_back(NumberRowLine(m, numbers, 0));
  }
  display.push_back(FrameLine(columns));

  const bool mail_each = Checked(kMailEachCheck), mail = Checked(kMailCheck);
  // In automatic mode a table is mailed only with both boxes on; with the mail box alone,
  // RunAutomatic sends at the end of the sequence. In manual mode either box is enough.
  if ((Checked(kAutomaticRadio) && mail_each && mail) ||
      (Checked(kManualRadio) && (mail_each || mail))) {
    // The mail goes out before the list is filled, so that its outcome can stand as the table's
    // last line; the mail itself does not contain that line.
    display.push_back(SendResultMail() ? kSentLine : kNotSentLine);
  }
  ListBoxControl& out = List(kResultList);
  for (const std::string& line : display) out.AddString("  " + line);
  // Sorted only now, because the header and the rows above rely on the caller's order.
  std::sort(positions.begin(), positions.end());
}

// Works like ComposeSequenceTable, but takes each row's numbers from the rows selected in pattern
// list m, so rows can differ in length.
void BatchPage::ComposePredictionTable(int title_id, int columns) {
  std::vector<std::string> display{""};
  auto both = [&](const std::string& line) {
    mail_body_.push_back(line);
    display.push_back(line);
  };
  const bool sorted = Checked(kSortCheck);

  const Control* title = Find(title_id);
  both(title ? title->text() : std::string());
  both(ResourceFormat(116, owner_.TargetCountValue()));
  // A negative count would turn into a huge unsigned size, hence the lower bound of 0. The header
  // simply counts up: 3 columns give 1, 2, 3.
  std::vector<int> column_numbers(std::max(columns, 0));
  std::iota(column_numbers.begin(), column_numbers.end(), 1);
  mail_body_.push_back(NumberListLine(LoadResourceString(111), column_numbers));
  display.push_back(FrameLine(columns));
  display.push_back(HeaderLine("| 番   号 |", column_numbers));
  display.push_back(FrameLine(columns, sorted));

  owner_.ShowDraw(owner_.DrawCount() + 1);

  for (int m = 1; m <= 7; ++m) {
    const ListBoxControl* pattern = owner_.PatternList(m);
    const ListBoxControl* sequence = owner_.SequenceList(m);
    std::vector<int> numbers;
    // Without a pattern list the row stays empty and shows blank cells only.
    if (pattern) {
      for (int row : pattern->SelectedItems()) {
        numbers.push_back(sequence && row < sequence->count() ? LastPieceNumber(sequence->item(row))
                                                              : -1);
      }
    }
    if (sorted) std::sort(numbers.begin(), numbers.end());
    mail_body_.push_back(NumberListLine(ResourceFormat(110, m), numbers));
    // Short rows are filled up to the frame's width: 4 numbers in 6 columns leave two blank cells.
    display.push_back(NumberRowLine(m, numbers, columns));
  }
  display.push_back(FrameLine(columns));

  if (Checked(kMailEachCheck) || Checked(kMailCheck)) {
    display.push_back(SendResultMail() ? kSentLine : kNotSentLine);
  }
  ListBoxControl& out = List(kResultList);
  for (const std::string& line : display) out.AddString("  " + line);
}

}  // namespace tallyroll
