// tallyroll-cli import FILE.csv / export [FILE.csv]: the archive to and from a history CSV.
#include <fstream>
#include <ostream>

#include "cli/commands.h"
#include "files/file_names.h"
#include "importer/history_import.h"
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
  std::ofstream file;
  std::ostream* out = &c.out;
  if (!c.args.empty()) {
    file.open(c.args[0], std::ios::binary);
    if (!file) {
      c.err << "tallyroll-cli: cannot write " << c.args[0] << "\n";
      return 1;
    }
    out = &file;
  }
  HistoryCsvResult result = ExportArchiveToCsv(ProgramFilePath(kFileArchive), *out);
  if (!result.ok) c.err << result.message << "\n";
  return result.ok ? 0 : 1;
}

const CliCommandRegistrar kImport(
    "import", "import FILE ...   write loto6.arc from history files (any known layout)", RunImport);
const CliCommandRegistrar kExport("export", "export [FILE]    the archive as a history CSV",
                                  RunExport);

}  // namespace
}  // namespace tallyroll
