/*
 * Computes SHA-256 with libcrypto's EVP functions, reached through the table LoadCrypto returns.
 * The constructor starts one digest, Update feeds it piece by piece and Finish closes it; a
 * failure in any of the three is thrown as std::runtime_error.
 */
#include "platform/sha256.h"

#include <stdexcept>

#include "platform/crypto_api.h"
#include "platform/fileio.h"

namespace tallyroll {
struct Sha256::Context {
  const CryptoApi* api = nullptr;
  EVP_MD_CTX* md = nullptr;
  // Runs even when the constructor throws, as context_ is built by then; a null api means nothing
  // was allocated.
  ~Context() {
    if (api) api->md_ctx_free(md);
  }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  // Without a working digest no package could ever be checked: fail loudly, never quietly.
  std::string error;
  const CryptoApi* api = LoadCrypto(&error);
  if (!api) throw std::runtime_error(error);
  context_->api = api;
  context_->md = api->md_ctx_new();
  if (!context_->md || api->digest_init_ex(context_->md, api->sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
}

// Defaulted here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
  if (!bytes.empty() &&
      context_->api->digest_update(context_->md, bytes.data(), bytes.size()) != 1) {
    throw std::runtime_error("SHA-256 update failed");
  }
}

std::array<std::uint8_t, 32> Sha256::Finish() {
  std::array<std::uint8_t, 32> digest{};
  unsigned int length = 0;
  if (context_->api->digest_final_ex(context_->md, digest.data(), &length) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-256 final failed");
  }
  return digest;
}

}  // namespace tallyroll
