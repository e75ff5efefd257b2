// Decodes ISO-2022-JP independently of the encoder under test: with the C library's converter,
// on Windows with the system's code page 932.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

// UTF-8 text, or nullopt when the bytes are not valid ISO-2022-JP.
std::optional<std::string> DecodeIso2022Jp(std::string_view bytes);

}  // namespace tallyroll
