#include "support/update/updates.h"

#include "support/settings/proxy.h"
#include "support/text/url.h"
#include "support/update/update_decision.h"

namespace trawler::update {

namespace {
// libcurl's code for a connection that could not be made (refused, or no
// server on that port): the next address is tried. Any other transport
// failure means the network is not usable and ends the check.
constexpr int kCouldNotConnect = 7;

// The signature's address: the descriptor's path with ".sig" added, before
// any query or fragment.
std::string SignatureUrl(const std::string &url) {
  const size_t cut = url.find_first_of("?#");
  if (cut == std::string::npos) return url + ".sig";
  return url.substr(0, cut) + ".sig" + url.substr(cut);
}
}  // namespace

tUpdates::tUpdates(platform::EventLoop &loop) : FHttp(loop) {
  FHttp.NoCache = true;
  FHttp.TimeoutSeconds = 60;
  FHttp.MaxBodyBytes = kMaxDescriptorBytes;
  FHttp.OnDocData = [this](const char *data, std::size_t len) { FBody.append(data, len); };
  FHttp.OnRequestDone = [this](int error) { RequestDone(error); };
}

tUpdates::~tUpdates() { FHttp.Abort(); }

bool tUpdates::Busy() const { return FHttp.Busy(); }

void tUpdates::Cancel() { FHttp.Abort(); }

void tUpdates::CheckForUpdates() {
  FHttp.Abort();
  FSuccess = false;
  FSignatureProblem.clear();
  FAddresses = UpdateUrls;
  FIndex = 0;
  TryAddress();
}

void tUpdates::TryAddress() {
  FFetchingSignature = false;
  while (FIndex < FAddresses.size()) {
    const std::string &url = FAddresses[FIndex];
    FBody.clear();
    FHttp.Url = url;
    const bool proxied = settings::ApplyProxy(FHttp, Proxy, url);
    FHttp.UserAgent = proxied ? UserAgent : std::string();
    FHttp.MaxBodyBytes = kMaxDescriptorBytes;
    if (FHttp.Get()) return;
    ++FIndex;  // an address that cannot even be requested is skipped
  }
  Finish();
}

void tUpdates::RequestDone(int error) {
  if (FFetchingSignature)
    SignatureDone(error);
  else
    DescriptorDone(error);
}

void tUpdates::DescriptorDone(int error) {
  if (error != 0 && error != kCouldNotConnect) {
    Finish();
    return;
  }
  if (error == 0 && FHttp.StatusCode < 400) {
    UpdateDescriptor probe;
    if (ParseUpdateDescriptor(FBody, probe)) {
      // A descriptor: nothing of it counts before its signature is checked.
      FDescriptorBody = std::move(FBody);
      FBody.clear();
      FFetchingSignature = true;
      FHttp.Url = SignatureUrl(FAddresses[FIndex]);
      FHttp.MaxBodyBytes = kMaxSignatureFileBytes;
      if (FHttp.Get()) return;
      SignatureDone(-1);
      return;
    }
  }
  ++FIndex;
  TryAddress();
}

void tUpdates::SignatureDone(int error) {
  FFetchingSignature = false;
  const bool fetched = error == 0 && FHttp.StatusCode < 400;
  const SignatureCheck check =
      VerifySignature(FDescriptorBody, fetched ? FBody : std::string(), TrustedKeys);
  if (check == SignatureCheck::Valid) {
    UpdateDescriptor d;
    ParseUpdateDescriptor(FDescriptorBody, d);
    FDescriptor = std::move(d);
    const std::vector<std::string> next = HttpsOnly(FDescriptor.updateUrls);
    if (!next.empty()) UpdateUrls = next;
    FSuccess = true;
    FSignatureProblem.clear();
    FDescriptorBody.clear();
    Finish();
    return;
  }
  FSignatureProblem =
      "The update list " + FAddresses[FIndex] + " was not used: " + SignatureCheckText(check) + ".";
  FDescriptorBody.clear();
  ++FIndex;
  TryAddress();
}

void tUpdates::Finish() {
  FBody.clear();
  if (OnCheck) OnCheck();
}

}  // namespace trawler::update
