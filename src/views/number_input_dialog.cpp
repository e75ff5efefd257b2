#include "views/number_input_dialog.h"

#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

// The whole text must be one integer, blanks around it allowed.
bool ParseWholeInt(std::string_view text, int& value) {
  std::string_view t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size()) return false;
  // Checking each character first rejects text such as "12a", of which ParseLeadingInt is meant to
  // read just the front.
  for (std::size_t j = i; j < t.size(); ++j) {
    if (t[j] < '0' || t[j] > '9') return false;
  }
  return ParseLeadingInt(t, value);
}

}  // namespace

NumberInputDialog::NumberInputDialog(Prompter& prompter, int minimum, int maximum)
    : Dialog(NumberInputTemplate(), prompter), minimum_(minimum), maximum_(maximum) {
  On(kIdOk, Notification::kClicked, [this] { OnOK(); });
  On(kIdCancel, Notification::kClicked, [this] { OnCancel(); });
}

bool NumberInputDialog::OnInitDialog() {
  Edit(kValueEdit).SetText(std::to_string(value_));
  Static(kPromptStatic).SetText(prompt_);
  Static(kSuffixStatic).SetText(std::string());  // no text after the number
  // The range only; the edit keeps the value as given even outside it.
  Spin(kValueSpin).SetRange(minimum_, maximum_);
  return true;
}

void NumberInputDialog::OnOK() {
  int parsed = 0;
  if (!ParseWholeInt(Edit(kValueEdit).text(), parsed)) {
    prompter().ShowMessage("整数を入力してください。");
    return;
  }
  if (refuse_outside_ && (parsed < minimum_ || parsed > maximum_)) {
    prompter().ShowMessage(Format("%d〜%dの数値を入力してください。", minimum_, maximum_));
    return;
  }
  // Stored only after both checks, so a refused entry leaves value() as it was.
  value_ = parsed;
  EndDialog(kIdOk);
}

}  // namespace tallyroll
