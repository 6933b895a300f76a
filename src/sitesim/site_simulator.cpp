/*
 * Routes every request arriving on the embedded MiniHttpServer by its path: the fixed test paths
 * (/stats, /doc, /gone, /moved, /found) first, then /site/<id>/<action> to the presearch page, the
 * /go redirect or handleSearch. One mutex, held for the whole of handle, guards the site list, the
 * request log, the refresh counters and the stats status. As a result, updateSite and the
 * observation calls can run while requests are answered. handleSearch merges query and POST
 * parameters and applies the site's failure switches in a fixed order: hang, error or other page,
 * session check, refresh. Only then does it render the result page, with the site's latency and
 * trickling.
 */
#include "sitesim/site_simulator.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace trawler::sitesim {

namespace {

// The log keeps the most recent requests only, so a long demo cannot grow it without end.
constexpr std::size_t kMaxLoggedRequests = 20000;

// Codes not listed here, such as the 429 that trawler-sitesim's --rate-limited sets, get the
// generic phrase "Status".
std::string ReasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// -1 marks a non-hex character, so FormDecode can keep a malformed escape as literal text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: "+" becomes a blank, and "%XY" with two hex digits becomes that byte. Anything
// else, including "%zz" or a "%4" at the very end, is copied unchanged. Example: "a%2Bb+c" gives
// "a+b c".
std::string FormDecode(const std::string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::map<std::string, std::string> ParseForm(const std::string &text) {
  std::map<std::string, std::string> params;
  std::size_t pos = 0;
  // The loop runs while pos <= size so the last pair, the one with no "&" after it, is read.
  // Setting pos to size + 1 after it ends the loop.
  while (pos <= text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string::npos) amp = text.size();
    std::string pair = text.substr(pos, amp - pos);
    auto eq = pair.find('=');
    // Empty pairs from "&&" or a trailing "&" are skipped. A pair without "=" yields its name with
    // an empty value. Example: "q=a+b&page=2&q=x" gives q = "a b" and page = "2".
    if (!pair.empty()) {
      std::string name = FormDecode(pair.substr(0, eq));
      std::string value = eq == std::string::npos ? std::string() : FormDecode(pair.substr(eq + 1));
      params.emplace(name, value);  // the first of repeated names wins
    }
    pos = amp + 1;
  }
  return params;
}

// An RFC 1123 date in UTC, the form HTTP headers such as Last-Modified use.
std::string HttpDate(std::time_t t) {
  char buf[64];
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

HttpResponse Status(int status, std::string body = {}) {
  HttpResponse r;
  r.status = status;
  r.reason = ReasonFor(status);
  // An empty body is replaced by a minimal page naming the reason, so Status(404) serves
  // "<html><body>Not Found</body></html>".
  r.body = body.empty() ? "<html><body>" + r.reason + "</body></html>\n" : std::move(body);
  return r;
}

}  // namespace

// Compares names case-insensitively and returns the first match. A missing header and an empty
// value both give an empty string.
std::string RecordedRequest::header(const std::string &name) const {
  for (const auto &h : headers) {
    if (h.first.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(h.first[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return h.second;
  }
  return {};
}

// The server's handler captures this. server_ is declared last, so the mutex and the site list
// exist before it and outlive it.
SiteSimulator::SiteSimulator(std::vector<SimSite> sites)
    : sites_(std::move(sites)), server_([this](const HttpRequest &r) { return handle(r); }) {}

// Stopping here keeps the handler from running on a simulator that is being destroyed.
SiteSimulator::~SiteSimulator() { stop(); }

int SiteSimulator::start(int port) { return server_.start(port); }
void SiteSimulator::stop() { server_.stop(); }

std::string SiteSimulator::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(server_.port());
}

// Replaces the site with the same id; an unknown id changes nothing. handle holds the same lock
// through handleSearch, so a site never changes in the middle of an answer.
void SiteSimulator::updateSite(const SimSite &site) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto &s : sites_)
    if (s.id == site.id) s = site;
}

std::string SiteSimulator::siteFileText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return SiteFileText(sites_, baseUrl());
}

// Writes to a hidden temporary file in the same directory and renames it over sitesim.sdf, so
// readers see either the old file or the whole new one. An error from create_directories shows up
// as the write failure that follows.
bool SiteSimulator::writeSiteFiles(const std::string &dir, std::string *error) const {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path target = std::filesystem::path(dir) / "sitesim.sdf";
  const std::filesystem::path temp = std::filesystem::path(dir) / ".sitesim.sdf.tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << siteFileText();
    out.flush();
    if (!out) {
      if (error) *error = "Cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    if (error) *error = "Cannot write " + target.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

void SiteSimulator::setStatsStatus(int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  statsStatus_ = status;
}

std::vector<RecordedRequest> SiteSimulator::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

std::vector<RecordedRequest> SiteSimulator::requestsTo(const std::string &pathPrefix) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto &r : log_)
    if (r.target.compare(0, pathPrefix.size(), pathPrefix) == 0) out.push_back(r);
  return out;
}

// Turning the log off also discards what it holds.
void SiteSimulator::setKeepRequests(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  keepRequests_ = keep;
  if (!keep) log_.clear();
}

// Also resets the refresh counters, so a refreshCount site again sends its "Please wait" pages for
// a repeated query.
void SiteSimulator::clearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
  refreshSeen_.clear();
}

const SimSite *SiteSimulator::findSite(const std::string &id) const {
  for (const auto &s : sites_)
    if (s.id == id) return &s;
  return nullptr;
}

