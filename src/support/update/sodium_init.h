#pragma once

// libsodium must be initialised once before its first use; every user of it
// calls this first. Aborts when the library cannot start (it then has no
// source of randomness, and no signature could be trusted).

namespace trawler::update {

void EnsureSodium();

}  // namespace trawler::update
