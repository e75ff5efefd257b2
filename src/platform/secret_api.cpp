/*
 * Fills one table with the libsecret, GLib and GObject functions, bound by name from libraries
 * opened at run time, and hands out that same table, or the reason it could not be loaded, on each
 * call.
 */
#include "platform/secret_api.h"

#include "platform/shared_library.h"

namespace tallyroll {
namespace {

LoadedApi<SecretApi> Load() {
  LoadedApi<SecretApi> loaded;
  SecretApi& api = loaded.api;
  SharedLibrary secret("libsecret", "libsecret-1.so.0");
  secret.Bind(api.service_get_sync, "secret_service_get_sync");
  secret.Bind(api.password_lookup_sync, "secret_password_lookup_sync");
  secret.Bind(api.password_store_sync, "secret_password_store_sync");
  secret.Bind(api.password_free, "secret_password_free");
  SharedLibrary glib("GLib", "libglib-2.0.so.0");
  glib.Bind(api.error_free, "g_error_free");
  SharedLibrary gobject("GObject", "libgobject-2.0.so.0");
  gobject.Bind(api.object_unref, "g_object_unref");
  for (const SharedLibrary* library : {&secret, &glib, &gobject}) {
    // Only the first error is kept, in the order libsecret, GLib, GObject.
    if (loaded.error.empty()) loaded.error = library->error();
  }
  return loaded;
}

}  // namespace

const SecretApi* LoadSecret(std::string* error) {
  // A failed load is kept as well: later calls report the same error and do not try again.
  static const LoadedApi<SecretApi> loaded = Load();
  return ApiOrFailure(loaded, error);
}

}  // namespace tallyroll
