// The window on a program folder that another program holds, or that others may write: it shows
// the message in a message box and does not start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/window_start.h"
#include "gui/qt_prompter.h"
#include "gui_test_support.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(WindowStart, AFolderInUseShowsTheLocksMessageAndKeepsTheWindowAway) {
  TestApp();
  TempHome home;
  FolderLock other;
  ASSERT_TRUE(other.Take(home.path(), FolderLock::Mode::kExclusive)) << other.message();
  QtPrompter prompter;
  QString shown;
  Later([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  FolderLock lock;
  EXPECT_FALSE(TakeWindowFolder(home.path(), lock, prompter));
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(shown.toStdString(), FolderInUseMessage(home.path()));

  other.Release();
  EXPECT_TRUE(TakeWindowFolder(home.path(), lock, prompter)) << lock.message();
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(ProgramFolder(), home.path());
}

// A folder that others may write is refused before anything is created in it.
TEST(WindowStart, AFolderOthersMayWriteIsNamedAndLeftUntouched) {
  TestApp();
  TempHome home;
  ASSERT_EQ(::chmod(home.path().c_str(), 0777), 0);
  QtPrompter prompter;
  QString shown;
  Later([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  FolderLock lock;
  EXPECT_FALSE(TakeWindowFolder(home.path(), lock, prompter));
  ::chmod(home.path().c_str(), 0700);
  EXPECT_FALSE(lock.held());
  EXPECT_NE(shown.toStdString().find("プログラムフォルダ " + home.path() +
                                     " はグループや他のユーザーも書き込める"),
            std::string::npos)
      << shown.toStdString();
  EXPECT_FALSE(FileExists(home.File(kLockFileName)));
}

}  // namespace
}  // namespace tallyroll
