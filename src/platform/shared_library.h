// A shared library opened by its SONAME when a command first needs it, so that a command that
// never uses it never maps it (nor its dependencies). The POSIX side only; the library stays
// open for the life of the process.
#pragma once

#include <string>

namespace tallyroll {

class SharedLibrary {
 public:
  // `what` names the library in the message of a failure, e.g. "libcurl".
  SharedLibrary(const char* what, const char* soname);

  // Resolves `name` into `slot` (a function pointer, or a pointer to a variable); a name that is
  // missing leaves the library failed.
  template <class Slot>
  void Bind(Slot& slot, const char* name) {
    slot = reinterpret_cast<Slot>(Find(name));
  }

  // Empty once the library and every name bound so far were found.
  const std::string& error() const { return error_; }

 private:
  void* Find(const char* name);

  void* handle_ = nullptr;
  std::string what_;
  std::string error_;
};

// A library's table of functions as first loaded, and what went wrong, if anything.
template <class Api>
struct LoadedApi {
  Api api{};
  std::string error;
};

// The table, or nullptr with the failure in `error` (when given).
template <class Api>
const Api* ApiOrFailure(const LoadedApi<Api>& loaded, std::string* error) {
  if (loaded.error.empty()) return &loaded.api;
  if (error) *error = loaded.error;
  return nullptr;
}

}  // namespace tallyroll
