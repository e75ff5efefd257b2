// Control identifiers of the main dialog and of the three selection pages, as their templates
// name them (src/res/dlg_*.h).
#pragma once

#include "res/dlg_102_main.h"
#include "res/dlg_129_sequence_page.h"
#include "res/dlg_130_deletion_page.h"
#include "res/dlg_136_combination_page.h"

namespace tallyroll::ids {

// 削除数字 page (130).
inline constexpr int kAppearanceList = deletion_ids::kAppearanceList;

}  // namespace tallyroll::ids
