#include "testlib/microsocks_server.h"

#include <unistd.h>

#include <stdexcept>

namespace trawler::testsupport {

bool MicrosocksServer::Installed() { return ::access(kProgram, X_OK) == 0; }

MicrosocksServer::MicrosocksServer() : dir_("trawler-microsocks") {
  if (!Installed()) throw std::runtime_error(kMissing);
  std::string lastLog;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreeLoopbackPort();
    if (!process_.Start({kProgram, "-i", "127.0.0.1", "-p", std::to_string(port_), "-b",
                         kOutgoingAddress, "-u", User(), "-P", Password()},
                        dir_.Path() + "/microsocks.log"))
      throw std::runtime_error("cannot start " + std::string(kProgram));
    if (WaitForPort(port_, std::chrono::seconds(5), [this] { return process_.Running(); })) return;
    process_.Stop();
    lastLog = Log();
  }
  throw std::runtime_error("microsocks did not start on 127.0.0.1: " + lastLog);
}

MicrosocksServer::~MicrosocksServer() { process_.Stop(); }

std::string MicrosocksServer::Log() const { return ReadTextFile(dir_.Path() + "/microsocks.log"); }

}  // namespace trawler::testsupport
