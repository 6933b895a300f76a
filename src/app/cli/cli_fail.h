#pragma once
// How trawler-cli reports an error: "trawler-cli: MESSAGE" on standard error.

#include <string>

namespace trawler::cli {

void Fail(const std::string &message);
// The same, giving back the exit code the command ends with.
int Fail(const std::string &message, int code);

}  // namespace trawler::cli
