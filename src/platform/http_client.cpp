/*
 * Implements HttpClient as a chain of one-hop libcurl easy transfers run on the loop's shared
 * CurlMulti. Start copies the public settings into RequestSettings, bumps the generation and calls
 * StartHop, which builds the transfer. libcurl's header and write callbacks feed HeaderLine and
 * Body, which post notifications through Deliver. When a transfer ends, Finished either starts the
 * next hop of a redirect or calls Complete. Every posted closure, completion callback and watchdog
 * tick checks the weak `alive` token and the generation it captured, so Abort, a new start or
 * destroying the client silences whatever is still queued.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "platform/cookie_jar.h"
#include "platform/curl_multi.h"
#include "platform/http_text.h"

namespace trawler::platform {
namespace {

enum Method { kGet, kPost, kHead };

// Keeps the header's plain number equal to libcurl's code; the build fails if the two ever differ.
static_assert(HttpClient::kErrorBodyTooLarge == CURLE_FILESIZE_EXCEEDED);

// A hostile server may send endless header lines; past this many they are not kept.
constexpr std::size_t kMaxHeaderLines = 1000;
// Cap on VerboseLog; DebugCallback stops appending once it is reached.
constexpr std::size_t kMaxVerboseBytes = 1024 * 1024;

// Only these statuses are followed; any other 3xx (300, 304) is delivered as the final answer.
bool IsRedirectStatus(int code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// What a request was started with; every hop of its redirects uses the same.
struct RequestSettings {
  Method method = kGet;
  std::string referer, userAgent, accept, acceptLanguage, acceptCharset, cookie;
  bool noCache = false;
  ProxyServer proxy;
  std::string postBody;
  int timeoutSeconds = 0;
  std::size_t maxBodyBytes = 0;
  bool followRedirects = true;
  bool verbose = false;
};

}  // namespace

struct HttpClient::Impl {
  Impl(HttpClient& owner, EventLoop& loop)
      : owner(owner), loop(loop), multi(CurlMulti::ForLoop(loop)) {}

  HttpClient& owner;
  EventLoop& loop;
  std::shared_ptr<CurlMulti> multi;
  // Posted notifications hold a weak reference: once the client is gone they do nothing.
  std::shared_ptr<char> alive = std::make_shared<char>(0);
  std::uint64_t generation = 0;  // changes with every start and abort
  bool busy = false;
  CookieJar jar;

  RequestSettings settings;
  // Hops followed in the current request, reset by Start and checked against kMaxRedirects before
  // each further hop.
  int redirects = 0;

  // The transfer of the current hop.
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // libcurl writes its detailed message here; StartHop empties it so a message from an earlier hop
  // is never logged.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string hopUrl;
  Method hopMethod = kGet;
  int hopStatus = 0;
  std::string hopReason;
  std::vector<std::string> hopHeaders;
  std::string hopLocation;
  bool hopHeadersDone = false;
  // Set once a followable redirect's headers are complete; Body then discards the text and
  // Finished follows the Location.
  bool hopIsRedirect = false;
  bool redirectCut = false;  // we ended the transfer after a redirect's headers
  std::size_t bodyBytes = 0;
  bool bodyTooLarge = false;
  // Ends a request that made no progress for TimeoutSeconds. libcurl's own low-speed
  // limit averages over several seconds, so a stalled answer would linger longer.
  TimerId watchdog = 0;
  // Moved forward by every header line and body chunk; the watchdog measures stalls from it.
  std::chrono::steady_clock::time_point lastProgress;

  // The timer goes first so it cannot fire on a freed handle, and the handle leaves the multi
  // before cleanup. Each pointer is zeroed, so calling this twice does nothing the second time.
  void FreeTransfer() {
    if (watchdog) {
      loop.removeTimer(watchdog);
      watchdog = 0;
    }
    if (easy) {
      multi->Remove(easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    if (headers) {
      curl_slist_free_all(headers);
      headers = nullptr;
    }
  }

  // Runs fn through the loop, unless the client is gone or the request is over by then.
  template <typename Fn>
  void Deliver(Fn fn) {
    std::weak_ptr<char> weak = alive;
    // The generation is taken when fn is posted, not when it runs, so a chunk queued before Abort
    // or a new start is dropped. fn gets the weak token to check again after a handler that may
    // have destroyed the client.
    auto gen = generation;
    loop.post([this, weak, gen, fn = std::move(fn)]() mutable {
      if (weak.expired() || gen != generation) return;
      fn(weak);
    });
  }

  bool StartHop(const std::string& url, Method method);
  void HeaderLine(std::string_view line);
  std::size_t Body(const char* data, std::size_t len);
  void Finished(CURLcode result);
  void Complete(int error, std::string errorText);
  void StartWatchdog();

  // Always accepts the whole line so libcurl never stops over headers; the line cap is applied in
  // HeaderLine.
  static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t n, void* user) {
    static_cast<Impl*>(user)->HeaderLine(std::string_view(data, size * n));
    return size * n;
  }
  // Returning less than len makes libcurl end the transfer with CURLE_WRITE_ERROR, which Body uses
  // for redirect cuts and oversized answers.
  static std::size_t WriteCallback(char* data, std::size_t size, std::size_t n, void* user) {
    return static_cast<Impl*>(user)->Body(data, size * n);
  }
  static int DebugCallback(CURL*, curl_infotype type, char* data, std::size_t len, void* user) {
    // Body data traces get no prefix and are skipped.
    const char* prefix = type == CURLINFO_TEXT         ? "* "
                         : type == CURLINFO_HEADER_IN  ? "< "
                         : type == CURLINFO_HEADER_OUT ? "> "
                                                       : nullptr;
    auto& log = static_cast<Impl*>(user)->owner.VerboseLog;
    // The +2 leaves room for the prefix and the append is clamped to what remains. With the log at
    // 1048570 bytes, the prefix brings it to 1048572 and at most 4 more bytes follow.
    if (prefix && log.size() + 2 < kMaxVerboseBytes) {
      log += prefix;
      log.append(data, std::min(len, kMaxVerboseBytes - log.size()));
    }
    return 0;
  }
};

namespace {

// A value that is empty after stripping adds no header at all.
void AddHeader(curl_slist*& list, const char* name, const std::string& value) {
  auto clean = http_text::StripControlBytes(value);
  if (clean.empty()) return;
  list = curl_slist_append(list, (std::string(name) + ": " + clean).c_str());
}

}  // namespace

// Resets every per-hop field, then builds a fresh handle. It returns false when no handle can be
// made or the multi refuses it; callers then free the transfer and report failure.
bool HttpClient::Impl::StartHop(const std::string& url, Method method) {
  FreeTransfer();
  hopUrl = url;
  hopMethod = method;
  hopStatus = 0;
  hopReason.clear();
  hopHeaders.clear();
  hopLocation.clear();
  hopHeadersDone = false;
  hopIsRedirect = false;
  redirectCut = false;
  bodyBytes = 0;
  bodyTooLarge = false;
  errorBuffer[0] = 0;

  easy = curl_easy_init();
  if (!easy) return false;
  const auto& s = settings;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Set on every hop's new handle, so a redirect to another scheme is refused too.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // libcurl uses no signals for its own timeouts.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // we follow, to vet cookies per hop
  // The empty string makes libcurl offer every encoding it supports and decode the answer, so Body
  // counts decoded bytes.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::HeaderCallback);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::WriteCallback);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  // libcurl's own limit ends an answer whose announced length is already too large; Body's check
  // covers answers of unknown length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
  if (s.verbose) {
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Impl::DebugCallback);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
  }
  // There is no overall libcurl timeout; after connecting, the watchdog alone ends slow transfers.
  if (s.timeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.timeoutSeconds));
    StartWatchdog();
  }

  AddHeader(headers, "Referer", s.referer);
  AddHeader(headers, "User-Agent", s.userAgent);
  auto accept = http_text::StripControlBytes(s.accept);
  // An empty Accept must send nothing, not libcurl's own "*/*".
  headers = curl_slist_append(headers, accept.empty() ? "Accept:" : ("Accept: " + accept).c_str());
  AddHeader(headers, "Accept-Language", s.acceptLanguage);
  AddHeader(headers, "Accept-Charset", s.acceptCharset);
  if (s.noCache) headers = curl_slist_append(headers, "Pragma: no-cache");
  if (method == kPost) {
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    // An empty "Expect:" stops libcurl from asking for 100-continue, so the body is sent at once.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size is set before COPYPOSTFIELDS because libcurl copies that many bytes when the copy
    // option is set.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.postBody.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, s.postBody.c_str());
  } else if (method == kHead) {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  }
  // libcurl keeps a pointer to the list rather than a copy, so `headers` lives until FreeTransfer.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  auto cookie = http_text::StripControlBytes(s.cookie);
  if (!cookie.empty()) curl_easy_setopt(easy, CURLOPT_COOKIE, cookie.c_str());
  if (!jar.Empty()) {
    // Only the jar's cookies: whatever this hop receives is vetted by OnCookie first.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    // Each hop has a new handle, so its cookie store starts from the jar's contents every time.
    for (const auto& line : jar.NetscapeLines())
      curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
  }

  // Environment proxy variables are ignored: the settings alone decide.
  const bool socks = s.proxy.Kind == ProxyKind::Socks5h;
  auto proxyHost = http_text::StripControlBytes(s.proxy.Host);
  // Set even when empty, because an explicitly empty proxy disables libcurl's own proxy lookup.
  curl_easy_setopt(easy, CURLOPT_PROXY, proxyHost.c_str());
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
  if (!proxyHost.empty()) {
    // socks5h: the site's name goes to the proxy unresolved; nothing is looked up here.
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE,
                     static_cast<long>(socks ? CURLPROXY_SOCKS5_HOSTNAME : CURLPROXY_HTTP));
    curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(s.proxy.PortToUse()));
    // Keeps the proxy's CONNECT answer away from HeaderLine, so HeaderLines holds only the site's
    // answer.
    if (!socks) curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!s.proxy.User.empty()) {
      // Basic authentication applies only to an HTTP proxy; SOCKS5 carries the user name and
      // password in its own handshake.
      if (!socks) curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, s.proxy.User.c_str());
      curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, s.proxy.Password.c_str());
    }
  }

  std::weak_ptr<char> weak = alive;
  auto gen = generation;
  // Guarded like Deliver; hops of the same request share one generation, so only a newer request
  // or Abort silences this.
  return multi->Add(easy, [this, weak, gen](CURLcode result) {
    if (weak.expired() || gen != generation) return;
    Finished(result);
  });
}

