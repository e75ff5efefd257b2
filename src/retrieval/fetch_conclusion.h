// The end of 最新データ取得 on the calling thread: new draws merged into loto6.arc and the
// outcome told as a FetchReport.
#pragma once

#include "retrieval/draw_sources.h"
#include "retrieval/retrieve_latest_results.h"
#include "store/loaded_archive.h"

namespace tallyroll {

// The outcome of the draw sources as the user reads it, after merging new draws into
// loto6.arc; a rewritten archive sets `rewritten`.
FetchReport ConcludeFetch(const LoadedArchive& archive, const FetchOutcome& outcome,
                          bool& rewritten);

}  // namespace tallyroll
