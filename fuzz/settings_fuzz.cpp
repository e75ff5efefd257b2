// The settings reader on a settings file of any content: the profile reader and the main
// dialog's settings must read it or fall back to defaults, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/profile.h"
#include "settings/main_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path =
      "/tmp/tallyroll-fuzz-settings-" + std::to_string(::getpid()) + ".ini";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    // A plain write: the fuzzer needs speed, not the atomic rewrite's fsync.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) return 0;
  }
  tallyroll::MainSettings settings;
  tallyroll::LoadMainSettings(path, settings);
  tallyroll::GetProfileText(path, "mail", "server", "");
  tallyroll::GetProfileInteger(path, "option", "Optimize", -1);
  std::remove(path.c_str());
  return 0;
}