// Called from StartHop, so both limits count from the start of each hop, not of the whole request.
// With TimeoutSeconds 10, a hop fails after 10 s without a header line or body chunk, or 40 s
// after it started however steadily data arrives.
void HttpClient::Impl::StartWatchdog() {
  const auto started = std::chrono::steady_clock::now();
  lastProgress = started;
  const auto limit = std::chrono::seconds(settings.timeoutSeconds);
  // A server that trickles a byte now and then never stalls; the whole answer still has to
  // arrive within a bound, or one slow site holds a search for as long as it trickles.
  const auto wholeAnswerLimit = limit * kWholeAnswerTimeouts;
  std::weak_ptr<char> weak = alive;
  auto gen = generation;
  watchdog = loop.addTimer(
      std::chrono::milliseconds(100), true, [this, weak, gen, limit, started, wholeAnswerLimit] {
        if (weak.expired() || gen != generation) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - started >= wholeAnswerLimit) {
          // FreeTransfer removes this timer and the handle before Complete, so libcurl cannot
          // later report the same transfer through Finished.
          FreeTransfer();
          Complete(
              CURLE_OPERATION_TIMEDOUT,
              std::string(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)) +
                  ": no complete answer within " +
                  std::to_string(
                      std::chrono::duration_cast<std::chrono::seconds>(wholeAnswerLimit).count()) +
                  " s");
          return;
        }
        if (now - lastProgress < limit) return;
        FreeTransfer();
        Complete(CURLE_OPERATION_TIMEDOUT, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
      });
}

