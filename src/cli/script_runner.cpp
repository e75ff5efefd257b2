/*
 * Plays script lines as user actions on the main dialog and its pages. RunMain takes lines from
 * NextLine and hands them to RunLine, which splits a line with Tokens, finds the control with
 * Resolve and calls the dialog's user methods. A bad line goes through Fail, which counts it and
 * lets the script go on. While a runner lives it also holds the pump hook, through which stop-at
 * can press the stop button in the middle of a running command. Answer lines only fill the
 * prompter's queue, so they must stand before the line whose prompts they answer.
 */
#include "cli/script_runner.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "cli/scripted_prompter.h"
#include "platform/dialog.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// A control in the dump format of the scripts: a list as "[D/C]" and one line per item ("+" or
// " " for selected or not, then the text); any other control as "[D/C] TEXT" with " checked",
// " disabled" and " hidden" as they apply.
void DumpControl(std::ostream& out, const std::string& ref, const Control& control) {
  // A list returns early, so its disabled or hidden state is not part of the dump.
  if (const auto* list = dynamic_cast<const ListBoxControl*>(&control)) {
    out << "[" << ref << "]\n";
    for (int i = 0; i < list->count(); ++i) {
      out << (list->IsSelected(i) ? "+" : " ") << list->item(i) << "\n";
    }
    return;
  }
  out << "[" << ref << "] " << control.text();
  if (const auto* check = dynamic_cast<const CheckControl*>(&control); check && check->check()) {
    out << " checked";
  }
  if (!control.enabled()) out << " disabled";
  if (!control.visible()) out << " hidden";
  out << "\n";
}

// Words separated by blanks; a word in double quotes may hold blanks ("a b.csv").
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return tokens;
    // A quote counts only at the start of a word. Without a closing quote the word is read like
    // any other and keeps the quote character. Text directly after a closing quote starts a new
    // token: "a b"c gives a b and c.
    if (line[at] == '"') {
      std::size_t close = line.find('"', at + 1);
      if (close != std::string::npos) {
        tokens.push_back(line.substr(at + 1, close - at - 1));
        at = close + 1;
        continue;
      }
    }
    std::size_t end = line.find_first_of(" \t", at);
    tokens.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    if (end == std::string::npos) return tokens;
    at = end;
  }
}

// The rest of the line after `count` tokens.
std::string RestAfter(const std::string& line, int count) {
  // Counts words by blanks alone and, unlike Tokens, gives quotes no meaning. With count 2, the
  // line set 102/1021 a  b returns a  b with both inner blanks, and a quoted text keeps its
  // quotes. Nothing after the counted words gives an empty string, so such a set line empties the
  // control's text.
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return {};
  }
  return std::string(Trim(line.substr(at)));
}

// "102/1021" -> the dialog (main or one of its pages) and the control id.
bool Resolve(Dialog& main, const std::string& ref, Dialog*& dialog, int& id) {
  // The main dialog is tried before its pages. On false, dialog and id may already have been
  // changed, so callers must not use them.
  std::size_t slash = ref.find('/');
  if (slash == std::string::npos) return false;
  int d = 0;
  if (!ParseLeadingInt(ref.substr(0, slash), d) || !ParseLeadingInt(ref.substr(slash + 1), id)) {
    return false;
  }
  if (main.template_id() == d) {
    dialog = &main;
    return dialog->Find(id) != nullptr;
  }
  for (const auto& child : main.children()) {
    if (child.dialog->template_id() == d) {
      dialog = child.dialog;
      return dialog->Find(id) != nullptr;
    }
  }
  return false;
}

