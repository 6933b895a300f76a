/*
 * Reads the XML update descriptor into an UpdateDescriptor and decides which updates apply.
 * ParseUpdateDescriptor walks the "general" element for service addresses and hands each UPDATE
 * child of "updates" to ReadUpdate. ReadUpdate normalizes case, trims values and lines checksums
 * up with addresses. UpdateCounts and UpdateListed compare an update's remote date or version with
 * its local state and the running program's version, and LineForLanguage picks one language's line
 * from the name and info lists.
 */
#include "support/update/update_descriptor.h"

#include <algorithm>
#include <cctype>

#include "support/text/version_compare.h"
#include "support/xml/xml_tree.h"

namespace trawler::update {

namespace {

std::string Upper(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every byte at or below the space character counts as blank, control characters included.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// The step names of an action text uppercased, the text in parentheses (a destination
// folder, whose case matters on this system) as it stands.
std::string UpperSteps(std::string s) {
  // Letters are uppercased only at depth 0, so "unpack(%tmp%/Icons)#run" becomes
  // "UNPACK(%tmp%/Icons)#RUN"; an unclosed "(" keeps the case of everything after it.
  int depth = 0;
  for (char &c : s) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (depth == 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}

bool NameIs(const xml::TdewXMLNode &n, std::string_view upperName) {
  return Upper(n.Name) == upperName;
}

// A child named "en" with value "Help" gives "en=Help", the shape LineForLanguage and ToUrlList
// read.
std::vector<std::string> NameValueList(const xml::TdewXMLNode &n) {
  std::vector<std::string> out;
  for (const auto &c : n.Children) out.push_back(c->Name + "=" + c->Value);
  return out;
}

std::vector<std::string> PlainList(const xml::TdewXMLNode &n) {
  std::vector<std::string> out;
  for (const auto &c : n.Children) out.push_back(c->Value);
  return out;
}

std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

tUpdateInfo ReadUpdate(const xml::TdewXMLNode &node) {
  tUpdateInfo u;
  std::vector<std::string> sums;
  bool singleSum = false;
  for (const auto &c : node.Children) {
    const std::string name = Upper(c->Name);
    if (name == "DATE")
      u.date = text::ParseDateByPattern(c->Value, text::kStandardDatePattern);
    else if (name == "VERSION")
      u.version = Trim(c->Value);
    else if (name == "REQUIRED")
      u.required = Upper(Trim(c->Value)) == "TRUE";
    else if (name == "REQUIRED_VERSION")
      u.requiredVersion = Upper(Trim(c->Value));
    else if (name == "ACTION")
      u.action = UpperSteps(Trim(c->Value));
    else if (name == "SIZE") {
      // Bytes of the package; anything but a plain positive number states nothing.
      const std::string v = Trim(c->Value);
      long long n = 0;
      // At most 15 digits, so n stays below 10^15 and cannot overflow long long; "12kb", "-5" or
      // "1 000" give 0.
      bool digits = !v.empty() && v.size() <= 15;
      for (char ch : v) {
        if (ch < '0' || ch > '9') digits = false;
        if (digits) n = n * 10 + (ch - '0');
      }
      u.size = digits ? n : 0;
    } else if (name == "ID")
      u.id = Upper(Trim(c->Value));
    else if (name == "CHECKBY") {
      const std::string v = Upper(Trim(c->Value));
      u.checkBy = v == "DATE" ? CheckBy::Date : v == "VERSION" ? CheckBy::Version : CheckBy::None;
    } else if (name == "NAME")
      u.names = NameValueList(*c);
    else if (name == "INFO")
      u.infos = NameValueList(*c);
    else if (name == "URLS") {
      u.urls = PlainList(*c);
      for (auto &url : u.urls) url = Trim(url);
    } else if (name == "SHA256") {
      // Either one checksum per address, in the order of URLS, or one text
      // that every address's download must match.
      if (c->Children.empty())
        sums.assign(1, Lower(Trim(c->Value)));
      else {
        sums.clear();
        for (const auto &entry : c->Children) sums.push_back(Lower(Trim(entry->Value)));
      }
      // Only the last SHA256 element counts, and it alone decides whether the single-text form
      // applies.
      singleSum = c->Children.empty();
    }
  }
  // Done after the loop because URLS may come after SHA256; with three addresses a single sum
  // becomes three equal entries.
  if (singleSum && !sums.empty()) sums.assign(u.urls.size(), sums.front());
  u.sha256 = std::move(sums);
  // The list now matches the addresses one for one: extra sums are dropped and missing ones left
  // empty, and the runner refuses to download from an address whose sum is empty.
  u.sha256.resize(u.urls.size());
  return u;
}

bool RequiredVersionExcludes(const tUpdateInfo &u, std::string_view programVersion) {
  // An empty required version excludes nothing; otherwise a required "2.1" against a running "2.0"
  // excludes the update.
  return !u.requiredVersion.empty() && text::CompareVersions(u.requiredVersion, programVersion) > 0;
}

}  // namespace

bool ParseUpdateDescriptor(std::string_view content, UpdateDescriptor &out) {
  xml::TdewXMLTree tree;
  tree.LoadFromText(content);
  const xml::TdewXMLNode *main = xml::FindNode(tree, "main");
  if (!main) return false;
  // Built in a local and moved into out only at the end, so out stays untouched on the false
  // return.
  UpdateDescriptor d;
  // A missing "general" or "updates" element leaves that part at its defaults and still counts as
  // a successful read.
  if (const xml::TdewXMLNode *general = xml::FindNode(*main, "general")) {
    for (const auto &c : general->Children) {
      const std::string name = Upper(c->Name);
      if (name == "DATE")
        d.date = text::ParseDateByPattern(c->Value, text::kStandardDatePattern);
      else if (name == "HOMEPAGE")
        d.homePages = NameValueList(*c);
      else if (name == "DONATION")
        d.donations = NameValueList(*c);
      else if (name == "UPDATEURL")
        d.updateUrls = PlainList(*c);
      else if (name == "HELP")
        d.help = NameValueList(*c);
      else if (name == "EMAIL")
        d.emails = NameValueList(*c);
      else if (name == "STAT_CGI")
        d.statCgi = Trim(c->Value);
      else if (name == "MESSAGE")
        d.messages = NameValueList(*c);
      else if (name == "STAT")
        d.stats = NameValueList(*c);
    }
  }
  if (const xml::TdewXMLNode *updates = xml::FindNode(*main, "updates")) {
    for (const auto &c : updates->Children)
      if (NameIs(*c, "UPDATE")) d.updates.push_back(ReadUpdate(*c));
  }
  out = std::move(d);
  return true;
}

bool UpdateCounts(const tUpdateInfo &u, std::string_view programVersion) {
  if (RequiredVersionExcludes(u, programVersion)) return false;
  switch (u.checkBy) {
    case CheckBy::Date:
      return u.date > u.localDate;
    case CheckBy::Version:
      return text::CompareVersions(u.localVersion, u.version) < 0;
    // Checked by neither date nor version: the update counts only when it names a required
    // version, which has already passed the exclusion test.
    case CheckBy::None:
      break;
  }
  return !u.requiredVersion.empty();
}

bool UpdateListed(const tUpdateInfo &u, std::string_view programVersion) {
  // Listed even without a required version, unlike UpdateCounts; updates checked by date or
  // version are listed exactly when they count.
  if (u.checkBy == CheckBy::None) return !RequiredVersionExcludes(u, programVersion);
  return UpdateCounts(u, programVersion);
}

std::string LineForLanguage(const std::vector<std::string> &lines, std::string_view language) {
  auto valueOf = [](const std::string &line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
  };
  // Two passes, first for the exact language, then for "0", comparing keys case-sensitively; with
  // lines {"en=A", "0=B"} and language "de" the result is "B".
  for (std::string_view want : {language, std::string_view("0")})
    for (const auto &line : lines) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos && std::string_view(line).substr(0, eq) == want)
        return valueOf(line);
    }
  // With no match, the first line's value is used, and that is empty when the line has no "=".
  return lines.empty() ? std::string() : valueOf(lines.front());
}

}  // namespace trawler::update
