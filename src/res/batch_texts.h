// The texts of a 予想 batch run: the string table's and the captions of the page's template, for
// the page and for the command line, which runs the batch without it.
#pragma once

#include "session/batch_run.h"

namespace tallyroll {

BatchTexts BatchPageTexts();

}  // namespace tallyroll
