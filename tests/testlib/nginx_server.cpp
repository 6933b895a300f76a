/*
 * Starts nginx for one test inside a private temporary folder. The constructor writes the
 * generated large file, makes a self-signed certificate with openssl, fills the placeholders of
 * the configuration template with the folder, two free ports and the served folder, and then
 * starts nginx. If either port does not accept connections, it stops nginx and tries again with
 * new ports, up to five times. LargeFileContent() starts from a fixed seed, so a test can call it
 * again to rebuild exactly the bytes that /large.bin serves. Stop() and the destructor both end
 * the child process.
 */
#include "testlib/nginx_server.h"

#include <unistd.h>

#include <stdexcept>

namespace trawler::testsupport {
namespace {

std::string FixtureDir() { return std::string(TRAWLER_TEST_DIR) + "/fixtures/nginx"; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that itself contains `from` is
  // not scanned again and the loop still ends.
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

std::string NginxServer::LargeFileContent() {
  // Varied bytes (zero bytes included) so a lost or repeated chunk cannot go unnoticed.
  std::string content(kLargeFileBytes, '\0');
  // A fixed seed gives the same content on every call, so what was served can be compared with a
  // fresh copy.
  std::uint32_t x = 12345;
  for (auto& c : content) {
    // A linear congruential step that wraps around modulo 2^32 through unsigned overflow; the top
    // byte is kept because the low bits of such a generator repeat with short periods.
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return content;
}

std::string NginxServer::FixtureFile(const std::string& name) {
  return ReadTextFile(FixtureDir() + "/html/" + name);
}

NginxServer::NginxServer() : NginxServer(FixtureDir() + "/html") {}

void NginxServer::Stop() { process_.Stop(); }

NginxServer::NginxServer(const std::string& htmlDir) : dir_("trawler-nginx") {
  if (::access(kProgram, X_OK) != 0)
    throw std::runtime_error(std::string(kProgram) +
                             " is missing: install Debian's nginx-light package "
                             "(./run.sh test installs it)");
  const std::string prefix = dir_.Path();
  // Written before the configuration is made, because @LARGE@ points nginx at this file.
  WriteTextFile(prefix + "/large.bin", LargeFileContent());
  {
    ChildProcess openssl;
    if (!openssl.Start({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                        prefix + "/key.pem", "-out", prefix + "/cert.pem"},
                       prefix + "/openssl.log") ||
        openssl.Wait() != 0)
      throw std::runtime_error("cannot make a test certificate with /usr/bin/openssl: " +
                               ReadTextFile(prefix + "/openssl.log"));
  }
  const std::string templ = ReadTextFile(FixtureDir() + "/nginx.conf.in");
  // An empty read is taken as a failure to read the template.
  if (templ.empty()) throw std::runtime_error("cannot read " + FixtureDir() + "/nginx.conf.in");

  // The port is free when picked but another process could take it before nginx binds;
  // try a few.
  std::string lastLog;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreeLoopbackPort();
    // The two ports must differ, or nginx would try to bind the same port twice.
    do tlsPort_ = FreeLoopbackPort();
    while (tlsPort_ == port_);
    // Each attempt starts again from the untouched template, because the previous attempt's ports
    // are already substituted in `conf`.
    std::string conf = templ;
    ReplaceAll(conf, "@PREFIX@", prefix);
    ReplaceAll(conf, "@PORT@", std::to_string(port_));
    ReplaceAll(conf, "@TLSPORT@", std::to_string(tlsPort_));
    ReplaceAll(conf, "@HTML@", htmlDir);
    ReplaceAll(conf, "@LARGE@", prefix + "/large.bin");
    // As root nginx would otherwise look up the user "nobody" for its temporary folders.
    ReplaceAll(conf, "@USER@", ::geteuid() == 0 ? "user root;" : "");
    WriteTextFile(prefix + "/nginx.conf", conf);
    const std::string log = prefix + "/output.log";
    if (!process_.Start({kProgram, "-p", prefix + "/", "-c", prefix + "/nginx.conf", "-e",
                         prefix + "/error.log"},
                        log))
      throw std::runtime_error("cannot start " + std::string(kProgram));
    // Passed to both waits so they can check whether nginx is still running.
    auto running = [this] { return process_.Running(); };
    if (WaitForPort(port_, std::chrono::seconds(5), running) &&
        WaitForPort(tlsPort_, std::chrono::seconds(5), running))
      return;
    // Stopped before the next attempt, which restarts process_ on other ports; the logs are kept
    // only to explain the final failure.
    process_.Stop();
    lastLog = ReadTextFile(log) + ReadTextFile(prefix + "/error.log");
  }
  throw std::runtime_error("nginx did not start on 127.0.0.1: " + lastLog);
}

NginxServer::~NginxServer() { process_.Stop(); }

std::string NginxServer::TlsUrl(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(tlsPort_) + path;
}

std::string NginxServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace trawler::testsupport
