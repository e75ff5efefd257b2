// tallyroll-cli import FILE.csv / export [FILE.csv]: the archive to and from a history CSV.
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "files/file_names.h"
#include "importer/history_import.h"
#include "platform/fileio.h"
#include "store/history_csv.h"

namespace tallyroll {
namespace {

int RunImport(CliContext& c) {
  if (c.args.empty()) {
    c.err << "usage: tallyroll-cli import FILE|FOLDER ...\n";
    return 2;
  }
  ImportResult result = ImportHistoryToNewArchive(c.args, ProgramFilePath(kFileArchive));
  (result.ok ? c.out : c.err) << result.message << "\n";
  for (const std::string& note : result.notes) c.out << note << "\n";
  return result.ok ? 0 : 1;
}

int RunExport(CliContext& c) {
  if (c.args.size() > 1) {
    c.err << "usage: tallyroll-cli export [FILE.csv]\n";
    return 2;
  }
  if (c.args.empty()) {
    HistoryCsvResult result = ExportArchiveToCsv(ProgramFilePath(kFileArchive), c.out);
    if (!result.ok) c.err << result.message << "\n";
    return result.ok ? 0 : 1;
  }
  // The file is replaced whole, and only by a complete export: a damaged archive leaves it as
  // it was.
  std::ostringstream text;
  HistoryCsvResult result = ExportArchiveToCsv(ProgramFilePath(kFileArchive), text);
  if (!result.ok) {
    c.err << result.message << "\n";
    return 1;
  }
  if (!WriteFileAtomically(c.args[0], text.str())) {
    c.err << "tallyroll-cli: cannot write " << c.args[0] << WriteRefusalNote(c.args[0]) << "\n";
    return 1;
  }
  return 0;
}

const CliCommandRegistrar kImport(
    "import", "import FILE ...   write loto6.arc from history files (any known layout)", RunImport);
const CliCommandRegistrar kExport("export", "export [FILE]    the archive as a history CSV",
                                  RunExport);

}  // namespace
}  // namespace tallyroll
