// Every window, frame included, opens inside the screen's available area on small and large
// screens at several scale factors: offscreen, and on a virtual X server with a real window
// manager that puts frames around the windows. Each screen is a child run of this program, since
// a Qt application has its screens and scale for life. CI runs these under both locales.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/gui_fonts.h"
#include "gui/qt_prompter.h"
#include "gui/screen_fit.h"
#include "gui/tickets_window.h"
#include "gui/verify_dialog.h"
#include "gui_test_support.h"
#include "mail/mail_settings_dialog.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "support/recording_prompter.h"
#include "support/report_files.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// The window manager's frames come after the windows show: waits until no window has moved or
// changed size for a while (a few seconds at most).
void SettleWindows() {
  auto frames = [] {
    std::vector<QRect> all;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) all.push_back(w->frameGeometry());
    }
    return all;
  };
  std::vector<QRect> last = frames();
  int steady = 0;
  for (int waited = 0; waited < 5000 && steady < 400; waited += 50) {
    Spin(50);
    const std::vector<QRect> now = frames();
    steady = now == last ? steady + 50 : 0;
    last = now;
  }
}

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

void CheckInsideScreen(const std::string& when, std::vector<std::string>& faults) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Window))
      continue;
    const QRect area = w->screen()->availableGeometry();
    if (!area.contains(w->frameGeometry())) {
      faults.push_back(when + ": \"" + w->windowTitle().toStdString() + "\" " +
                       Text(w->frameGeometry()) + " outside " + Text(area));
    }
  }
}

void CheckNoWindowScrollBar(DialogWindow& window, const std::string& when,
                            std::vector<std::string>& faults) {
  QScrollArea* scroll = window.scroll_area();
  if (scroll->verticalScrollBar()->isVisible() || scroll->horizontalScrollBar()->isVisible()) {
    faults.push_back(when + ": the window scrolls, " + Text(window.geometry()) + " for a view of " +
                     std::to_string(window.view()->minimumWidth()) + "x" +
                     std::to_string(window.view()->minimumHeight()));
  }
}

// Ends whatever modal window is on top, as Esc or the close box would.
void CloseTopWindow() {
  QWidget* top = QApplication::activeModalWidget();
  if (auto* window = qobject_cast<DialogWindow*>(top)) {
    window->view()->Act([](Dialog& d) { d.PressCancel(); });
  } else if (auto* dialog = qobject_cast<QDialog*>(top)) {
    dialog->reject();
  }
}

