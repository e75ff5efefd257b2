/*
 * Runs the clean-up command twice over a prepared work folder, first refused and then confirmed,
 * and checks after both runs which files are on disk and which texts were shown.
 */
#include "app/delete_work_files_command.h"

#include <gtest/gtest.h>

#include "files/file_names.h"
#include "platform/fileio.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(DeleteWorkFilesCommandTest, AsksFirst) {
  TempHome home;
  RecordingPrompter prompter;
  PrepareWorkFolder(10);
  WriteFileAtomically(home.File("Data/a.csv"), "x");
  prompter.yes_no_answers = {false, true};
  DeleteWorkFilesCommand(prompter);
  EXPECT_TRUE(FileExists(home.File("Data/a.csv")));
  EXPECT_TRUE(prompter.messages.empty());
  DeleteWorkFilesCommand(prompter);
  EXPECT_FALSE(FileExists(home.File("Data/a.csv")));
  // The clean-up must not leave the folder bare: rowvalue.bin has to exist afterwards.
  EXPECT_TRUE(FileExists(home.File("Data/rowvalue.bin")));
  EXPECT_EQ(prompter.questions.front(),
            "これまで作成してきたファイルが削除されます。よろしいですか？");
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"ファイルの削除が終了しました"});
}

}  // namespace
}  // namespace tallyroll