HttpResponse SiteSimulator::handle(const HttpRequest &req) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (keepRequests_) {
    // At 20000 entries the oldest 10000 are dropped in one erase, so the shifting cost is paid
    // once per 10000 requests rather than on each one.
    if (log_.size() >= kMaxLoggedRequests)
      log_.erase(log_.begin(), log_.begin() + kMaxLoggedRequests / 2);
    log_.push_back({req.method, req.target, req.body, req.headers, req.peer,
                    std::chrono::steady_clock::now()});
  }

  const std::string &path = req.path;
  // /stats is answered before any routing, with whatever status setStatsStatus last set.
  if (path == "/stats") return Status(statsStatus_, "<html><body>counted</body></html>\n");

  auto startsWith = [&](const char *prefix) { return path.rfind(prefix, 0) == 0; };
  if (startsWith("/doc/")) {
    HttpResponse r = Status(200, "<html><body>A document of the simulator.</body></html>\n");
    // A fixed timestamp, so the document's Last-Modified is the same on every run.
    r.headers.push_back({"Last-Modified", HttpDate(1700000000)});
    r.headers.push_back({"Accept-Ranges", "bytes"});
    r.headers.push_back({"Server", "trawler-sitesim"});
    return r;
  }
  if (startsWith("/gone/")) return Status(404);
  if (startsWith("/moved/") || startsWith("/found/")) {
    HttpResponse r = Status(startsWith("/moved/") ? 301 : 302);
    // find('/', 1) finds the slash after "moved" or "found", so "/moved/a/b" redirects to
    // "/doc/a/b".
    r.headers.push_back({"Location", "/doc/" + path.substr(path.find('/', 1) + 1)});
    return r;
  }

  if (!startsWith("/site/")) return Status(404);
  // 6 is the length of "/site/". "/site/s01/search" gives id "s01" and action "search";
  // "/site/s01" gives an empty action, which is answered with the caption page.
  const std::size_t idEnd = path.find('/', 6);
  const std::string id = path.substr(6, idEnd == std::string::npos ? std::string::npos : idEnd - 6);
  const std::string action = idEnd == std::string::npos ? std::string() : path.substr(idEnd + 1);
  const SimSite *site = findSite(id);
  if (!site) return Status(404);

  if (action == "pre") {
    HttpResponse r = Status(200, PresearchPageHtml(*site, SessionValueFor(*site)));
    r.headers.push_back({"Set-Cookie", "simsid=" + SessionValueFor(*site) + "; Path=/site/" + id});
    return r;
  }
  if (action == "go") {
    HttpResponse r = Status(302);
    // Only the query string is carried into the Location header; a POST body is not.
    r.headers.push_back(
        {"Location", "/site/" + id + "/search" + (req.query.empty() ? "" : "?" + req.query)});
    return r;
  }
  if (action == "search" || action == "more") return handleSearch(*site, req);
  if (action.empty()) return Status(200, "<html><body>" + site->caption + "</body></html>\n");
  return Status(404);
}

// Runs with mutex_ held by handle, which is why it may touch refreshSeen_.
HttpResponse SiteSimulator::handleSearch(const SimSite &site, const HttpRequest &req) {
  auto params = ParseForm(req.query);
  // Query parameters are inserted first, and emplace never overwrites, so a name in both the query
  // and the body keeps the query's value.
  if (req.method == "POST")
    for (auto &[name, value] : ParseForm(req.body)) params.emplace(name, value);

  HttpResponse r;
  // A hanging site is checked before anything else, so latency and error settings do not apply to
  // it.
  if (site.hang) {
    r.hang = true;
    return r;
  }
  // This check comes before the session check, so a rate-limited presearch site answers with its
  // error even without "sid". Example: errorStatus 429 with retryAfter "3600" gives 429, the
  // default body and "Retry-After: 3600".
  if (site.errorStatus || !site.otherPage.empty()) {
    r = Status(site.errorStatus ? site.errorStatus : 200, site.otherPage);
    if (!site.retryAfter.empty()) r.headers.emplace_back("Retry-After", site.retryAfter);
    r.latency = std::chrono::milliseconds(site.latencyMs);
    return r;
  }
  if (site.presearch) {
    const std::string session = SessionValueFor(site);
    const bool cookieOk =
        !site.requireCookie || req.header("Cookie").find("simsid=" + session) != std::string::npos;
    if (params["sid"] != session || !cookieOk) return Status(403);
  }
  const std::string query = params["q"];
  int page = 1;
  // "page" wins over "start". start=20 with 10 hits per page gives page 20/10+1 = 3. Text that is
  // not a number gives 0 through atoi.
  if (params.count("page"))
    page = std::atoi(params["page"].c_str());
  else if (params.count("start") && site.hitsPerPage > 0)
    page = std::atoi(params["start"].c_str()) / site.hitsPerPage + 1;

  if (site.refreshCount != 0) {
    // One counter per site, normalized query and page. With refreshCount 2, the first two such
    // requests get the Refresh page and the third gets results. -1 refreshes every time.
    int &seen = refreshSeen_[site.id + "|" + NormalizeSimQuery(query) + "|" + std::to_string(page)];
    if (site.refreshCount < 0 || seen < site.refreshCount) {
      ++seen;
      r = Status(200, "<html><body>Please wait.</body></html>\n");
      r.headers.push_back({"Refresh", "0; url=" + req.target});
      return r;
    }
  }
  r = Status(200, ResultPageHtml(site, query, page, baseUrl()));
  r.latency = std::chrono::milliseconds(site.latencyMs);
  // A negative trickleBytes becomes 0.
  r.trickleBytes = static_cast<std::size_t>(site.trickleBytes > 0 ? site.trickleBytes : 0);
  r.trickleInterval = std::chrono::milliseconds(site.trickleMs);
  return r;
}

}  // namespace trawler::sitesim