// The child run: TALLYROLL_FIT_CHILD is "scroll" where the screen may be too small for the
// main window without its scroll bar, "no-scroll" where it must do without.
TEST(ScreenFitChild, EveryWindowOpensInsideTheScreen) {
  const char* mode = std::getenv("TALLYROLL_FIT_CHILD");
  if (!mode) GTEST_SKIP() << "a child run of the ScreenFit tests";
  const bool no_scroll = std::string(mode) == "no-scroll";
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  InstallTicketsWindow();
  InstallVerifyWindow();
  QtPrompter prompter;
  std::vector<std::string> faults;
  auto check_main = [&](DialogWindow& window, const std::string& when) {
    SettleWindows();
    CheckInsideScreen(when, faults);
    if (no_scroll) CheckNoWindowScrollBar(window, when, faults);
    // Laid out to the window's real width: the view is as wide as what shows it.
    if (window.view()->width() < window.scroll_area()->viewport()->width())
      faults.push_back(when + ": the view is narrower than the window");
  };
  QPoint left_at;
  auto check_place = [&](DialogWindow& window, const std::string& when) {
    if (window.frameGeometry().topLeft() != left_at) {
      faults.push_back(when + ": the window moved from " + std::to_string(left_at.x()) + "," +
                       std::to_string(left_at.y()) + " to " + Text(window.frameGeometry()));
    }
  };
  WhenMainWindowReady([&](DialogWindow& window) {
    check_main(window, "main window");
    window.showMaximized();
    SettleWindows();
    if (no_scroll) CheckNoWindowScrollBar(window, "maximised", faults);
    window.showNormal();
    SettleWindows();
    for (const char* item : {"メール設定", "検証...", "購入番号の当選確認..."}) {
      Later([&faults, item] {
        SettleWindows();
        CheckInsideScreen(item, faults);
        CloseTopWindow();
      });
      if (!TriggerMenuItem(window, QString::fromUtf8(item))) faults.push_back(item);
    }
    // A restart (new draws) opens the new window where the old one stood, and so does the
    // next start after a save.
    left_at = window.frameGeometry().topLeft();
    WhenMainWindowReady([&](DialogWindow& again) {
      SettleWindows();
      check_place(again, "after a restart");
      TriggerMenuItem(again, QStringLiteral("保存して終了"));
    });
    window.view()->Act([](Dialog& d) { d.EndDialog(kEndRestart); });
  });
  RunTallyrollApp(prompter);
  WhenMainWindowReady([&](DialogWindow& window) {
    SettleWindows();
    check_place(window, "after a save and a start");
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  // A size saved on a larger screen is fitted to this one.
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "window", "Left", "-40");
  WriteProfileText(ini, "window", "Top", "-40");
  WriteProfileText(ini, "window", "Width", "2500");
  WriteProfileText(ini, "window", "Height", "1400");
  WhenMainWindowReady([&](DialogWindow& window) {
    check_main(window, "a size from a larger screen");
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

struct ScreenCase {
  int width, height;
  const char* scale;
  bool no_scroll;  // scale 1 at 1366x768 and larger
};

const std::vector<ScreenCase> kScreenCases = {
    {1024, 600, "1", false}, {1366, 768, "1", true},     {1366, 768, "1.5", false},
    {1920, 1080, "1", true}, {1920, 1080, "1.5", false}, {1920, 1080, "2", false},
};

std::string CaseName(const ScreenCase& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) + " scale " + c.scale;
}

// Runs the child test of this program with `env` added; its output when it failed.
std::string RunChild(const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const auto& [name, value] : env) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  const CommandResult run = RunCommand(std::filesystem::read_symlink("/proc/self/exe").string(),
                                       {"--gtest_filter=ScreenFitChild.*"});
  for (const auto& [name, value] : saved) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  const bool passed =
      run.exit_code == 0 && run.out.find("[  PASSED  ] 1 test") != std::string::npos;
  return passed ? std::string() : run.out + run.err;
}

TEST(ScreenFit, EveryWindowFitsOffscreenScreensAtEveryScale) {
  TempHome scratch;
  for (const ScreenCase& c : kScreenCases) {
    const std::string config = scratch.File("screen.json");
    std::ofstream(config) << "{ \"screens\": [ { \"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": "
                          << c.width << ", \"height\": " << c.height
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }";
    const std::string failed =
        RunChild({{"QT_QPA_PLATFORM", "offscreen:configfile=" + config},
                  {"QT_SCALE_FACTOR", c.scale},
                  {"TALLYROLL_FIT_CHILD", c.no_scroll ? "no-scroll" : "scroll"}});
    EXPECT_TRUE(failed.empty()) << CaseName(c) << "\n" << failed;
  }
}

// A process this test started, ended by its id when the test is done.
class Started {
 public:
  Started(const std::vector<std::string>& argv, const std::string& display) {
    pid_ = fork();
    if (pid_ == 0) {
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Started() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

 private:
  pid_t pid_ = -1;
};

// Starts a virtual X server of the given size; its display name, or empty when it did not start.
std::string StartXServer(const ScreenCase& c, std::unique_ptr<Started>& server) {
  int report[2];
  if (pipe(report) != 0) return {};
  // The server writes its display number into the pipe; only the writing end goes to it.
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  server = std::make_unique<Started>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(report[1]), "-nolisten", "tcp",
                               "-screen", "0",
                               std::to_string(c.width) + "x" + std::to_string(c.height) + "x24"},
      "");
  close(report[1]);
  std::string number;
  char ch;
  while (read(report[0], &ch, 1) == 1 && ch != '\n') number += ch;
  close(report[0]);
  return number.empty() ? std::string() : ":" + number;
}

// True once a window manager has announced itself on `display` (a loaded machine may take a
// while; half a minute at most).
bool WindowManagerRuns(const std::string& display) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 30000) {
    const CommandResult seen =
        RunCommand("/usr/bin/xprop", {"-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"});
    if (seen.exit_code == 0 && seen.out.find("window id") != std::string::npos) return true;
    usleep(100 * 1000);
  }
  return false;
}

