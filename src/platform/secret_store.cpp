/*
 * Keeps mail passwords in the desktop's Secret Service through libsecret, filed under server and
 * user. Each public function first looks for a session bus, then loads the function table, and
 * only then makes its blocking call, so a missing bus or library is an ordinary failure. Lookup
 * and store share one schema and the same two attributes, which is how one finds what the other
 * wrote. Strings and errors the library hands over are copied and then released here.
 */
#include "platform/secret_store.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/secret_api.h"

namespace tallyroll {
namespace {

const SecretSchema* MailSchema() {
  // The attribute names must stay equal to those passed in the lookup and store calls, and the
  // entry with the null name ends the list.
  static const SecretSchema schema = {"io.tallyroll.MailPassword",
                                      SECRET_SCHEMA_NONE,
                                      {
                                          {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// Without a session bus GLib would try to start one (dbus-launch); a program run from cron or
// over ssh must not do that, so the absence of a bus is found here first.
bool SessionBusKnown(std::string& error) {
  // An address that is set and not empty is taken as it stands; whether a bus answers there shows
  // only in the later call.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    struct stat st {};
    // With XDG_RUNTIME_DIR=/run/user/1000 this tests /run/user/1000/bus, which must be a socket
    // and not just any file.
    if (stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
      return true;
  }
  error = "no D-Bus session bus";
  return false;
}

// Takes over the error: the message is copied before the error is freed. A null error is allowed
// and gives "unknown error".
std::string TakeError(const SecretApi& api, GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) api.error_free(error);
  return text;
}

}  // namespace

bool SecretServiceReachable() {
  std::string error_text;
  if (!SessionBusKnown(error_text)) return false;
  const SecretApi* api = LoadSecret();
  if (!api) return false;
  GError* error = nullptr;
  // Opening a session is a call the service itself must answer.
  SecretService* service = api->service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (error) api->error_free(error);
  if (!service) return false;
  api->object_unref(service);
  return true;
}

SecretLookup LookupMailPassword(const std::string& server, const std::string& user) {
  SecretLookup result;
  if (!SessionBusKnown(result.error)) return result;
  const SecretApi* api = LoadSecret(&result.error);
  if (!api) return result;
  GError* error = nullptr;
  // The attributes are name and value pairs closed by a nullptr; without it the call would read
  // past its arguments.
  gchar* password = api->password_lookup_sync(MailSchema(), nullptr, &error, "server",
                                              server.c_str(), "user", user.c_str(), nullptr);
  if (error) {
    result.error = TakeError(*api, error);
    if (password) api->password_free(password);
    return result;
  }
  // No password and no error means the service answered but holds no such entry, which is kept
  // apart from a failure.
  if (!password) {
    result.status = SecretStatus::kNotFound;
    return result;
  }
  result.status = SecretStatus::kOk;
  result.password = password;
  api->password_free(password);
  return result;
}

SecretStatus StoreMailPassword(const std::string& server, const std::string& user,
                               const std::string& password, std::string& error_text) {
  if (!SessionBusKnown(error_text)) return SecretStatus::kUnavailable;
  const SecretApi* api = LoadSecret(&error_text);
  if (!api) return SecretStatus::kUnavailable;
  // The label is only for people to read in a keyring program; lookups go by the attributes.
  const std::string label = "Tallyroll mail password for " + user + " on " + server;
  GError* error = nullptr;
  const gboolean stored = api->password_store_sync(
      MailSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error,
      "server", server.c_str(), "user", user.c_str(), nullptr);
  // A false result without an error is a failure too, and TakeError copes with the null error
  // then.
  if (error || !stored) {
    error_text = TakeError(*api, error);
    return SecretStatus::kUnavailable;
  }
  return SecretStatus::kOk;
}

}  // namespace tallyroll
