#include "platform/command_output.h"

#include <windows.h>

#include <chrono>
#include <vector>

#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

using Clock = std::chrono::steady_clock;

// More than any password; a command that prints more is cut off here.
constexpr std::size_t kMaxOutput = 64 * 1024;

// Closes a handle when it goes out of scope.
struct Handle {
  HANDLE h = nullptr;
  ~Handle() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

std::wstring Shell() {
  const wchar_t* comspec = _wgetenv(L"ComSpec");
  return comspec && *comspec ? comspec : L"C:\\Windows\\System32\\cmd.exe";
}

}  // namespace

std::optional<std::string> FirstOutputLine(const std::string& command_line, int timeout_ms) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle read_end, write_end, null_in;
  if (!CreatePipe(&read_end.h, &write_end.h, &inherit, 0)) return std::nullopt;
  SetHandleInformation(read_end.h, HANDLE_FLAG_INHERIT, 0);
  null_in.h = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
  if (null_in.h == INVALID_HANDLE_VALUE) return std::nullopt;

  // A job of its own, so that a timeout ends whatever the command line started.
  Handle job;
  job.h = CreateJobObjectW(nullptr, nullptr);
  if (!job.h) return std::nullopt;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  // Our standard error, as an inheritable handle of its own (none when there is none).
  Handle error_out;
  if (HANDLE err = GetStdHandle(STD_ERROR_HANDLE); err && err != INVALID_HANDLE_VALUE) {
    DuplicateHandle(GetCurrentProcess(), err, GetCurrentProcess(), &error_out.h, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
  }

  // The child inherits these handles and no other one of ours.
  HANDLE inherited[3] = {null_in.h, write_end.h, error_out.h};
  const DWORD inherited_count = error_out.h ? 3 : 2;
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<char> list_memory(list_size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size)) return std::nullopt;
  struct ListEnd {
    LPPROC_THREAD_ATTRIBUTE_LIST list;
    ~ListEnd() { DeleteProcThreadAttributeList(list); }
  } list_end{attributes};
  if (!UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                 inherited_count * sizeof(HANDLE), nullptr, nullptr)) {
    return std::nullopt;
  }

  // The command line as the user typed it, run by the command interpreter.
  const std::wstring shell = Shell();
  std::wstring line = L"\"" + shell + L"\" /d /s /c \"" + windows::Widen(command_line) + L"\"";
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = null_in.h;
  startup.StartupInfo.hStdOutput = write_end.h;
  startup.StartupInfo.hStdError = error_out.h ? error_out.h : null_in.h;
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(shell.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                      nullptr, &startup.StartupInfo, &info)) {
    return std::nullopt;
  }
  Handle process, thread;
  process.h = info.hProcess;
  thread.h = info.hThread;
  if (!AssignProcessToJobObject(job.h, process.h)) {
    TerminateProcess(process.h, 1);
    return std::nullopt;
  }
  ResumeThread(thread.h);
  CloseHandle(write_end.h);
  write_end.h = nullptr;

  std::string output;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool timed_out = false;
  // Anonymous pipes cannot wait with a timeout: what has arrived is looked at every few ms.
  while (output.find('\n') == std::string::npos && output.size() < kMaxOutput) {
    if (Clock::now() >= deadline) {
      timed_out = true;
      break;
    }
    DWORD available = 0;
    if (!PeekNamedPipe(read_end.h, nullptr, 0, nullptr, &available, nullptr)) break;  // closed
    if (available == 0) {
      Sleep(10);
      continue;
    }
    char buffer[4096];
    DWORD n = 0;
    if (!ReadFile(read_end.h, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr) ||
        n == 0) {
      break;
    }
    output.append(buffer, n);
  }
  if (timed_out) {
    TerminateJobObject(job.h, 1);
    return std::nullopt;
  }
  // The line is there; the command is given the rest of the time to end on its own.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (WaitForSingleObject(process.h, static_cast<DWORD>(left > 0 ? left : 0)) != WAIT_OBJECT_0) {
    TerminateJobObject(job.h, 1);
    return std::nullopt;
  }
  DWORD status = 1;
  if (!GetExitCodeProcess(process.h, &status) || status != 0) return std::nullopt;
  const std::size_t end = output.find('\n');
  std::string first = output.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (first.empty()) return std::nullopt;
  return first;
}

}  // namespace tallyroll
