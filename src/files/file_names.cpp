#include "files/file_names.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/fileio.h"
#include "platform/paths.h"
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

std::string StampBytes(int n) {
  std::uint32_t v = static_cast<std::uint32_t>(n);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

bool AnyReportLeft(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && WildcardMatch("*.csv", entry.path().filename().string())) {
      return true;
    }
  }
  return false;
}

}  // namespace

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
  auto bytes = ReadFileBytes(stamp);
  if (bytes && bytes->size() >= 4 && bytes->compare(0, 4, StampBytes(draw_count)) == 0) return;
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
      return Format("%s/del%d_%d_%d_%ld_%ld_%d.csv", folder.c_str(), k.range, k.base, k.order,
                    static_cast<long>(k.signature_high), static_cast<long>(k.signature_low),
                    k.count);
    default:
      return std::nullopt;
  }
}

bool ReportReusable(const std::string& path, std::string_view header_bytes, int draw_count) {
  if (draw_count <= 0 || header_bytes.empty() || !IsRegularFileNoFollow(path)) return false;
  const auto stamp = ReadFileBytes(WorkFolder() + "/" + kStampFile);
  if (!stamp || stamp->size() < 4 || stamp->compare(0, 4, StampBytes(draw_count)) != 0) {
    return false;
  }
  const auto report = ReadFileBytes(path);
  return report && std::string_view(*report).starts_with(header_bytes);
}

ReportSlot ClaimReportName(const std::string& path, std::string_view header_bytes, int draw_count) {
  if (!NameTaken(path)) return ReportSlot::kCompute;
  if (ReportReusable(path, header_bytes, draw_count)) return ReportSlot::kReuse;
  // Junk, an empty file, a folder, a link, another history's report: computed again.
  return RemoveFile(path) ? ReportSlot::kCompute : ReportSlot::kBlocked;
}

std::string WhyNoReport() {
  const std::string folder = WorkFolder();
  if (!IsDirectory(folder)) return "作業フォルダ " + folder + " を作成できません。";
  if (!FolderWritable(folder)) return "作業フォルダ " + folder + " に書き込めません。";
  return {};
}

void DeleteWorkFiles() {
  const std::string folder = WorkFolder();
  if (!FileExists(folder)) MakeDirectories(folder);
  DeleteMatching(folder, "*.csv");
}

}  // namespace tallyroll
