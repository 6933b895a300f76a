/*
 * Runs tinyproxy through StartOnFreePort. For each port tried, a configuration is written into a
 * private TempDir, and the proxy's log file is read from that directory.
 */
#include "testlib/tinyproxy_server.h"

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>

namespace trawler::testsupport {

TinyproxyServer::TinyproxyServer() : dir_("trawler-tinyproxy") {
  // Fails at once with an install hint when the program is absent, instead of after five failed
  // start tries.
  if (::access(kProgram, X_OK) != 0)
    throw std::runtime_error(std::string(kProgram) +
                             " is missing: install Debian's tinyproxy package "
                             "(./run.sh test installs it)");
  const std::string prefix = dir_.Path();
  const std::string output = prefix + "/output.log";
  // The whole configuration is rewritten on each try because the port is part of it. BasicAuth
  // takes its credentials from User() and Password().
  auto start = [&](int port) {
    std::string conf;
    if (::geteuid() == 0) {
      // tinyproxy drops root rights to this user; keep root so it can write its log
      // in our private folder.
      conf += "User root\nGroup root\n";
    }
    conf += "Port " + std::to_string(port) + "\n";
    conf += "Listen 127.0.0.1\n";
    conf += "Timeout 30\n";
    conf += "MaxClients 20\n";
    conf += "Allow 127.0.0.1\n";
    conf += "LogLevel Info\n";
    conf += "LogFile \"" + prefix + "/tinyproxy.log\"\n";
    conf += "PidFile \"" + prefix + "/tinyproxy.pid\"\n";
    conf += "BasicAuth " + User() + " " + Password() + "\n";
    conf += "DisableViaHeader Yes\n";
    WriteTextFile(prefix + "/tinyproxy.conf", conf);
    return process_.Start({kProgram, "-d", "-c", prefix + "/tinyproxy.conf"}, output);
  };
  // When every try fails, the error shows the captured stdout and stderr, followed by tinyproxy's
  // own log file.
  port_ = StartOnFreePort(process_, kProgram, start,
                          [&] { return ReadTextFile(output) + Log(); });
}

// Stops the proxy before the TempDir member removes the folder it writes into.
TinyproxyServer::~TinyproxyServer() { process_.Stop(); }

std::string TinyproxyServer::Log() const { return ReadTextFile(dir_.Path() + "/tinyproxy.log"); }

}  // namespace trawler::testsupport
