// Decodes ISO-2022-JP with the C library's converter, independent of the encoder under test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyroll {

// UTF-8 text, or nullopt when the bytes are not valid ISO-2022-JP.
std::optional<std::string> DecodeIso2022Jp(std::string_view bytes);

}  // namespace tallyroll
