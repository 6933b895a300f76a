/*
 * Runs an asynchronous update check over a copy of UpdateUrls, one address at a time. TryAddress
 * starts a GET, and RequestDone routes each answer by FFetchingSignature to DescriptorDone or
 * SignatureDone. A body that parses as a descriptor waits in FDescriptorBody while its ".sig" file
 * is fetched on the same client, and only a Valid signature makes it the result; each failure adds
 * a line to FFailure and moves on to the next address.
 */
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
  FFailure.clear();
  // FAddresses is a copy, so a trusted descriptor that replaces UpdateUrls does not change the
  // list this check walks.
  FAddresses = UpdateUrls;
  if (FAddresses.empty()) NoteFailure("No address of an update list is set.");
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
    // The user agent is sent only when ApplyProxy reports a proxy for this address; otherwise it
    // is left empty.
    FHttp.UserAgent = proxied ? UserAgent : std::string();
    // Reset on every address because a signature fetch lowers the limit to kMaxSignatureFileBytes
    // on the same client.
    FHttp.MaxBodyBytes = kMaxDescriptorBytes;
    if (FHttp.Get()) return;
    NoteFailure(url + ": " + (FHttp.ErrorText.empty() ? "cannot be requested" : FHttp.ErrorText));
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
  const std::string &url = FAddresses[FIndex];
  // Any transport error other than a refused connection ends the whole check, leaving later
  // addresses untried.
  if (error != 0 && error != kCouldNotConnect) {
    NoteFailure(url + ": " + FHttp.ErrorText);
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
      // A signature request that cannot even start counts as a failed fetch, which SignatureDone
      // reports as Missing.
      SignatureDone(-1);
      return;
    }
    NoteFailure(url + ": the answer is no update list");
  } else if (error != 0) {
    NoteFailure(url + ": " + FHttp.ErrorText);
  } else {
    NoteFailure(url + ": " + std::to_string(FHttp.StatusCode) + " " + FHttp.ReasonPhrase);
  }
  ++FIndex;
  TryAddress();
}

void tUpdates::SignatureDone(int error) {
  FFetchingSignature = false;
  // A failed or error-status signature fetch passes an empty text, so VerifySignature answers
  // Missing.
  const bool fetched = error == 0 && FHttp.StatusCode < 400;
  const SignatureCheck check =
      VerifySignature(FDescriptorBody, fetched ? FBody : std::string(), TrustedKeys);
  if (check == SignatureCheck::Valid) {
    UpdateDescriptor d;
    ParseUpdateDescriptor(FDescriptorBody, d);
    FDescriptor = std::move(d);
    const std::vector<std::string> next = HttpsOnly(FDescriptor.updateUrls);
    // The new addresses only take effect for the next check, and only when HttpsOnly keeps at
    // least one.
    if (!next.empty()) UpdateUrls = next;
    FSuccess = true;
    FSignatureProblem.clear();
    FFailure.clear();
    FDescriptorBody.clear();
    Finish();
    return;
  }
  FSignatureProblem =
      "The update list " + FAddresses[FIndex] + " was not used: " + SignatureCheckText(check) + ".";
  NoteFailure(FSignatureProblem);
  FDescriptorBody.clear();
  ++FIndex;
  TryAddress();
}

void tUpdates::NoteFailure(const std::string &why) {
  if (!FFailure.empty()) FFailure += "\n";
  FFailure += why;
}

void tUpdates::Finish() {
  FBody.clear();
  if (OnCheck) OnCheck();
}

}  // namespace trawler::update
