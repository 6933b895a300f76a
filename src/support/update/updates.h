#pragma once

// tUpdates: fetches the update descriptor from the configured addresses,
// trying each in turn, and keeps what the last trusted one said. A
// descriptor is trusted only when its detached signature (the same address
// with ".sig" added) verifies against one of TrustedKeys; an untrusted one is
// dropped whole, and its reason kept for the user, while the next address is
// tried.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/http_client.h"
#include "support/settings/proxy.h"
#include "support/update/update_descriptor.h"
#include "support/update/update_signature.h"

namespace trawler::update {

class tUpdates {
 public:
  explicit tUpdates(platform::EventLoop &loop);
  ~tUpdates();

  std::string CheckVersion;  // the running program's version
  settings::ProxyValue Proxy;
  std::string UserAgent;
  // Raised once at the end of every check, successful or not.
  std::function<void()> OnCheck;

  // Descriptor addresses, in the order tried; replaced by a trusted
  // descriptor's own https addresses when it lists any.
  std::vector<std::string> UpdateUrls;
  // The keys a descriptor's signature must verify against.
  std::vector<PublicKey> TrustedKeys;
  int Tag = 0;  // 0 not started, 1 automatic, 2 by the user

  // Starts an asynchronous check; a running one is cancelled first.
  void CheckForUpdates();
  void Cancel();
  bool Busy() const;
  // A trusted descriptor was read by the last check.
  bool Success() const { return FSuccess; }
  // Why the last check found no trusted descriptor although a server
  // answered with one; empty otherwise.
  const std::string &SignatureProblem() const { return FSignatureProblem; }
  // Why the last check read no update list, one line per address tried ("no address" when
  // there was none); empty after a successful check.
  const std::string &Failure() const { return FFailure; }
  const UpdateDescriptor &Descriptor() const { return FDescriptor; }
  UpdateDescriptor &Descriptor() { return FDescriptor; }

  // A descriptor larger than this is not a descriptor.
  static constexpr std::size_t kMaxDescriptorBytes = 1u << 20;

 private:
  void TryAddress();
  void RequestDone(int error);
  void DescriptorDone(int error);
  void SignatureDone(int error);
  void Finish();

  platform::HttpClient FHttp;
  std::vector<std::string> FAddresses;  // snapshot of UpdateUrls for this check
  size_t FIndex = 0;
  std::string FBody;
  std::string FDescriptorBody;  // kept while its signature is fetched
  bool FFetchingSignature = false;
  bool FSuccess = false;
  std::string FSignatureProblem;
  std::string FFailure;
  void NoteFailure(const std::string &why);
  UpdateDescriptor FDescriptor;
};

}  // namespace trawler::update
