// The libsecret and GLib functions the secret store calls, in one table: the libraries are
// opened at run time on first use. The POSIX side only.
#pragma once

#include <libsecret/secret.h>

#include <string>

namespace tallyroll {

struct SecretApi {
  decltype(&::secret_service_get_sync) service_get_sync;
  decltype(&::secret_password_lookup_sync) password_lookup_sync;
  decltype(&::secret_password_store_sync) password_store_sync;
  decltype(&::secret_password_free) password_free;
  decltype(&::g_error_free) error_free;
  decltype(&::g_object_unref) object_unref;
};

// The table, loaded once (thread-safe); nullptr when a library cannot be loaded, and then
// `error` (when given) says so.
const SecretApi* LoadSecret(std::string* error = nullptr);

}  // namespace tallyroll