void HttpClient::Impl::HeaderLine(std::string_view line) {
  lastProgress = std::chrono::steady_clock::now();
  http_text::StatusLine status;
  // Each status line resets the collected headers, so HeaderLines keeps only the last answer's
  // block.
  if (http_text::ParseStatusLine(line, status)) {
    // A new answer begins (after a 100 Continue, or the proxy's own answer).
    hopStatus = status.code;
    hopReason = status.reason;
    hopHeaders.clear();
    hopLocation.clear();
    hopHeadersDone = false;
    hopHeaders.push_back(http_text::StripControlBytes(line));
    return;
  }
  auto clean = http_text::StripControlBytes(line);
  if (clean.empty()) {
    // A blank line ends a header block; a 1xx block (and a line before any status) is interim and
    // changes nothing.
    if (hopStatus >= 200) {
      hopHeadersDone = true;
      // A redirect status without a Location, or with FollowRedirects off, is delivered as the
      // final answer.
      hopIsRedirect =
          settings.followRedirects && IsRedirectStatus(hopStatus) && !hopLocation.empty();
      if (!hopIsRedirect) {
        // The hop fields are copied now, because they can change before the loop runs this.
        Deliver([this, status = hopStatus, reason = hopReason, lines = hopHeaders,
                 url = hopUrl](std::weak_ptr<char>&) {
          owner.StatusCode = status;
          owner.ReasonPhrase = reason;
          owner.HeaderLines = lines;
          owner.FinalUrl = url;
          auto handler = owner.OnDocBegin;
          if (handler) handler();
        });
      }
    }
    return;
  }
  // Past the cap, lines are no longer stored but Location and Set-Cookie are still read from them.
  if (hopHeaders.size() < kMaxHeaderLines) hopHeaders.push_back(clean);
  std::string value;
  if (http_text::HeaderValue(clean, "Location", value)) hopLocation = value;
  // Cookies carried in a 1xx block are ignored.
  if (http_text::HeaderValue(clean, "Set-Cookie", value) && hopStatus >= 200) {
    Deliver([this, value, url = hopUrl](std::weak_ptr<char>& weak) {
      bool accept = false;
      auto handler = owner.OnCookie;
      if (handler) handler(value, accept);
      // The weak token is checked again because the handler may have destroyed the client. An
      // accepted cookie is stored against the address of the hop that sent it.
      if (accept && !weak.expired()) jar.Add(value, url, std::time(nullptr));
    });
  }
}

