#pragma once

// trawler-sign: the maintainer's tool for signed update lists. It makes an
// Ed25519 key pair, signs an update descriptor (writing "<file>.sig" beside
// it), checks a signature, prints a package's SHA-256 and size for the
// descriptor's SHA256 and SIZE elements, and makes a settings store trust a
// further key (for an update server of one's own).

#include <ostream>
#include <string>
#include <vector>

namespace trawler::sign {

// Runs the command in `args` (without the program name); returns the exit
// code: 0 done, 1 failed (a bad signature, an unreadable or unwritable
// file), 2 usage error.
int RunSignTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

const char *SignHelpText();

}  // namespace trawler::sign
