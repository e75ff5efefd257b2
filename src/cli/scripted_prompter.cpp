/*
 * Stands in for a user by answering prompts from a queue, first in, first out, and writing one
 * line per prompt so that a run can be compared as text. ParseAnswer turns script words into
 * answers, Queue stores them, and the prompt methods take them out through Next. An answer of the
 * wrong kind is used up all the same, so the queue must follow the order of the prompts. With an
 * empty queue a prompt falls back to no or cancel, and the output says so.
 */
#include "cli/scripted_prompter.h"

#include <algorithm>
#include <ostream>

#include "platform/dialog.h"
#include "platform/text.h"
#include "res/dlg_134_number_input.h"

namespace tallyroll {
namespace {

const char* Word(ScriptAnswer::Kind kind) {
  switch (kind) {
    case ScriptAnswer::kYes:
      return "yes";
    case ScriptAnswer::kNo:
      return "no";
    case ScriptAnswer::kOk:
      return "ok";
    case ScriptAnswer::kCancel:
      return "cancel";
    case ScriptAnswer::kFile:
      return "file";
    case ScriptAnswer::kNumber:
      return "number";
    case ScriptAnswer::kMail:
      return "mail";
  }
  return "?";
}

// Empty fields are kept, because the position of a field decides which edit it fills: a||b gives
// a, an empty field and b. Text without a separator gives one field.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

// Moves at past what it has read, so a caller can loop: for answer yes file a.csv, starting at 1,
// the first call leaves it at 2 and the second at 4. A kind that needs a value fails when no token
// follows.
std::optional<ScriptAnswer> ParseAnswer(const std::vector<std::string>& tokens, std::size_t& at) {
  if (at >= tokens.size()) return std::nullopt;
  const std::string& w = tokens[at++];
  auto with_value = [&](ScriptAnswer::Kind kind) -> std::optional<ScriptAnswer> {
    if (at >= tokens.size()) return std::nullopt;
    return ScriptAnswer{kind, tokens[at++]};
  };
  if (w == "yes") return ScriptAnswer{ScriptAnswer::kYes, {}};
  if (w == "no") return ScriptAnswer{ScriptAnswer::kNo, {}};
  if (w == "ok") return ScriptAnswer{ScriptAnswer::kOk, {}};
  if (w == "cancel") return ScriptAnswer{ScriptAnswer::kCancel, {}};
  if (w == "file") return with_value(ScriptAnswer::kFile);
  if (w == "number") return with_value(ScriptAnswer::kNumber);
  if (w == "mail") return with_value(ScriptAnswer::kMail);
  return std::nullopt;
}

ScriptedPrompter::ScriptedPrompter(std::ostream& out) : out_(out) {}

std::optional<ScriptAnswer> ScriptedPrompter::Next() {
  if (answers_.empty()) return std::nullopt;
  ScriptAnswer a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

void ScriptedPrompter::ShowMessage(std::string_view text) {
  out_ << "MSG " << text << "\n";
  messages_.emplace_back(text);
}

bool ScriptedPrompter::AskYesNo(std::string_view text) {
  auto a = Next();
  if (!a) {
    out_ << "ASK " << text << " -> no (no answer queued)\n";
    return false;
  }
  // Ok counts as yes. Any other kind, even a file or a number, counts as no.
  bool yes = a->kind == ScriptAnswer::kYes || a->kind == ScriptAnswer::kOk;
  out_ << "ASK " << text << " -> " << (yes ? "yes" : "no") << "\n";
  return yes;
}

YesNoCancel ScriptedPrompter::AskYesNoCancel(std::string_view text) {
  auto a = Next();
  if (!a) {
    out_ << "ASK " << text << " -> no (no answer queued)\n";
    return YesNoCancel::kNo;
  }
  // Only an explicit cancel gives kCancel; an unsuitable answer, like an empty queue, means no.
  YesNoCancel choice = YesNoCancel::kNo;
  if (a->kind == ScriptAnswer::kYes || a->kind == ScriptAnswer::kOk) choice = YesNoCancel::kYes;
  if (a->kind == ScriptAnswer::kCancel) choice = YesNoCancel::kCancel;
  out_ << "ASK " << text << " -> "
       << (choice == YesNoCancel::kYes  ? "yes"
           : choice == YesNoCancel::kNo ? "no"
                                        : "cancel")
       << "\n";
  return choice;
}

std::optional<std::string> ScriptedPrompter::AskSaveFile(const FileDialogSpec&) {
  auto a = Next();
  // An answer of another kind cancels the dialog without the note about an empty queue, which
  // tells the two cases apart in the output.
  if (!a || a->kind != ScriptAnswer::kFile) {
    out_ << "SAVE -> cancel" << (a ? "" : " (no answer queued)") << "\n";
    return std::nullopt;
  }
  out_ << "SAVE -> " << a->value << "\n";
  return a->value;
}

std::vector<std::string> ScriptedPrompter::AskOpenFiles(const FileDialogSpec&) {
  auto a = Next();
  if (!a || a->kind != ScriptAnswer::kFile) {
    out_ << "OPEN -> cancel" << (a ? "" : " (no answer queued)") << "\n";
    return {};
  }
  std::vector<std::string> files{a->value};
  // Further queued file answers belong to the same open dialog.
  while (!answers_.empty() && answers_.front().kind == ScriptAnswer::kFile) {
    files.push_back(Next()->value);
  }
  out_ << "OPEN ->";
  for (const auto& f : files) out_ << " " << f;
  out_ << "\n";
  return files;
}

int ScriptedPrompter::RunModal(Dialog& dialog) {
  // Template 102 goes to the script's runner if one is set; otherwise it is answered from the
  // queue like any other dialog.
  if (dialog.template_id() == 102 && main_runner_) return main_runner_(dialog);
  return AnswerDialog(dialog);
}

int ScriptedPrompter::AnswerDialog(Dialog& dialog) {
  const std::string caption = dialog.templ().caption;
  // A dialog that does not start takes no answer, so the queue stays in step for the next prompt.
  if (!dialog.Initialize()) return dialog.end_code();
  auto a = Next();
  if (!a) {
    out_ << "DLG " << caption << " -> cancel (no answer queued)\n";
    dialog.PressCancel();
    return dialog.ended() ? dialog.end_code() : kIdCancel;
  }
  out_ << "DLG " << caption << " -> " << Word(a->kind);
  if (!a->value.empty()) out_ << " " << a->value;
  out_ << "\n";
  switch (a->kind) {
    case ScriptAnswer::kNumber:
      if (auto* edit = dynamic_cast<EditControl*>(dialog.Find(number_input_ids::kValueEdit)))
        edit->SetText(a->value);
      dialog.PressOk();
      break;
    case ScriptAnswer::kMail: {
      // The four edits of the mail settings dialog in identifier order: server, sender
      // address, recipient address, sender name.
      std::vector<Control*> edits;
      for (const auto& control : dialog.controls()) {
        if (control->kind() == ControlKind::kEdit) edits.push_back(control.get());
      }
      std::sort(edits.begin(), edits.end(),
                [](const Control* x, const Control* y) { return x->id() < y->id(); });
      std::vector<std::string> fields = SplitFields(a->value, '|');
      // Stops at the shorter of the two lists: a value with two fields fills the first two edits
      // and leaves the others as the dialog set them, while surplus fields are ignored.
      for (std::size_t k = 0; k < edits.size() && k < fields.size(); ++k) {
        edits[k]->SetText(fields[k]);
      }
      dialog.PressOk();
      break;
    }
    case ScriptAnswer::kOk:
    case ScriptAnswer::kYes:
      dialog.PressOk();
      break;
    // No, cancel and file all end up here.
    default:
      dialog.PressCancel();
      break;
  }
  // A dialog that refused OK (a bad number) stays open: the script cannot type again.
  if (!dialog.ended()) dialog.PressCancel();
  // If even Cancel left the dialog open, its end code is not settled yet, so the caller gets
  // kIdCancel.
  return dialog.ended() ? dialog.end_code() : kIdCancel;
}

}  // namespace tallyroll
