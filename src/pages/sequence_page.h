// The " 数 列 " page: the seven sequences side by side. It scores the 選択 positions on every
// sequence against the target draw.
#pragma once

#include "platform/dialog.h"
#include "views/page_interfaces.h"

namespace tallyroll {

class MainViews;

class SequencePageDialog : public Dialog, public SequencePage {
 public:
  SequencePageDialog(Prompter& prompter, MainViews& views);

  Dialog& page() override { return *this; }
  void Prepare(int scoring_flag, SequenceWinCount* win_count) override;
  Evaluation Evaluate() const override { return result_; }

 private:
  MainViews& views_;
  Evaluation result_;
};

}  // namespace tallyroll
