#include "app/verify_command.h"

#include "app/tallyroll_dlg.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

VerifyWindowOpener& Opener() {
  static VerifyWindowOpener opener;
  return opener;
}

}  // namespace

VerifyParams CurrentVerifyParams(CTallyrollDlg& main) {
  MainViews& views = main.views();
  VerifyParams params;
  params.selection = MaskOfPositions(views.GetPositionSelection());
  params.count = views.TargetCountValue();
  params.width = views.RangeValue();
  params.base = views.BaseValue();
  params.order = main.Check(ids::kOrderCheck).check() != 0;
  return params;
}

void SetVerifyWindowOpener(VerifyWindowOpener opener) {
  Opener() = std::move(opener);
}

void OpenVerifyWindow(CTallyrollDlg& main) {
  if (Opener()) {
    Opener()(main);
  } else {
    main.prompter().ShowMessage(
        "検証の画面はここでは開けません。tallyroll-cli verify で実行してください。");
  }
}

}  // namespace tallyroll
