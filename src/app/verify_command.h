// その他 → 検証...: the verification of the current selection, opened by the front end that can
// show it, with the parameters the main dialog holds.
#pragma once

#include "verify/verify_params.h"

namespace tallyroll {

class CTallyrollDlg;

// The 選択 positions, 対象の抽選回数, 個数計算範囲, 数列の基準値 and 順番変更 of the main
// dialog; method fixed and the default number of test draws.
VerifyParams CurrentVerifyParams(CTallyrollDlg& main);

}  // namespace tallyroll