std::size_t HttpClient::Impl::Body(const char* data, std::size_t len) {
  lastProgress = std::chrono::steady_clock::now();
  if (hopIsRedirect) {
    // The text of a redirect answer is of no use, and a hostile one may never end:
    // stop reading it and go on to the target.
    redirectCut = true;
    return 0;
  }
  // Written as a subtraction so the sum cannot overflow; bodyBytes never passes maxBodyBytes. With
  // 100 bytes left and a 200-byte chunk, the answer is too large and nothing of that chunk is
  // delivered.
  if (len > settings.maxBodyBytes - bodyBytes) {
    bodyTooLarge = true;
    return 0;  // makes libcurl end the transfer with an error
  }
  bodyBytes += len;
  // The data is copied because libcurl's buffer is only valid during the callback.
  Deliver([this, chunk = std::string(data, len)](std::weak_ptr<char>&) {
    auto handler = owner.OnDocData;
    if (handler) handler(chunk.data(), chunk.size());
  });
  return len;
}

void HttpClient::Impl::Finished(CURLcode result) {
  // The write error counts as success only when Body cut a redirect's text itself.
  if (hopIsRedirect && (result == CURLE_OK || (result == CURLE_WRITE_ERROR && redirectCut))) {
    std::string next = http_text::ResolveLocation(hopUrl, hopLocation);
    // After 10 followed hops, redirects is 10, so the 11th redirect answer ends the request with
    // CURLE_TOO_MANY_REDIRECTS.
    if (redirects >= kMaxRedirects) {
      FreeTransfer();
      Complete(CURLE_TOO_MANY_REDIRECTS,
               "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
      return;
    }
    // A Location that cannot be resolved falls through to the ordinary end below with this hop's
    // result.
    if (!next.empty()) {
      ++redirects;
      Method method = hopMethod;
      // 307 and 308 keep the method, and a POST resends the same body from the settings.
      if (hopStatus == 303 && method != kHead) method = kGet;
      if ((hopStatus == 301 || hopStatus == 302) && method == kPost) method = kGet;
      FreeTransfer();
      // Started through the loop, so the cookies of this answer are accepted or
      // refused before the next request goes out.
      Deliver([this, next, method](std::weak_ptr<char>&) {
        if (!StartHop(next, method)) {
          FreeTransfer();
          Complete(CURLE_FAILED_INIT, "The request could not be started");
        }
      });
      return;
    }
  }
  FreeTransfer();
  if (result == CURLE_OK) {
    Complete(0, "");
  } else if (bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    Complete(kErrorBodyTooLarge, "The answer is larger than " +
                                     std::to_string(settings.maxBodyBytes) +
                                     " bytes; the transfer was stopped");
  } else {
    // libcurl's own short message; the detailed one goes to the verbose trace.
    if (settings.verbose && errorBuffer[0])
      owner.VerboseLog += std::string("* ") + errorBuffer + "\n";
    Complete(static_cast<int>(result), curl_easy_strerror(result));
  }
}

void HttpClient::Impl::Complete(int error, std::string errorText) {
  // The hop state is snapshotted here. Status fields are copied only when a header block was
  // completed, so a failure before any answer leaves StatusCode at the 0 set by Start.
  Deliver([this, error, errorText = std::move(errorText), status = hopStatus, reason = hopReason,
           lines = hopHeaders, url = hopUrl, answered = hopHeadersDone](std::weak_ptr<char>&) {
    // busy is cleared only when this actually runs; if the generation moved on, Abort has already
    // cleared it.
    busy = false;
    owner.ErrorCode = error;
    owner.ErrorText = errorText;
    owner.FinalUrl = url;
    if (answered) {
      owner.StatusCode = status;
      owner.ReasonPhrase = reason;
      owner.HeaderLines = lines;
    }
    auto handler = owner.OnRequestDone;
    if (handler) handler(error);
  });
}

HttpClient::HttpClient(EventLoop& loop) : impl_(std::make_unique<Impl>(*this, loop)) {}

// Detaches the transfer from the shared multi; the `alive` token dies with impl_, expiring every
// closure still queued.
HttpClient::~HttpClient() { impl_->FreeTransfer(); }

bool HttpClient::Get() { return Start(kGet); }
bool HttpClient::Post() { return Start(kPost); }
bool HttpClient::Head() { return Start(kHead); }

bool HttpClient::Start(int method) {
  // The result fields are reset before Url is checked, so a failed start leaves them empty apart
  // from ErrorText.
  Abort();
  FinalUrl = Url;
  StatusCode = 0;
  ReasonPhrase.clear();
  HeaderLines.clear();
  ErrorCode = 0;
  ErrorText.clear();
  VerboseLog.clear();
  if (Url.empty()) {
    ErrorText = "No address to request";
    return false;
  }
  auto& s = impl_->settings;
  s.method = static_cast<Method>(method);
  s.referer = Referer;
  s.userAgent = UserAgent;
  s.accept = Accept;
  s.acceptLanguage = AcceptLanguage;
  s.acceptCharset = AcceptCharset;
  s.cookie = Cookie;
  s.noCache = NoCache;
  s.proxy = Proxy;
  s.postBody = PostBody;
  s.timeoutSeconds = TimeoutSeconds;
  s.maxBodyBytes = MaxBodyBytes;
  s.followRedirects = FollowRedirects;
  s.verbose = Verbose;
  impl_->redirects = 0;
  ++impl_->generation;
  // On failure busy stays false and Complete is never called, so nothing is delivered for this
  // request.
  if (!impl_->StartHop(Url, s.method)) {
    impl_->FreeTransfer();
    ErrorText = "The request could not be started";
    return false;
  }
  impl_->busy = true;
  return true;
}

void HttpClient::Abort() {
  ++impl_->generation;  // drops every notification still queued
  impl_->FreeTransfer();
  impl_->busy = false;
}

bool HttpClient::Busy() const { return impl_->busy; }

// Start never empties the jar, so accepted cookies carry over to later requests until this is
// called.
void HttpClient::ClearCookies() { impl_->jar.Clear(); }

std::vector<std::string> HttpClient::StoredCookies() const { return impl_->jar.NameValues(); }

}  // namespace trawler::platform