TEST(ScreenFit, EveryWindowFitsXScreensWithAWindowManagerAtEveryScale) {
  for (const ScreenCase& c : kScreenCases) {
    std::unique_ptr<Started> server;
    const std::string display = StartXServer(c, server);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    auto manager =
        std::make_unique<Started>(std::vector<std::string>{"openbox", "--sm-disable"}, display);
    if (!WindowManagerRuns(display)) {
      // Once more: a window manager that lost a race at the server's start gives up.
      manager =
          std::make_unique<Started>(std::vector<std::string>{"openbox", "--sm-disable"}, display);
      ASSERT_TRUE(WindowManagerRuns(display)) << "openbox did not start on " << display;
    }
    const std::string failed =
        RunChild({{"QT_QPA_PLATFORM", "xcb"},
                  {"DISPLAY", display},
                  {"QT_SCALE_FACTOR", c.scale},
                  {"TALLYROLL_FIT_CHILD", c.no_scroll ? "no-scroll" : "scroll"}});
    EXPECT_TRUE(failed.empty()) << CaseName(c) << "\n" << failed;
  }
}

// Frames larger than the area are made smaller, never below their smallest size; frames
// partly outside are moved in.
TEST(ScreenFit, FittedFrameMovesInAndShrinksToTheArea) {
  const QRect area(0, 30, 1366, 738);
  struct Case {
    const char* name;
    QRect frame;
    QSize smallest;
    QRect fitted;
  };
  const std::vector<Case> cases = {
      {"inside stays", {100, 100, 800, 600}, {10, 10}, {100, 100, 800, 600}},
      {"taller than the area", {0, 30, 1000, 790}, {10, 10}, {0, 30, 1000, 738}},
      {"off the right and bottom", {900, 500, 800, 600}, {10, 10}, {566, 168, 800, 600}},
      {"above the panel", {-40, 0, 800, 600}, {10, 10}, {0, 30, 800, 600}},
      {"cannot shrink enough", {0, 30, 1400, 900}, {1400, 800}, {0, 30, 1400, 800}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedFrame(c.frame, c.smallest, area), c.fitted) << c.name;
  }
}

