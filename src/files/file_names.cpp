#include "files/file_names.h"

#include <cstring>
#include <string>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

constexpr const char* kStampFile = "rowvalue.bin";

std::string VersionText() {
  std::string text = Format("%.1f_%d_%d", kVersion, kBuild, kSubBuild);
  for (char& c : text) {
    if (c == '.') c = '_';
  }
  return text;
}

// Least significant byte first whatever the machine: 2131 is 0x853 and gives the bytes 53 08 00
// 00.
std::string StampBytes(int n) {
  std::uint32_t v = static_cast<std::uint32_t>(n);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

std::string StampPath() {
  return WorkFolder() + "/" + kStampFile;
}

// The stamp's draw count, then one line per finished report: its file name, size and SHA-256
// digest, separated by tabs. A stamp of only the draw count lets no report be reused.
bool StampSays(const std::optional<std::string>& stamp, int draw_count) {
  return stamp && stamp->size() >= 4 && stamp->compare(0, 4, StampBytes(draw_count)) == 0;
}

std::string RecordLine(const std::string& name, std::size_t size, const std::string& digest) {
  return name + "\t" + std::to_string(size) + "\t" + digest + "\n";
}

// The stamp's records without the one of `name`.
std::string RecordsWithout(std::string_view records, const std::string& name) {
  std::string kept;
  const std::string prefix = name + "\t";
  while (!records.empty()) {
    const std::size_t lf = records.find('\n');
    const std::string_view line = records.substr(0, lf == std::string_view::npos ? lf : lf + 1);
    if (!line.starts_with(prefix) && line.ends_with('\n')) kept.append(line);
    records.remove_prefix(line.size());
  }
  return kept;
}

bool AnyReportLeft(const std::string& folder) {
  return AnyFileMatching(folder, "*.csv");
}

}  // namespace

// File names are appended with no separator, so ProgramFolder() must end with one. An unknown kind
// gives an empty string.
std::string ProgramFilePath(int kind) {
  const std::string& folder = ProgramFolder();
  switch (kind) {
    case kFileTempName:
      return folder + UniqueTempName(folder);
    case kFileAppText:
      return folder + "app.txt";
    case kFileUpdateProgram:
      return folder + "AppUpdate";
    case kFileVersionedProgram:
      return folder + Format("%s_%s", ProgramName(), VersionText().c_str()) + ProgramExtension();
    case kFileResultsXml:
      return folder + "mizuho.xml";
    case kFileResultsTempXml:
      return folder + "miztmp.xml";
    case kFileArchive:
      return folder + "loto6.arc";
    case kFileCellLines:
      return folder + "download.txt";
    case kFileSettings:
      return folder + ProgramName() + ".ini";
    default:
      return {};
  }
}

std::string WorkFolder() {
  return ProgramFolder() + "Data";
}

void PrepareWorkFolder(int draw_count) {
  const std::string folder = WorkFolder();
  if (!FileExists(folder)) MakeDirectories(folder);
  if (draw_count <= 0) return;
  const std::string stamp = folder + "/" + kStampFile;
  // A stamp that is short or cannot be read counts as a different number of draws; a missing
  // one is only created.
  if (StampSays(ReadFileBytes(stamp), draw_count)) return;
  if (NameTaken(stamp)) {
    DeleteMatching(folder, "*.csv");
    // A report that could not be deleted keeps the old stamp, so that it is never reused.
    if (AnyReportLeft(folder)) return;
  }
  // The stamp is the program's own: a FIFO or the like at its name goes (a write would refuse
  // to replace it).
  if (!ReplaceableName(stamp)) RemoveFile(stamp);
  WriteFileAtomically(stamp, StampBytes(draw_count));
}

