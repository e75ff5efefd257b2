// SHA-256, for checking a downloaded package against its published digest. The digest comes
// from OpenSSL's libcrypto; nothing above the platform layer sees its headers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void Update(std::string_view bytes);
  // The digest; the object is spent afterwards.
  std::array<std::uint8_t, 32> Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Lower-case hex digest of the bytes, and of a regular file, read piece by piece (nullopt when
// it cannot be read; `size`, when given, gets the number of bytes digested).
std::string Sha256Hex(std::string_view bytes);
std::optional<std::string> Sha256FileHex(const std::string& path, std::uint64_t* size = nullptr);

}  // namespace tallyroll
