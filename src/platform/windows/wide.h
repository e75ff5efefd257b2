// UTF-8, the program's own text, to and from the UTF-16 of the Windows interfaces.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll::windows {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// The system's description of a Windows error code, in UTF-8 without the line end.
std::string ErrorText(unsigned long code);

}  // namespace tallyroll::windows
