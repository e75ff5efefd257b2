/*
 * Opens a library with dlopen and resolves names with dlsym, keeping the first failure as text.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace tallyroll {

SharedLibrary::SharedLibrary(const char* what, const char* soname)
    : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)),
      what_(std::string(what) + " (" + soname + ")") {
  if (!handle_) error_ = what_ + " を読み込めません";
}

void* SharedLibrary::Find(const char* name) {
  if (!handle_) return nullptr;
  void* symbol = dlsym(handle_, name);
  // Later missing names leave the message of the first in place.
  if (!symbol && error_.empty()) error_ = what_ + " を読み込めません (" + name + " がありません)";
  return symbol;
}

}  // namespace tallyroll
