// The digests that are the same on every system, built on the system's own SHA-256
// (sha256.cpp, windows/sha256.cpp) and file reads.
#include "platform/fileio.h"
#include "platform/sha256.h"

namespace tallyroll {
namespace {

std::string Hex(const std::array<std::uint8_t, 32>& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (std::uint8_t b : digest) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes);
  return Hex(hash.Finish());
}

std::optional<std::string> Sha256FileHex(const std::string& path, std::uint64_t* size) {
  // Piece by piece, so that a report of hundreds of megabytes is never held whole.
  Sha256 digest;
  std::uint64_t read = 0;
  const ReadStatus status = ReadRegularFileInPieces(path, [&](std::string_view piece) {
    digest.Update(piece);
    read += piece.size();
    return true;
  });
  if (status != ReadStatus::kOk) return std::nullopt;
  if (size) *size = read;
  return Hex(digest.Finish());
}

}  // namespace tallyroll
