/*
 * Runs microsocks as a child process for one test, with its log kept in a private temporary
 * folder; the constructor refuses when the program is missing, and the destructor stops the
 * process.
 */
#include "testlib/microsocks_server.h"

#include <unistd.h>

#include <stdexcept>

namespace trawler::testsupport {

bool MicrosocksServer::Installed() { return ::access(kProgram, X_OK) == 0; }

MicrosocksServer::MicrosocksServer() : dir_("trawler-microsocks") {
  if (!Installed()) throw std::runtime_error(kMissing);
  // StartOnFreePort gets a lambda that starts microsocks on the port it is given, with the
  // listening address, outgoing address and credentials, and a second lambda that reads the log.
  port_ = StartOnFreePort(
      process_, kProgram,
      [this](int port) {
        return process_.Start({kProgram, "-i", "127.0.0.1", "-p", std::to_string(port), "-b",
                               kOutgoingAddress, "-u", User(), "-P", Password()},
                              dir_.Path() + "/microsocks.log");
      },
      [this] { return Log(); });
}

MicrosocksServer::~MicrosocksServer() { process_.Stop(); }

std::string MicrosocksServer::Log() const { return ReadTextFile(dir_.Path() + "/microsocks.log"); }

}  // namespace trawler::testsupport
