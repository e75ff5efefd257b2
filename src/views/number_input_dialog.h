// "数値入力": asks for one integer. The range bounds the spin button; a number typed outside
// it is returned as typed unless the dialog was told to refuse it.
#pragma once

#include "res/dlg_134_number_input.h"

#include <string>

#include "platform/dialog.h"

namespace tallyroll {

class NumberInputDialog : public Dialog {
 public:
  // Controls of template 134.
  static constexpr int kValueEdit = number_input_ids::kValueEdit;
  static constexpr int kValueSpin = number_input_ids::kValueSpin;
  static constexpr int kPromptStatic = number_input_ids::kPromptStatic;
  static constexpr int kSuffixStatic = number_input_ids::kSuffixStatic;

  NumberInputDialog(Prompter& prompter, int minimum, int maximum);

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const { return value_; }
  void SetValue(int value) { value_ = value; }
  void SetPrompt(std::string prompt) { prompt_ = std::move(prompt); }
  // OK then refuses a number outside minimum..maximum and says which numbers it takes.
  void RefuseOutsideRange() { refuse_outside_ = true; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int minimum_;
  int maximum_;
  int value_ = 0;
  bool refuse_outside_ = false;
  std::string prompt_;
};

}  // namespace tallyroll
