/*
 * Deletes the work files only after a yes; a no returns before the folder is touched.
 */
#include "app/delete_work_files_command.h"

#include "files/file_names.h"
#include "platform/prompter.h"

namespace tallyroll {

void DeleteWorkFilesCommand(Prompter& prompter) {
  if (!prompter.AskYesNo("これまで作成してきたファイルが削除されます。よろしいですか？")) return;
  DeleteWorkFiles();
  prompter.ShowMessage("ファイルの削除が終了しました");
}

}  // namespace tallyroll
