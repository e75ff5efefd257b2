// SHA-256 (FIPS 180-4), for checking a downloaded package against its published digest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

class Sha256 {
 public:
  Sha256();
  void Update(std::string_view bytes);
  // The digest; the object is spent afterwards.
  std::array<std::uint8_t, 32> Finish();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes
};

// Lower-case hex digest of the bytes, and of a file (nullopt when it cannot be read).
std::string Sha256Hex(std::string_view bytes);
std::optional<std::string> Sha256FileHex(const std::string& path);

}  // namespace tallyroll
