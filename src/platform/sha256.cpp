#include "platform/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "platform/fileio.h"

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

struct Sha256::Context {
  EVP_MD_CTX* md = nullptr;
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  context_->md = EVP_MD_CTX_new();
  // Without a working digest no package could ever be checked: fail loudly, never quietly.
  if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
}

Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
  if (!bytes.empty() && EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) {
    throw std::runtime_error("SHA-256 update failed");
  }
}

std::array<std::uint8_t, 32> Sha256::Finish() {
  std::array<std::uint8_t, 32> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md, digest.data(), &length) != 1 || length != digest.size()) {
    throw std::runtime_error("SHA-256 final failed");
  }
  return digest;
}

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
