// The libcrypto functions of the SHA-256 digest, in one table: the library is opened at run
// time on first use. The POSIX side only (Windows digests with CNG).
#pragma once

#include <openssl/evp.h>

#include <string>

namespace tallyroll {

struct CryptoApi {
  decltype(&::EVP_MD_CTX_new) md_ctx_new;
  decltype(&::EVP_MD_CTX_free) md_ctx_free;
  decltype(&::EVP_sha256) sha256;
  decltype(&::EVP_DigestInit_ex) digest_init_ex;
  decltype(&::EVP_DigestUpdate) digest_update;
  decltype(&::EVP_DigestFinal_ex) digest_final_ex;
};

// The table, loaded once (thread-safe); nullptr when libcrypto cannot be loaded, and then
// `error` (when given) says so.
const CryptoApi* LoadCrypto(std::string* error = nullptr);

}  // namespace tallyroll
