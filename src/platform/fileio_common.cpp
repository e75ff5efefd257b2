// The file functions that are the same on every system, built on the system's own reads and
// atomic writes (fileio.cpp, windows/fileio.cpp).
#include <random>
#include <utility>

#include "platform/fileio.h"

namespace tallyroll {

FileRead ReadRegularFile(const std::string& path, std::size_t max_bytes) {
  FileRead result;
  std::string bytes;
  std::uint64_t size = 0;
  result.status = ReadRegularFileInPieces(
      path,
      [&bytes, &size](std::string_view piece) {
        if (bytes.empty()) bytes.reserve(static_cast<std::size_t>(size));
        bytes.append(piece);
        return true;
      },
      max_bytes, &size);
  if (result.ok()) result.bytes = std::move(bytes);
  return result;
}

std::string ReadFailureText(ReadStatus status) {
  switch (status) {
    case ReadStatus::kOk:
      return {};
    case ReadStatus::kMissing:
      return "ファイルがありません";
    case ReadStatus::kNotRegular:
      return "通常のファイルではありません";
    case ReadStatus::kTooLarge:
      return "ファイルが大きすぎます";
    case ReadStatus::kUnreadable:
      break;
  }
  return "ファイルを読めません";
}

std::string ReadFailureNote(ReadStatus status) {
  if (status == ReadStatus::kOk || status == ReadStatus::kMissing) return {};
  return " (" + ReadFailureText(status) + ")";
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  FileRead read = ReadRegularFile(path);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

std::string WriteRefusalNote(const std::string& path) {
  return ReplaceableName(path) ? std::string()
                               : " (" + ReadFailureText(ReadStatus::kNotRegular) + ")";
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file;
  return file.Open(path) && file.Write(bytes) && file.Commit();
}

bool CopyFileBytes(const std::string& from, const std::string& to) {
  // Piece by piece: a report of hundreds of megabytes is never held whole.
  AtomicFile out;
  if (!out.Open(to)) return false;
  const ReadStatus status =
      ReadRegularFileInPieces(from, [&out](std::string_view piece) { return out.Write(piece); });
  if (status != ReadStatus::kOk) {
    out.Discard();
    return false;
  }
  return out.Commit();
}

std::string CreateUniqueFile(const std::string& prefix) {
  static std::mt19937_64 rng(std::random_device{}());
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // A name taken by chance is drawn again; a folder that refuses every name gives up soon.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = prefix;
    for (int i = 0; i < 6; ++i) path += kChars[rng() % (sizeof kChars - 1)];
    if (CreateOwnFile(path)) return path;
    if (!NameTaken(path)) return {};
  }
  return {};
}

}  // namespace tallyroll