// "1,3 5-7", "none", "all" -> 0-based indices.
bool ParseItems(const std::vector<std::string>& tokens, std::size_t from, int count,
                std::vector<int>& out) {
  // Joining with commas makes blanks and commas equal as separators: the tokens 1,3 and 5-7 become
  // "1,3,5-7," and yield 0, 2, 4, 5, 6. With no tokens at all the result is an empty selection,
  // the same as none.
  std::string joined;
  for (std::size_t i = from; i < tokens.size(); ++i) joined += tokens[i] + ",";
  if (joined == "none,") return true;
  if (joined == "all,") {
    for (int i = 0; i < count; ++i) out.push_back(i);
    return true;
  }
  std::stringstream parts(joined);
  for (std::string part; std::getline(parts, part, ',');) {
    if (part.empty()) continue;
    int a = 0, b = 0;
    // The search starts at the second character, so a leading minus stays with the number: -3 is
    // read as one value and refused below for being less than 1, not taken for a range.
    std::size_t dash = part.find('-', 1);
    if (!ParseLeadingInt(part.substr(0, dash), a)) return false;
    b = a;
    if (dash != std::string::npos && !ParseLeadingInt(part.substr(dash + 1), b)) return false;
    // A failure can leave earlier items in out; the caller drops them together with the line.
    if (a < 1 || b > count || a > b) return false;
    for (int i = a; i <= b; ++i) out.push_back(i - 1);
  }
  return true;
}

}  // namespace

ScriptRunner::ScriptRunner(std::istream& in, std::ostream& out, ScriptedPrompter& prompter)
    : in_(in), out_(out), prompter_(prompter) {
  // The countdown falls by one per hook call: after stop-at 3 the third call sends the click. It
  // runs inside whatever command is pumping, which is how a script can interrupt a long analysis
  // that RunLine has not yet returned from.
  SetPumpHook([this] {
    if (stop_countdown_ > 0 && --stop_countdown_ == 0 && current_) {
      stop_countdown_ = -1;
      current_->Notify(ids::kStopButton, Notification::kClicked);
    }
  });
}

ScriptRunner::~ScriptRunner() {
  // The hook captures this, so it must be removed before the object is gone.
  SetPumpHook({});
}

void ScriptRunner::Fail(const std::string& message) {
  ++errors_;
  out_ << "ERROR line " << line_number_ << ": " << message << "\n";
}

bool ScriptRunner::NextLine(std::string& line) {
  // The line number was already counted when this line was first read, so it is not raised again
  // here.
  if (pending_) {
    line = std::move(*pending_);
    pending_.reset();
    return true;
  }
  std::string raw;
  while (std::getline(in_, raw)) {
    // Blank and comment lines are counted too, so the number in an error message matches the line
    // in the script.
    ++line_number_;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view trimmed = Trim(raw);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    line = std::string(trimmed);
    return true;
  }
  return false;
}

int ScriptRunner::RunMain(Dialog& main) {
  current_ = &main;
  // Answers at the top of the script are queued before the window opens: they answer what
  // the start asks (a home without an archive).
  std::string line;
  while (NextLine(line)) {
    if (line.rfind("answer", 0) != 0) {
      // The first line that is not an answer has been read too early to run. It waits here until
      // the dialog is initialised, and the loop below gets it first.
      pending_ = std::move(line);
      break;
    }
    RunLine(main, line);
  }
  if (!main.Initialize()) {
    // Cleared on both ways out, so the pump hook cannot send a click to a dialog that is no longer
    // running.
    current_ = nullptr;
    return main.end_code();
  }
  started_ = true;
  while (!main.ended() && NextLine(line)) RunLine(main, line);
  // A script that runs out leaves without saving, and without asking whether to save.
  if (!main.ended()) main.EndDialog(kIdCancel);
  current_ = nullptr;
  return main.end_code();
}

