// Menu 一時ファイル削除: the question, the deletion in files/, the closing message.
#pragma once

namespace tallyroll {

class Prompter;

// Asks first; on yes deletes every report of the work folder and says so.
void DeleteWorkFilesCommand(Prompter& prompter);

}  // namespace tallyroll
