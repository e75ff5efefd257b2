/*
 * Gathers the texts of a batch run from two sources, the string table by number and the batch
 * page's template by control identifier. No window is needed, since captions come from the
 * template itself.
 */
#include "res/batch_texts.h"

#include "platform/text.h"
#include "res/dlg_144_batch_page.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

// The first control with this identifier wins; an unknown one gives an empty caption.
std::string Caption(int id) {
  for (const ControlTemplate& c : BatchPageTemplate().controls) {
    if (c.id == id) return c.caption;
  }
  return {};
}

// The string's placeholder must suit an int, the one argument passed.
std::string ResourceFormat(int id, int value) {
  return Format(LoadResourceString(id).c_str(), value);
}

}  // namespace

BatchTexts BatchPageTexts() {
  BatchTexts texts;
  texts.table.target_moved = LoadResourceString(103);
  texts.table.statistics = LoadResourceString(116);
  texts.table.best_statistics = LoadResourceString(106);
  texts.table.numbers_prefix = LoadResourceString(111);
  texts.table.sequence_prefix = LoadResourceString(110);
  texts.manual_title = Caption(batch_ids::kManualRadio);
  texts.past_winning_title = Caption(batch_ids::kPastWinningCheck);
  texts.best_selection_title = Caption(batch_ids::kBestSelectionCheck);
  texts.best_deletion_title = Caption(batch_ids::kBestDeletionCheck);
  // The step numbers 1 and 2 are filled in here.
  texts.first_step = ResourceFormat(104, 1);
  texts.second_step = ResourceFormat(105, 2);
  texts.nothing_selected = LoadResourceString(115);
  texts.subject = LoadResourceString(108);
  texts.caution = LoadResourceString(102);
  return texts;
}

}  // namespace tallyroll