bool ScriptRunner::RunLine(Dialog& main, const std::string& line) {
  // The line comes from NextLine and is not blank, so there is at least one token and t[0] exists.
  std::vector<std::string> t = Tokens(line);
  const std::string& action = t[0];
  if (action == "answer") {
    std::size_t at = 1;
    // One line may hold several answers: answer yes file a.csv queues two. Those ahead of an
    // unknown word stay queued although the line counts as an error.
    while (at < t.size()) {
      auto answer = ParseAnswer(t, at);
      if (!answer) {
        Fail("unknown answer in \"" + line + "\"");
        return false;
      }
      prompter_.Queue(*answer);
    }
    return true;
  }
  if (action == "menu" || action == "sys") {
    int command = 0;
    if (t.size() < 2 || !ParseLeadingInt(t[1], command)) {
      Fail("\"" + action + "\" wants a command number");
      return false;
    }
    if (action == "menu")
      main.Command(command);
    else
      main.SysCommand(command);
    return true;
  }
  if (action == "stop-at") {
    int n = 0;
    if (t.size() < 2 || !ParseLeadingInt(t[1], n) || n < 1) {
      Fail("\"stop-at\" wants a positive count");
      return false;
    }
    // This only arms the countdown; the pump calls made by later lines use it up. A second stop-at
    // replaces a count still running.
    stop_countdown_ = n;
    return true;
  }
  if (action == "end") {
    std::string how = t.size() > 1 ? t[1] : "";
    if (how == "ok")
      main.PressOk();
    else if (how == "cancel")
      main.PressCancel();
    else if (how == "close")
      main.PressClose();
    else {
      Fail("\"end\" wants ok, cancel or close");
      return false;
    }
    return true;
  }

  static const char* const kControlActions[] = {"set",  "click", "select", "dblclick",
                                                "spin", "tab",   "dump"};
  // The word is checked before the control reference, so a mistyped action is reported as such and
  // not as a missing control. A new control action needs an entry in this list as well as a branch
  // below.
  if (std::find(std::begin(kControlActions), std::end(kControlActions), action) ==
      std::end(kControlActions)) {
    Fail("unknown action \"" + action + "\"");
    return false;
  }
  Dialog* dialog = nullptr;
  int id = 0;
  if (t.size() < 2 || !Resolve(main, t[1], dialog, id)) {
    Fail("no control \"" + (t.size() > 1 ? t[1] : std::string()) + "\" for \"" + action + "\"");
    return false;
  }
  // Actions that only one kind of control answers; elsewhere the window would do nothing.
  Control* control = dialog->Find(id);
  const char* wanted = nullptr;
  if (action == "spin" && !dynamic_cast<SpinControl*>(control)) wanted = "a spin button";
  if (action == "tab" && !dynamic_cast<TabControl*>(control)) wanted = "a tab control";
  if (action == "dblclick" && !dynamic_cast<ListBoxControl*>(control)) wanted = "a list box";
  if (wanted) {
    Fail(t[1] + " is not " + wanted);
    return false;
  }
  if (action == "set") {
    // The text comes from the raw line, not from the tokens, so runs of blanks inside it survive.
    dialog->UserSetText(id, RestAfter(line, 2));
  } else if (action == "click") {
    dialog->UserClick(id);
  } else if (action == "select") {
    auto* list = dynamic_cast<ListBoxControl*>(dialog->Find(id));
    std::vector<int> items;
    if (!list || !ParseItems(t, 2, list->count(), items)) {
      Fail("bad selection \"" + line + "\"");
      return false;
    }
    dialog->UserSelect(id, items);
  } else if (action == "dblclick") {
    dialog->UserDoubleClick(id);
  } else if (action == "spin") {
    std::string dir = t.size() > 2 ? t[2] : "";
    if (dir != "up" && dir != "down") {
      Fail("\"spin\" wants up or down");
      return false;
    }
    dialog->UserSpin(id, dir == "up" ? 1 : -1);
  } else if (action == "tab") {
    int index = 0;
    if (t.size() < 3 || !ParseLeadingInt(t[2], index)) {
      Fail("\"tab\" wants an index");
      return false;
    }
    dialog->UserSelectTab(id, index);
  } else if (action == "dump") {
    DumpControl(out_, t[1], *dialog->Find(id));
  } else {
    Fail("unknown action \"" + action + "\"");
    return false;
  }
  return true;
}

}  // namespace tallyroll
