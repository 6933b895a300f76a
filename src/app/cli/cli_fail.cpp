/*
 * Writes "trawler-cli: MESSAGE" to standard error; the second overload also hands back an exit
 * code so the caller can return it at once.
 */
#include "app/cli/cli_fail.h"

#include <cstdio>

namespace trawler::cli {

void Fail(const std::string &message) {
  std::fprintf(stderr, "trawler-cli: %s\n", message.c_str());
}

int Fail(const std::string &message, int code) {
  Fail(message);
  return code;
}

}  // namespace trawler::cli
