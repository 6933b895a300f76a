// Runs a block with the effective user "nobody" when the tests run as root, so that folder
// permissions apply (root writes into a read-only folder as if it were not).
#pragma once

#include <unistd.h>

class AsUnprivilegedUser {
 public:
  AsUnprivilegedUser() : FWasRoot(::geteuid() == 0) {
    if (FWasRoot) FOk = ::seteuid(65534) == 0;
  }
  ~AsUnprivilegedUser() {
    if (FWasRoot && FOk) (void)::seteuid(0);
  }
  AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
  AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

  // False when the user could not be changed (the block then runs as root).
  bool Ok() const { return !FWasRoot || FOk; }

 private:
  bool FWasRoot;
  bool FOk = false;
};
