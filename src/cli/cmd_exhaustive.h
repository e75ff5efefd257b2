// tallyroll-cli analyze exhaustive --k K [--positions LIST] [--top N] --out FILE, with the
// parameters of the other analyses (--count, --range, --base, --order, --exclude-origin).
#pragma once

#include "cli/commands.h"

namespace tallyroll {

// `c.args` holds what follows "analyze exhaustive". 0 when the report was written, 1 when the
// run ended otherwise, 2 for unusable options.
int RunExhaustiveAnalyze(CliContext& c);

}  // namespace tallyroll
