// Every path the program uses: program files in the program folder, reports in the work
// folder "Data" beside them, whose stamp file keeps reports from outliving a change of history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

enum ProgramFileKind : int {
  kFileTempName = 0,
  kFileAppText = 1,
  kFileUpdateProgram = 2,
  kFileVersionedProgram = 3,
  kFileResultsXml = 4,
  kFileResultsTempXml = 6,
  kFileArchive = 7,
  kFileCellLines = 8,
  kFileSettings = 9,
};

// Report identifiers, as the analyses name them.
inline constexpr unsigned kReportConsecutive = 1021;
inline constexpr unsigned kReportBestDeletion = 1022;
inline constexpr unsigned kReportPastWinning = 1024;
inline constexpr unsigned kReportBestSelection = 1034;

// The program's version: 1.0, build 6, sub-build 0.
inline constexpr double kVersion = 1.0;
inline constexpr int kBuild = 6;
inline constexpr int kSubBuild = 0;

// Path of a program file of the given kind; empty for the unused kinds 5, 10 and 11.
std::string ProgramFilePath(int kind);

// The work folder (program folder + "Data"), without a trailing separator.
std::string WorkFolder();

// What a report's name is made of, read from the controls at the moment of the call.
struct ReportKey {
  int count = 0;                    // edit 1062
  int range = 0;                    // edit 1066
  int base = 0;                     // edit 1064
  int order = 0;                    // check box 1069
  std::int32_t signature_high = 0;  // positions 33..43
  std::int32_t signature_low = 0;   // positions 1..32
  int extra = 0;                    // run length of the consecutive-number analysis
  int draw_count = 0;               // N
};

// Makes the work folder exist and applies the stamp rule: reports made for another number of
// draws are deleted and the stamp rewritten. Skipped when draw_count is 0.
void PrepareWorkFolder(int draw_count);

// Path of the report of an analysis; nullopt for an unknown identifier (after the work folder
// and stamp have been handled as for a report). The caller tells the user.
std::optional<std::string> ReportFilePath(unsigned report_id, const ReportKey& key);

// Whether what stands at a report's name is a finished report of this analysis for this history:
// a regular file (a link does not count) that begins with `header_bytes` (the header line as
// the report writes it) in a work folder whose stamp says `draw_count` draws and records this
// file's name with its size and SHA-256 digest.
bool ReportReusable(const std::string& path, std::string_view header_bytes, int draw_count);

// Records the report just put in place at `path` in the stamp (its name, size and digest), so
// that a later run may reuse it. False when the stamp is not this history's or cannot be
// written: the report is then computed again next time.
bool RecordFinishedReport(const std::string& path, int draw_count);

// What a run finds at its report's name: this analysis's finished report of this history (to be
// reused), room to compute it (nothing was there, or whatever stood there was removed), or
// something that cannot be removed.
enum class ReportSlot { kReuse, kCompute, kBlocked };
ReportSlot ClaimReportName(const std::string& path, std::string_view header_bytes, int draw_count);
// Why no report can be made in the work folder, for the message; empty when no reason is known.
std::string WhyNoReport();

// Deletes every *.csv of the work folder, making the folder first when it is missing.
void DeleteWorkFiles();

}  // namespace tallyroll
