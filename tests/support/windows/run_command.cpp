// The command runner of the Windows test programs: the program is started with CreateProcessW
// on a command line quoted as the C runtime splits it, with its three standard streams on pipes
// that threads of this process feed and drain, so that neither side blocks on a full pipe.
#include <windows.h>

#include <string>
#include <thread>

#include "platform/windows/wide.h"
#include "support/run_command.h"

namespace tallyroll {

namespace {

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they stay.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring NativePath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return windows::Widen(path);
}

void Drain(HANDLE pipe, std::string& into) {
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
    into.append(buffer, read);
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  // The end the child inherits is inheritable, the one this process keeps is not.
  bool Open(bool child_reads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inherit, 0)) return false;
    return SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0) != 0;
  }
  void Close(HANDLE& h) {
    if (h) CloseHandle(h);
    h = nullptr;
  }
  ~Pipe() {
    Close(read);
    Close(write);
  }
};

}  // namespace

std::string CliPath() {
  return std::string(TALLYROLL_BINARY_DIR) + "/tallyroll-cli.exe";
}

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
  CommandResult result;
  Pipe in, out, err;
  if (!in.Open(true) || !out.Open(false) || !err.Open(false)) {
    result.err = "CreatePipe failed with error " + std::to_string(GetLastError()) + "\n";
    return result;
  }
  const std::wstring path = NativePath(program);
  std::wstring line = Quoted(path);
  for (const auto& a : args) line += L" " + Quoted(windows::Widen(a));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  // wine, with many test programs at once, now and then fails a start it takes a moment later:
  // a few tries, then the reason in the result.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(200);
    started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process) != 0;
  }
  if (!started) {
    result.err = "CreateProcessW failed with error " + std::to_string(GetLastError()) + "\n";
    return result;
  }
  CloseHandle(process.hThread);
  // Only the child holds these ends now: its exit closes the pipes.
  in.Close(in.read);
  out.Close(out.write);
  err.Close(err.write);

  std::thread feed([&] {
    DWORD written = 0;
    std::size_t done = 0;
    while (done < input.size() &&
           WriteFile(in.write, input.data() + done, static_cast<DWORD>(input.size() - done),
                     &written, nullptr)) {
      done += written;
    }
    in.Close(in.write);
  });
  std::thread drain_err([&] { Drain(err.read, result.err); });
  Drain(out.read, result.out);
  drain_err.join();
  feed.join();

  // A hung child fails the test, not the run.
  if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return result;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  result.exit_code = static_cast<int>(code);
  return result;
}

}  // namespace tallyroll