// The wheel over a list that has reached its end goes on to the list's parents (Qt passes on
// what a widget ignores); the view keeps it from the window's scroll bar. Over the view's
// background it goes on to the window, which scrolls.
TEST(ScreenFit, TheWheelOverAListNeverScrollsTheWindow) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  struct Seen {
    bool accepted = false;
    int scrolled = -1;
  } over_list, over_background;
  WhenMainWindowReady([&](DialogWindow& window) {
    window.showNormal();
    window.resize(820, 500);  // smaller than the view: the window scrolls
    QApplication::processEvents();
    QScrollBar* bar = window.scroll_area()->verticalScrollBar();
    DialogView* view = window.view();
    auto wheel = [&](QPoint at) {
      bar->setValue(0);
      QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      event.ignore();  // as the list left it
      QApplication::sendEvent(view, &event);
      return Seen{event.isAccepted(), bar->value()};
    };
    QWidget* list = view->WidgetFor(1028);
    over_list = wheel(list->mapTo(view, list->rect().center()));
    over_background = wheel(QPoint(2, 2));
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  EXPECT_TRUE(over_list.accepted);
  EXPECT_EQ(over_list.scrolled, 0);
  EXPECT_FALSE(over_background.accepted);
}

// A window moved and then left with Ctrl+Q (保存せずに終了) opens where it was left; nothing
// else of the settings file changes, and a window that was not moved writes nothing.
TEST(MainWindowPlace, MovedThenLeftWithCtrlQKeepsItsPlace) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  const std::string ini = home.File("Tallyroll.ini");
  WhenMainWindowReady([&](DialogWindow& window) {
    // The offscreen screen is 800 pixels wide: as wide as the window may get.
    window.resize(800, 500);
    window.move(0, 10);
    TriggerMenuItem(window, QStringLiteral("保存して終了"));
  });
  ASSERT_EQ(RunTallyrollApp(prompter), kIdOk);
  WriteProfileText(ini, "expectation", "count", "123");  // as a setting of the file
  const std::string before = FileText(ini);
  // Not moved: Ctrl+Q leaves the file as it was.
  WhenMainWindowReady(
      [&](DialogWindow& window) { TriggerMenuItem(window, QStringLiteral("保存せずに終了")); });
  EXPECT_EQ(RunTallyrollApp(prompter), kIdCancel);
  EXPECT_EQ(FileText(ini), before);
  WhenMainWindowReady([&](DialogWindow& window) {
    window.move(0, 60);
    TriggerMenuItem(window, QStringLiteral("保存せずに終了"));  // Ctrl+Q
  });
  EXPECT_EQ(RunTallyrollApp(prompter), kIdCancel);
  EXPECT_EQ(GetProfileInteger(ini, "window", "Top", 0), 60);
  EXPECT_EQ(GetProfileInteger(ini, "window", "Height", 0), 500);
  EXPECT_EQ(GetProfileInteger(ini, "expectation", "count", 0), 123);
  QPoint reopened;
  WhenMainWindowReady([&](DialogWindow& window) {
    reopened = window.frameGeometry().topLeft();
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  EXPECT_EQ(reopened, QPoint(0, 60));
}

// A dialog of a fixed template opens as large as its content where the screen has room, can be
// made smaller (its content then scrolls, and OK can be scrolled to) but not larger than its
// content with room for the scroll bars.
TEST(FixedDialogs, TheMailDialogCanBeResizedAndScrollsWhenSmall) {
  TestApp();
  RecordingPrompter prompter;
  const GuiFonts fonts = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  MailSettingsDialog dialog(MailSettings{"smtp.example", "a@example", "b@example", "A"}, prompter);
  DialogWindow window(dialog, fonts, DialogWindow::Mode::kModal);
  dialog.Initialize();
  window.Open();
  QApplication::processEvents();
  QScrollArea* content = window.content_area();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(window.size(), window.view()->size()) << "the whole dialog where it fits";
  EXPECT_FALSE(content->verticalScrollBar()->isVisible());
  window.resize(window.view()->width(), window.view()->height() / 2);
  QApplication::processEvents();
  EXPECT_EQ(window.height(), window.view()->height() / 2) << "it can be made lower";
  EXPECT_TRUE(content->verticalScrollBar()->isVisible());
  QWidget* ok = window.view()->WidgetFor(kIdOk);
  content->ensureWidgetVisible(ok);
  const QRect ok_in_window(ok->mapTo(&window, QPoint(0, 0)), ok->size());
  EXPECT_TRUE(window.rect().contains(ok_in_window)) << "OK can be scrolled to";
  window.resize(window.view()->size() * 2);
  QApplication::processEvents();
  EXPECT_LE(window.width(),
            window.view()->width() + content->verticalScrollBar()->sizeHint().width());
  dialog.EndDialog(kIdCancel);
}

}  // namespace
}  // namespace tallyroll