// Asking for a path can delete reports, because the folder is first brought to k.draw_count. With
// range 100, base 5, order 1 and count 10, the past-winning report is 100_5_1_10.csv.
std::optional<std::string> ReportFilePath(unsigned report_id, const ReportKey& k) {
  PrepareWorkFolder(k.draw_count);
  const std::string folder = WorkFolder();
  switch (report_id) {
    case kReportPastWinning:
      return Format("%s/%d_%d_%d_%d.csv", folder.c_str(), k.range, k.base, k.order, k.count);
    case kReportBestSelection:
      return Format("%s/%d_%d_%d_%ld_%ld_%d.csv", folder.c_str(), k.range, k.base, k.order,
                    static_cast<long>(k.signature_high), static_cast<long>(k.signature_low),
                    k.count);
    case kReportConsecutive:
      return Format("%s/ren%d_%d_%d_%d_%d.csv", folder.c_str(), k.range, k.base, k.order, k.extra,
                    k.count);
    case kReportBestDeletion:
      // Built from the same fields as best selection; the del prefix alone keeps the two from
      // sharing a file.
      return Format("%s/del%d_%d_%d_%ld_%ld_%d.csv", folder.c_str(), k.range, k.base, k.order,
                    static_cast<long>(k.signature_high), static_cast<long>(k.signature_low),
                    k.count);
    default:
      return std::nullopt;
  }
}

namespace {

// Whether the file begins with `prefix`, reading no more of it than that.
bool FileStartsWith(const std::string& path, std::string_view prefix) {
  std::string head;
  const ReadStatus status = ReadRegularFileInPieces(path, [&](std::string_view piece) {
    head.append(piece.substr(0, prefix.size() - head.size()));
    return head.size() < prefix.size();
  });
  return status == ReadStatus::kOk && head == prefix;
}

}  // namespace

bool ReportReusable(const std::string& path, std::string_view header_bytes, int draw_count) {
  if (draw_count <= 0 || header_bytes.empty() || !IsRegularFileNoFollow(path)) return false;
  const auto stamp = ReadFileBytes(StampPath());
  if (!StampSays(stamp, draw_count)) return false;
  if (!FileStartsWith(path, header_bytes)) return false;
  // The file must be the very report the run finished: same size, same digest.
  std::uint64_t size = 0;
  const std::optional<std::string> digest = Sha256FileHex(path, &size);
  if (!digest) return false;
  const std::string record = RecordLine(FileNameOf(path), static_cast<std::size_t>(size), *digest);
  const std::string_view records = std::string_view(*stamp).substr(4);
  return records.starts_with(record) || records.find("\n" + record) != std::string_view::npos;
}

bool RecordFinishedReport(const std::string& path, int draw_count) {
  if (draw_count <= 0) return false;
  const std::string stamp_path = StampPath();
  const auto stamp = ReadFileBytes(stamp_path);
  // A stamp of another history would make the record count for reports it never saw.
  if (!StampSays(stamp, draw_count) || !IsRegularFileNoFollow(path)) return false;
  std::uint64_t size = 0;
  const std::optional<std::string> digest = Sha256FileHex(path, &size);
  if (!digest) return false;
  const std::string name = FileNameOf(path);
  const std::string bytes = stamp->substr(0, 4) + RecordsWithout(stamp->substr(4), name) +
                            RecordLine(name, static_cast<std::size_t>(size), *digest);
  return WriteFileAtomically(stamp_path, bytes);
}

ReportSlot ClaimReportName(const std::string& path, std::string_view header_bytes, int draw_count) {
  if (!NameTaken(path)) return ReportSlot::kCompute;
  if (ReportReusable(path, header_bytes, draw_count)) return ReportSlot::kReuse;
  // Junk, an empty file, a folder, a link, another history's report: computed again.
  return RemoveFile(path) ? ReportSlot::kCompute : ReportSlot::kBlocked;
}

// Checks existence before write access, so the text names the first obstacle; an empty result
// means neither was found.
std::string WhyNoReport() {
  const std::string folder = WorkFolder();
  if (!IsDirectory(folder)) return "作業フォルダ " + folder + " を作成できません。";
  if (!FolderWritable(folder)) return "作業フォルダ " + folder + " に書き込めません。";
  return {};
}

// The stamp is not a *.csv file and stays, so a matching one still spares the next report a
// renewed clearing.
void DeleteWorkFiles() {
  const std::string folder = WorkFolder();
  if (!FileExists(folder)) MakeDirectories(folder);
  DeleteMatching(folder, "*.csv");
}

}  // namespace tallyroll
