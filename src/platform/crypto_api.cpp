/*
 * Opens libcrypto at run time and fills one table of digest function pointers, which every caller
 * of LoadCrypto then shares.
 */
#include "platform/crypto_api.h"

#include "platform/shared_library.h"

namespace tallyroll {
namespace {

LoadedApi<CryptoApi> Load() {
  LoadedApi<CryptoApi> loaded;
  CryptoApi& api = loaded.api;
  SharedLibrary library("libcrypto", "libcrypto.so.3");
  library.Bind(api.md_ctx_new, "EVP_MD_CTX_new");
  library.Bind(api.md_ctx_free, "EVP_MD_CTX_free");
  library.Bind(api.sha256, "EVP_sha256");
  library.Bind(api.digest_init_ex, "EVP_DigestInit_ex");
  library.Bind(api.digest_update, "EVP_DigestUpdate");
  library.Bind(api.digest_final_ex, "EVP_DigestFinal_ex");
  loaded.error = library.error();
  return loaded;
}

}  // namespace

const CryptoApi* LoadCrypto(std::string* error) {
  // The static runs Load on the first call only, so a failed load is kept too and not retried.
  static const LoadedApi<CryptoApi> loaded = Load();
  return ApiOrFailure(loaded, error);
}

}  // namespace tallyroll
