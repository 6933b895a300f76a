#include "support/update/sodium_init.h"

#include <sodium.h>

#include <cstdlib>

namespace trawler::update {

void EnsureSodium() {
  // sodium_init() is safe to call repeatedly and from several threads.
  if (sodium_init() < 0) std::abort();
}

}  // namespace trawler::update
