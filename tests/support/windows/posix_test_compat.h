// Included first in every test file of the Windows build (-include): mkdtemp, setenv and
// unsetenv, which the C library of Windows lacks and test fixtures use for their scratch folders
// and environment changes.
#pragma once

#include <direct.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

// Replaces the trailing "XXXXXX" of `pattern` and creates that folder, as POSIX mkdtemp does.
inline char* mkdtemp(char* pattern) {
  const std::size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937_64 rng(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i) pattern[i] = kChars[rng() % 36];
    if (_mkdir(pattern) == 0) return pattern;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// _putenv_s changes the process environment as well as the C library's copy, so that programs
// the test starts and the platform layer's GetEnvironmentVariableW see the change too.
inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name) != nullptr) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

// An empty value removes the variable.
inline int unsetenv(const char* name) {
  return _putenv_s(name, "") == 0 ? 0 : -1;
}
