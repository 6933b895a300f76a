#pragma once

// microsocks from Debian's package (/usr/bin/microsocks): a SOCKS5 server on a free port of
// 127.0.0.1, requiring User() / Password(). Its own connections to the sites leave from
// 127.0.0.2 (still this machine), so a site can tell a request that came through the proxy
// from one that came directly. It logs every connection with the address it was asked for,
// as the client named it: a host name there means the name was resolved by the proxy.
// Stopped when the object goes away.
//
//   if (!MicrosocksServer::Installed()) GTEST_SKIP() << MicrosocksServer::kMissing;
//   MicrosocksServer proxy;
//   ... "socks5h://127.0.0.1:" + std::to_string(proxy.Port()) ...

#include <string>

#include "testlib/server_process.h"

namespace trawler::testsupport {

class MicrosocksServer {
 public:
  static constexpr const char* kProgram = "/usr/bin/microsocks";
  static constexpr const char* kMissing =
      "/usr/bin/microsocks is missing: install Debian's microsocks package "
      "(./run.sh test installs it)";
  // The address the proxy's own connections leave from.
  static constexpr const char* kOutgoingAddress = "127.0.0.2";

  static bool Installed();

  MicrosocksServer();
  ~MicrosocksServer();
  MicrosocksServer(const MicrosocksServer&) = delete;
  MicrosocksServer& operator=(const MicrosocksServer&) = delete;

  int Port() const { return port_; }
  std::string User() const { return "trawler"; }
  std::string Password() const { return "s0cks-pw"; }
  // What microsocks printed: one line per connection, "client[N] 127.0.0.1: connected to
  // HOST:PORT".
  std::string Log() const;

 private:
  TempDir dir_;
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace trawler::testsupport
