// Reads a mail the test SMTP server stored: the subject and the body lines, decoded from
// ISO-2022-JP with the C library's converter.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

struct ReceivedMail {
  std::string subject;  // the encoded word of the Subject header, decoded
  std::vector<std::string> body;
};

ReceivedMail ReadReceivedMail(const std::string& raw);

}  // namespace tallyroll
