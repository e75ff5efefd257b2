// The page of the user guide a dialog's F1 opens.
#pragma once

namespace tallyroll {

// "mail" for the mail settings, "README" for the version dialog, else "main-window".
const char* GuidePageOf(int template_id);

}  // namespace tallyroll
