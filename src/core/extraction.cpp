/*
 * Turns a fetched answer into hits and page values, following an engine's output rules.
 * ExtractPage picks the outputs of the requested type. For a markers rule, CompileFields splits
 * the rule into fields, Reader cuts the page into blocks and reads each field, and the field table
 * applies the value to a hit, the page or an input. Structured outputs use rule sets that
 * CompileOutput built earlier. Extraction works on copies (RulesOf, ContextOf) and produces a
 * PageExtraction. ApplyExtraction then writes it into the engine and adds its hits to the result
 * list. Charset detection and address re-encoding for those hits are here as well.
 */
#include "core/extraction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/categories.h"
#include "core/debug_log.h"
#include "core/engine_list.h"
#include "core/name_value_list.h"
#include "results/hit.h"
#include "results/results_list.h"
#include "support/text/case_folding.h"
#include "support/text/dates.h"
#include "support/text/html_text.h"
#include "support/text/integer_text.h"
#include "support/text/markup_text.h"
#include "support/text/query_encoding.h"
#include "support/text/string_toolkit.h"
#include "support/text/url.h"
#include "support/text/utf8.h"
#include "support/text/web_dates.h"
#include "support/text/wild_matcher.h"

namespace trawler::core {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// A rule with more fields than this is not a rule anyone wrote; the rest is ignored.
constexpr std::size_t kMaxFieldsPerRule = 256;

// A searched-for text compiled once: ignoring case, "?" for any one character. An empty
// text is never found.
class Marker {
 public:
  Marker() = default;
  // No matcher is built for empty text, so Find on an empty Marker always takes the early return.
  explicit Marker(std::string text) : text_(std::move(text)) {
    if (!text_.empty()) matcher_ = std::make_unique<text::detail::WildMatcher>(text_, true);
  }
  const std::string &Text() const { return text_; }
  bool Empty() const { return text_.empty(); }
  // {start, length} of the first match at or after `from`; start npos when none.
  text::detail::WildMatcher::Found Find(std::string_view in, std::size_t from = 0) const {
    // A start beyond the end of the text finds nothing, and the matcher is not called.
    if (!matcher_ || from > in.size()) return {};
    return matcher_->FindFrom(in, from);
  }
  bool In(std::string_view in) const { return Find(in).start != npos; }

 private:
  std::string text_;
  std::unique_ptr<text::detail::WildMatcher> matcher_;
};

// "\r", "\n" and "\t" written as two characters stand for CR, LF and TAB.
std::string ReplaceEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only \r, \n and \t are replaced. Any other backslash pair, and a backslash at the very end,
    // is kept as written. For example, "a\tb" becomes a, TAB, b.
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[i + 1];
      if (c == 'r' || c == 'n' || c == 't') {
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : '\t';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string Trimmed(std::string_view s) { return std::string(text::TrimBlanks(s)); }

// One field of a rule with its delimiters, as the field loop reads them in turn.
struct RuleField {
  std::string name;   // as written (trimmed)
  std::string upper;  // uppercased ASCII, for the field table
  Marker before, after;
  bool beforeIsQuestion = false, afterIsQuestion = false;
};

// The field loop's walk over a rule depends only on the rule, so it is done once per rule.
std::vector<RuleField> CompileFields(std::string_view rule) {
  std::vector<RuleField> fields;
  std::string_view s = rule;
  while (fields.size() < kMaxFieldsPerRule) {
    const std::size_t p1 = s.find('%');
    if (p1 == npos) break;
    const std::size_t p2 = s.find('%', p1 + 1);
    RuleField f;
    // With no closing "%", the name runs to the end of the rule.
    f.name = Trimmed(s.substr(p1 + 1, p2 == npos ? npos : p2 - p1 - 1));
    const std::string_view fromPercent = s.substr(p1);
    // After-text: what follows the field name and its closing "%", up to the next "%".
    std::string_view after;
    const std::size_t nameAt = fromPercent.find(f.name);
    const std::size_t afterStart = nameAt + f.name.size() + 1;
    if (nameAt != npos && afterStart <= fromPercent.size()) {
      after = fromPercent.substr(afterStart);
      const std::size_t cut = after.find('%');
      if (cut != npos) after = after.substr(0, cut);
    }
    const std::string before = ReplaceEscapes(s.substr(0, p1));
    const std::string afterText = ReplaceEscapes(after);
    // A before- or after-text of exactly "?" is handled in ReadField as a literal question mark,
    // not as a one-character wildcard.
    f.beforeIsQuestion = before == "?";
    f.afterIsQuestion = afterText == "?";
    f.before = Marker(before);
    f.after = Marker(afterText);
    f.upper = f.name;
    // Only ASCII letters are uppercased; other bytes are left as they are.
    for (char &c : f.upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The rule moves on to the after-text that follows the field (exact bytes); a field
    // with no literal text after it is the last one read.
    std::string_view rest =
        nameAt == npos ? std::string_view() : fromPercent.substr(nameAt + f.name.size());
    const std::size_t next = after.empty() ? npos : rest.find(after);
    fields.push_back(std::move(f));
    // A field with no after-text, or one whose after-text cannot be found again, is the last
    // field.
    if (next == npos) break;
    s = rest.substr(next);
  }
  return fields;
}

// The field table's names, each with its twin ending in "1".
std::string BaseFieldName(const std::string &upper) {
  // For example, "TITLE1" is read as "TITLE", while a lone "1" stays as it is.
  if (upper.size() > 1 && upper.back() == '1') return upper.substr(0, upper.size() - 1);
  return upper;
}

// Drops a leading quote, then cuts before the first quote that remains.
std::string Unquoted(std::string v) {
  if (!v.empty() && (v[0] == '"' || v[0] == '\'')) v.erase(0, 1);
  const auto cut = v.find_first_of("\"'");
  if (cut != std::string::npos) v.resize(cut);
  return v;
}

// Reads one answer into a PageExtraction: the field table's effects on a hit or on the page.
class Reader {
 public:
  Reader(const SiteRules &rules, PageContext &context, PageExtraction &out)
      : rules_(rules), context_(context), out_(out) {}

  // Markers: one rule over one text (sub-rules run from inside).
  void RunMarkers(const TEngineOutput &output, std::string_view page, std::string_view rule,
                  int depth);
  // Structured: one compiled rule set over the whole answer.
  void RunStructured(const StructuredRules &rules, std::string_view answer);

 private:
  void ReadField(const TEngineOutput &output, const RuleField &f, std::string_view &block,
                 ExtractedHit &hit, int depth);
  void ApplyField(const std::string &name, const std::string &v, ExtractedHit &hit);
  void ApplyStructuredField(const std::string &name, const std::string &v, ExtractedHit &hit,
                            tRuleFormat format);
  void ApplyNamedValue(const std::string &name, const std::string &value);
  void MakeHit(ExtractedHit &hit);
  std::string HrefText(const std::string &v, bool withBase, bool cutAtSpace) const;
  InputState *InputNamed(std::string_view name, bool byCurrentName);

  const SiteRules &rules_;
  PageContext &context_;
  PageExtraction &out_;
};

// Only inputs marked Applies are searched. When several match, the last one wins.
InputState *Reader::InputNamed(std::string_view name, bool byCurrentName) {
  InputState *found = nullptr;
  for (auto &input : context_.Inputs) {
    const std::string &n = byCurrentName ? input.CurrentName : input.Name;
    if (input.Applies && text::SameTextIgnoreCase(n, name)) found = &input;
  }
  return found;
}

std::string Reader::HrefText(const std::string &v, bool withBase, bool cutAtSpace) const {
  // A base-relative address needs a client, because it is resolved against the page address.
  // Without a client it yields an empty string.
  if (withBase && !context_.HasClient) return {};
  return text::ExtractHref(v, withBase ? context_.PageAddress : std::string(), cutAtSpace);
}

void Reader::RunMarkers(const TEngineOutput &output, std::string_view page, std::string_view rule0,
                        int depth) {
  // The start marker is the text before the first "%" and the end marker is the text after the
  // last "%". For "<li>%title%</li>", these are "<li>" and "</li>".
  const std::size_t first = rule0.find('%');
  const std::size_t last = rule0.rfind('%');
  const Marker m1(
      ReplaceEscapes(Trimmed(first == npos ? std::string_view() : rule0.substr(0, first))));
  const Marker m2(ReplaceEscapes(Trimmed(last == npos ? rule0 : rule0.substr(last + 1))));
  const std::vector<RuleField> fields = CompileFields(rule0);

  std::string_view p = page;
  while (!p.empty()) {
    // The block of one hit: from the start marker to the end marker (or the next start).
    const auto m1At = m1.Find(p);
    const auto m2At = m2.Find(p);
    std::string_view block;
    // When neither marker is found, the block stays empty: no field is read, the empty hit is
    // dropped in MakeHit, and the loop ends.
    if (m1At.start != npos || m2At.start != npos) block = p;
    if (m1At.start != npos) {
      block = block.substr(m1At.start);
      const auto end = m2.Find(block);
      // The block ends at the end marker. Failing that, it ends at the next start marker, searched
      // from 1 so the current one is not matched again.
      if (end.start != npos) {
        block = block.substr(0, end.start);
      } else {
        const auto second = m1.Find(block, 1);
        if (second.start != npos) block = block.substr(0, second.start);
      }
    } else if (m2At.start != npos) {
      block = block.substr(0, m2At.start);
    }

    ExtractedHit hit;
    for (const RuleField &f : fields) {
      if (block.empty()) break;
      ReadField(output, f, block, hit, depth);
    }
    MakeHit(hit);

    // Move on past this hit.
    if (m2At.start != npos) {
      p = p.substr(m2At.start + m2At.length);
    } else if (m1At.start == npos) {
      p = {};
    } else {
      p = p.substr(m1At.start + m1At.length);
      const auto next = m1.Find(p);
      if (next.start != npos) p = p.substr(next.start);
    }
  }
}

// An "&name" field renames the input with that original Name to prefix + value + suffix. Any other
// name stores the value in the input whose current name matches. Empty names and empty values do
// nothing.
void Reader::ApplyNamedValue(const std::string &name, const std::string &value) {
  if (name.empty() || value.empty()) return;
  if (name[0] == '&') {
    if (InputState *input = InputNamed(std::string_view(name).substr(1), false))
      input->CurrentName = input->NPrefix + value + input->NSuffix;
    return;
  }
  // Kept as the page held it: the request that sends it encodes it once, so the site reads
  // back exactly its own value.
  if (InputState *input = InputNamed(name, true)) input->Captured = value;
}

void Reader::ReadField(const TEngineOutput &output, const RuleField &f, std::string_view &block,
                       ExtractedHit &hit, int depth) {
  // The value: the text after the before-text, up to the after-text.
  std::string_view v;
  const auto bAt = f.before.Find(block);
  // The value starts after the first "?" when the before-text is "?". It is the whole block when
  // there is no before-text, and it stays empty when a before-text is given but not found.
  if (f.beforeIsQuestion) {
    const auto q = block.find('?');
    v = q == npos ? std::string_view() : block.substr(q + 1);
  } else if (bAt.start != npos) {
    v = block.substr(bAt.start + bAt.length);
  } else if (f.before.Empty()) {
    v = block;
  }
  if (f.afterIsQuestion && v.find('?') != npos) {
    v = v.substr(0, v.find('?'));
  } else {
    const auto aAt = f.after.Find(v);
    if (aAt.start != npos) v = v.substr(0, aAt.start);
  }
  const std::string value = Trimmed(v);

  // "&" fields only rename inputs; they never reach the field table.
  if (!f.name.empty() && !value.empty() && f.name[0] == '&') {
    ApplyNamedValue(f.name, value);
  } else if (!f.name.empty() && !value.empty()) {
    // A rule line named like the field reads its value again as a page of its own.
    std::string lowered = f.name;
    for (char &c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Sub-rules nest at most kMaxSubRuleDepth deep. Each markers line named like the lowercased
    // field runs over the value as a page of its own, and its hits are made there.
    if (depth < kMaxSubRuleDepth) {
      for (const auto &line : output.Markers) {
        if (NameOfLine(line) != lowered) continue;
        RunMarkers(output, value, text::TrimBlanks(ValueOfLine(line)), depth + 1);
      }
    }
    // The same value can also fill an input whose current name matches the field, in addition to
    // the field table.
    ApplyNamedValue(f.name, value);
    ApplyField(BaseFieldName(f.upper), value, hit);
  }

  // Advance the block to this field's after-text, which starts the next field.
  const auto aInBlock = f.after.Find(block);
  if (bAt.start != npos || aInBlock.start != npos) {
    if (bAt.start != npos) block = block.substr(bAt.start + bAt.length);
    const auto aAt = f.after.Find(block);
    block = aAt.start != npos ? block.substr(aAt.start) : std::string_view();
  } else {
    block = {};
  }
}

void Reader::ApplyField(const std::string &name, const std::string &v, ExtractedHit &hit) {
  auto clean = [&] { return text::HtmlToText(v); };
  // An address without a scheme is taken as a web address; one that names its scheme
  // ("https://...", "ftp://...") keeps it.
  auto withHttp = [](std::string u) {
    if (!text::HasUrlScheme(u)) u = "http://" + u;
    return u;
  };
  const std::string &page = context_.PageAddress;
  if (name == "TITLE") {
    hit.Title = Trimmed(clean());
  } else if (name == "ADDTITLE") {
    hit.Title = Trimmed(hit.Title + " " + clean());
  } else if (name == "COUNT") {
    // Only the first non-zero total sticks, and a total carried in from the context counts as one.
    // A 10-digit number is clamped to 999999999.
    if (out_.TotalCount == 0) {
      // The total is the last number of the field («Results 1-10 of about 1,234»).
      const std::string digits = text::LastNumberDigits(clean());
      // Totals beyond the int range are clamped; a site's "of about 10^12" still means many.
      out_.TotalCount = digits.empty()      ? 0
                        : digits.size() > 9 ? 999999999
                                            : text::IntOfText(digits, 0);
    }
  } else if (name == "RELEVANCE") {
    // -1 means not yet read, so the first RELEVANCE field wins. A run longer than nine digits
    // gives 100.
    if (hit.Relevance == -1) {
      const std::string run = text::FirstDigitRun(clean());
      hit.Relevance = run.empty() ? 0 : run.size() > 9 ? 100 : text::IntOfText(run, 0);
    }
  } else if (name == "NEXTPAGE") {
    out_.NextPageUrl = Unquoted(Trimmed(clean()));
  } else if (name == "BASENEXTPAGE") {
    out_.NextPageUrl = context_.HasClient ? text::ResolveUrl(Unquoted(Trimmed(clean())), page) : "";
  } else if (name == "PAGEREF") {
    // A new page address affects later BASE fields, page hits in MakeHit, and the engine's
    // FinalUrl after ApplyExtraction.
    if (context_.HasClient) context_.PageAddress = Unquoted(Trimmed(clean()));
  } else if (name == "NEXTCGI") {
    out_.NextCgi = Unquoted(Trimmed(clean()));
  } else if (name == "BASENEXTCGI") {
    out_.NextCgi = context_.HasClient ? text::ResolveUrl(Unquoted(Trimmed(clean())), page) : "";
  } else if (name == "URL") {
    hit.Url = HrefText(v, false, true);
  } else if (name == "TOPURL") {
    hit.TopUrl = HrefText(v, false, true);
  } else if (name == "HTTPURL") {
    hit.Url = withHttp(HrefText(v, false, true));
  } else if (name == "HTTPTOPURL") {
    hit.TopUrl = withHttp(HrefText(v, false, true));
  } else if (name == "LONGURL") {
    hit.Url = HrefText(v, false, false);
  } else if (name == "LONGTOPURL") {
    hit.TopUrl = HrefText(v, false, false);
  } else if (name == "ADDURL") {
    hit.Url = HrefText(v, false, true) + rules_.AddLink;
  } else if (name == "ADDTOPURL") {
    hit.TopUrl = HrefText(v, false, true) + rules_.AddLink;
  } else if (name == "BASEURL") {
    hit.Url = HrefText(v, true, true);
  } else if (name == "BASETOPURL") {
    hit.TopUrl = HrefText(v, true, true);
  } else if (name == "BASEADDURL") {
    hit.Url = HrefText(v, true, true) + rules_.AddLink;
  } else if (name == "BASEADDTOPURL") {
    hit.TopUrl = HrefText(v, true, true) + rules_.AddLink;
  } else if (name == "DATEMODIFIED") {
    const std::string d = text::HtmlToText(Trimmed(v));
    if (!d.empty()) {
      const text::TDateTime parsed = rules_.DateFormat.empty()
                                         ? text::ParseLocaleDateTime(d)
                                         : text::ParseDateFields(d, rules_.DateFormat);
      // Without a DateFormat, a failed parse (0) leaves the hit's date as it was. With one, the
      // parsed value is stored even when it is 0.
      if (!rules_.DateFormat.empty() || parsed != 0) hit.Date = parsed;
    }
  } else if (name == "DESCRIPTION" || name == "CDESCRIPTION") {
    // Several descriptions are joined with "<br>". DESCRIPTION keeps its markup, and CDESCRIPTION
    // is converted to text first.
    if (!hit.Description.empty()) hit.Description += "<br>";
    if (context_.HasClient)
      hit.Description += text::AbsolutizeLinks(name == "DESCRIPTION" ? v : clean(), page);
  }
}

// Structured values are decoded text already: titles and descriptions lose the markup a
// JSON string or an XML element may carry as text, addresses are taken as they stand.
void Reader::ApplyStructuredField(const std::string &name, const std::string &v, ExtractedHit &hit,
                                  tRuleFormat format) {
  // Empty values are skipped entirely, so they never clear a field that is already set.
  if (v.empty()) return;
  // HTML values are text already, their blanks collapsed.
  auto text = [&] { return format == tRuleFormat::Html ? v : text::MarkupToText(v); };
  auto address = [&](bool withBase, bool cutAtSpace) -> std::string {
    // Some services write their JSON from HTML-escaped text ("?a=1&amp;b=2").
    std::string u = Trimmed(format == tRuleFormat::Json ? text::DecodeCharacterReferences(v) : v);
    // When there is no whitespace, find returns npos and the whole address is kept.
    if (cutAtSpace) u = u.substr(0, u.find_first_of(" \t\r\n"));
    if (!withBase) return u;
    return context_.HasClient ? text::ResolveUrl(u, context_.PageAddress) : std::string();
  };
  auto withHttp = [](std::string u) {
    if (!u.empty() && !text::HasUrlScheme(u)) u = "http://" + u;
    return u;
  };
  if (name == "TITLE") {
    hit.Title = text();
  } else if (name == "ADDTITLE") {
    hit.Title = Trimmed(hit.Title + " " + text());
  } else if (name == "URL") {
    hit.Url = address(false, true);
  } else if (name == "TOPURL") {
    hit.TopUrl = address(false, true);
  } else if (name == "HTTPURL") {
    hit.Url = withHttp(address(false, true));
  } else if (name == "HTTPTOPURL") {
    hit.TopUrl = withHttp(address(false, true));
  } else if (name == "LONGURL") {
    hit.Url = address(false, false);
  } else if (name == "LONGTOPURL") {
    hit.TopUrl = address(false, false);
  } else if (name == "ADDURL") {
    hit.Url = address(false, true) + rules_.AddLink;
  } else if (name == "ADDTOPURL") {
    hit.TopUrl = address(false, true) + rules_.AddLink;
  } else if (name == "BASEURL") {
    hit.Url = address(true, true);
  } else if (name == "BASETOPURL") {
    hit.TopUrl = address(true, true);
  } else if (name == "BASEADDURL") {
    hit.Url = address(true, true) + rules_.AddLink;
  } else if (name == "BASEADDTOPURL") {
    hit.TopUrl = address(true, true) + rules_.AddLink;
  } else if (name == "DESCRIPTION" || name == "CDESCRIPTION") {
    const std::string t = text();
    if (t.empty()) return;
    if (!hit.Description.empty()) hit.Description += "<br>";
    hit.Description += t;
  } else if (name == "DATEMODIFIED") {
    const std::string d = Trimmed(v);
    text::TDateTime parsed = 0;
    // The date format, the web-date parser and the locale parser are tried in that order. The
    // first non-zero result is kept, and if all three give 0, the date is left unset.
    if (!rules_.DateFormat.empty()) parsed = text::ParseDateFields(d, rules_.DateFormat);
    if (parsed == 0) parsed = text::ParseWebDate(d);
    if (parsed == 0) parsed = text::ParseLocaleDateTime(d);
    if (parsed != 0) hit.Date = parsed;
  } else if (name == "NEXTPAGE") {
    out_.NextPageUrl = address(false, false);
  } else if (name == "BASENEXTPAGE") {
    out_.NextPageUrl = address(true, false);
  } else if (name == "NEXTCGI") {
    out_.NextCgi = address(false, false);
  } else if (name == "BASENEXTCGI") {
    out_.NextCgi = address(true, false);
  } else if (name == "PAGEREF") {
    if (context_.HasClient) context_.PageAddress = address(true, false);
  } else {
    ApplyField(name, v, hit);  // COUNT and RELEVANCE read their numbers as the markers' do
  }
}

void Reader::RunStructured(const StructuredRules &rules, std::string_view answer) {
  const StructuredValues values = rules.format == tRuleFormat::Json
                                      ? EvaluateJsonRules(rules, answer)
                                      : EvaluateMarkupRules(rules, answer);
  // An unreadable answer only sets the flag; it yields no hits and no page values.
  if (!values.readable) {
    out_.Unreadable = true;
    return;
  }
  // The page's own values first: the total and the page address bear on every hit.
  ExtractedHit none;
  // Values are indexed by field position. Page fields are applied to a throwaway hit, so only
  // their effects on the page and on inputs remain.
  for (std::size_t f = 0; f < rules.fields.size(); ++f) {
    const auto &field = rules.fields[f];
    if (field.hitField || values.page[f].empty()) continue;
    ApplyNamedValue(field.name, values.page[f]);
    ApplyStructuredField(field.baseName, values.page[f], none, rules.format);
  }
  // Each element of values.hits becomes one hit, built from the hit fields alone.
  for (const auto &hitValues : values.hits) {
    ExtractedHit hit;
    for (std::size_t f = 0; f < rules.fields.size(); ++f)
      if (rules.fields[f].hitField)
        ApplyStructuredField(rules.fields[f].baseName, hitValues[f], hit, rules.format);
    MakeHit(hit);
  }
}

void Reader::MakeHit(ExtractedHit &hit) {
  // The engine's link rules rewrite both addresses before the hit is kept.
  if (!rules_.Links.Empty()) {
    if (!hit.Url.empty()) hit.Url = RealLink(rules_.Links, hit.Url);
    if (!hit.TopUrl.empty()) hit.TopUrl = RealLink(rules_.Links, hit.TopUrl);
  }
  if (rules_.EngineType == tEngineType::Url && hit.Title.empty())
    hit.Title = !hit.Url.empty() ? hit.Url : hit.TopUrl;
  // On a Page engine, a hit with only a description takes the search word as its title. A titled
  // hit with no address takes the page address, which stays empty without a client.
  if (rules_.EngineType == tEngineType::Page) {
    if (hit.Title.empty() && hit.Url.empty() && hit.TopUrl.empty() && !hit.Description.empty())
      hit.Title = context_.SearchWord;
    if (!hit.Title.empty() && hit.Url.empty() && hit.TopUrl.empty())
      hit.Url = context_.HasClient ? context_.PageAddress : std::string();
  }
  const bool pageHit = rules_.EngineType == tEngineType::Page && !hit.Title.empty();
  // A hit is kept only when it has an address, or when it is a titled hit of a Page engine; any
  // other hit is dropped.
  if (!pageHit && hit.Url.empty() && hit.TopUrl.empty()) return;
  // Each hit remembers the total known when it was made, for EstimateRelevance later.
  hit.TotalKnown = out_.TotalCount;
  out_.Hits.push_back(std::move(hit));
}

// The lines of a markers output that the code selects: its own when it has a non-empty one,
// otherwise the "-1" lines.
std::string_view SelectedName(const TEngineOutput &output, const std::string &code) {
  // When the code has no rule, or only an empty one, the "-1" lines are used instead.
  return ValueOfName(output.Markers, code).empty() ? std::string_view("-1")
                                                   : std::string_view(code);
}

const StructuredRules *CompiledFor(const TEngineOutput &output, const std::string &code) {
  std::string lowered = code;
  for (char &c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const StructuredRules *fallback = nullptr;
  // An exact lowercased match wins; otherwise the "-1" group is used, and null is returned when
  // neither exists.
  for (const auto &[name, rules] : output.Compiled) {
    if (name == lowered) return rules.get();
    if (name == "-1") fallback = rules.get();
  }
  return fallback;
}

}  // namespace

SiteRules RulesOf(const TEngine &engine) {
  SiteRules rules;
  rules.EngineType = engine.EngineType;
  rules.AddLink = engine.AddLink;
  rules.DateFormat = engine.DateFormat;
  rules.Links = engine.Links;
  for (const auto &output : engine.Outputs) rules.Outputs.push_back(output.get());
  return rules;
}

PageExtraction ExtractPage(const SiteRules &rules, tOutputType which, std::string_view page,
                           PageContext context) {
  PageExtraction out;
  out.TotalCount = context.TotalCount;
  Reader reader(rules, context, out);
  for (const TEngineOutput *output : rules.Outputs) {
    if (output->OutputType != which) continue;
    if (output->Format != tRuleFormat::Markers) {
      if (const StructuredRules *compiled = CompiledFor(*output, context.Code))
        reader.RunStructured(*compiled, page);
      continue;
    }
    // A presearch output runs a single rule: the code's own, or the "-1" one when the code's rule
    // is empty.
    if (which == tOutputType::Presearch) {
      // One rule per presearch output.
      std::string rule = Trimmed(ValueOfName(output->Markers, context.Code));
      if (rule.empty()) rule = Trimmed(ValueOfName(output->Markers, "-1"));
      reader.RunMarkers(*output, page, rule, 0);
      continue;
    }
    // A result output runs every line whose name matches the selected name, ignoring case, in file
    // order.
    const std::string_view name = SelectedName(*output, context.Code);
    for (const auto &line : output->Markers) {
      if (!text::SameTextIgnoreCase(NameOfLine(line), name)) continue;
      reader.RunMarkers(*output, page, text::TrimBlanks(ValueOfLine(line)), 0);
    }
  }
  out.PageAddress = context.PageAddress;
  out.Inputs = std::move(context.Inputs);
  return out;
}

PageContext ContextOf(const TEngineList &list, const TEngine &engine) {
  PageContext context;
  // Without an HTTP client, the page address stays empty and base-relative addresses resolve to
  // nothing.
  context.HasClient = engine.Http != nullptr;
  if (engine.Http) context.PageAddress = engine.Http->FinalUrl;
  context.SearchWord = list.SearchWord;
  context.Code = EngineCode(engine, list.Category);
  context.TotalCount = engine.TotalCount;
  for (const auto &input : engine.Inputs) {
    InputState state;
    state.Name = input->Name;
    state.CurrentName = input->CurrentName;
    state.NPrefix = input->NPrefix;
    state.NSuffix = input->NSuffix;
    // Whether an input applies is decided once, here, for this category code.
    state.Applies = ExistsTest(*input, context.Code);
    context.Inputs.push_back(std::move(state));
  }
  return context;
}

void ApplyExtraction(TEngineList &list, TEngine &engine, const PageExtraction &extraction) {
  engine.LastUnreadable = extraction.Unreadable;
  engine.TotalCount = extraction.TotalCount;
  // The next-page address and next CGI are overwritten only when the page supplied them.
  if (extraction.NextPageUrl) engine.NextPageUrl = *extraction.NextPageUrl;
  if (extraction.NextCgi) engine.NextCgi = *extraction.NextCgi;
  if (engine.Http) engine.Http->FinalUrl = extraction.PageAddress;
  // Inputs are paired by position, up to the shorter of the two lists.
  for (std::size_t i = 0; i < extraction.Inputs.size() && i < engine.Inputs.size(); ++i) {
    TEngineInput &input = *engine.Inputs[i];
    const InputState &state = extraction.Inputs[i];
    input.CurrentName = state.CurrentName;
    if (state.Captured) {
      input.CurrentValue = *state.Captured;
      input.CurrentValueCaptured = true;
    }
  }

  for (const ExtractedHit &hit : extraction.Hits) {
    // The user may stop the site while its hits are merged (a progress handler can).
    if (!engine.Active) return;
    results::tHit h;
    h.Separate = engine.EngineType == tEngineType::Page;
    // Titles and descriptions are UTF-8 already (the page was decoded as a whole); addresses
    // go back to the page's own bytes.
    h.Title = text::MakeValidUtf8(hit.Title);
    // A hit with no Url uses its TopUrl as the address.
    h.Url = AddressBytes(!hit.Url.empty() ? hit.Url : hit.TopUrl, engine.PageCodePage);
    h.Engine = TEngineList::EngineKey(engine);
    h.CheckState = engine.CheckIndex;
    // Positions continue across pages, because HitsRead is kept on the engine.
    h.Position = ++engine.HitsRead;
    h.Description = text::MakeValidUtf8(hit.Description);

    text::TDateTime date = hit.Date;
    // When no date field was read and the engine has a date pattern, the description is searched
    // first and then the title.
    if (date == 0 && !engine.DateFormat.empty()) {
      date = text::ParseDateByPattern(h.Description, engine.DateFormat);
      if (date == 0) date = text::ParseDateByPattern(h.Title, engine.DateFormat);
    }
    h.Date = date;

    // Top-address hits get 100. An unread relevance is estimated, and every value is clamped to
    // 1..100.
    int relevance = hit.Relevance;
    if (!hit.TopUrl.empty())
      relevance = 100;
    else if (relevance == -1)
      relevance = EstimateRelevance(engine.HitCount, hit.TotalKnown, list.MaxCountPerEngine);
    h.Relevance = relevance > 100 ? 100 : relevance < 1 ? 1 : relevance;

    const bool urlHit = !hit.Url.empty();
    auto added = list.ResultList->AddHit(h, list.RefreshMode);
    // Every result made is reported, a black one (made deleted) too: whether the view shows
    // it is the view's decision, from the result's own Visible.
    switch (added.Status) {
      // Only hits with a Url count toward the engine and overall totals. A merged hit reports
      // progress with no result.
      case results::hsNew:
        if (urlHit) {
          ++engine.HitCount;
          ++engine.PageHits;
          ++list.OverallResults;
        }
        if (list.Debug && list.DebugNeedResult) LogResultRecord(list, engine, h);
        if (list.onSearchProgress) list.onSearchProgress(&engine, added.Result);
        break;
      case results::hsSamePage:
        if (urlHit) ++engine.PageHits;
        if (list.onSearchProgress) list.onSearchProgress(&engine, added.Result);
        break;
      case results::hsMerged:
        if (urlHit) {
          ++engine.HitCount;
          ++engine.PageHits;
        }
        if (list.onSearchProgress) list.onSearchProgress(&engine, nullptr);
        break;
      default:
        break;
    }
  }
}

// With a total, relevance falls along the total: 30 hits of 200 gives ceil(170 / 200 * 100) = 85.
// Without a total, the per-engine limit is the scale: 10 hits with a limit of 50 gives 80. A
// negative hitCount counts as 0, and the result is clamped to 1..100.
int EstimateRelevance(int hitCount, int totalCount, int maxCountPerEngine) {
  const double r = hitCount < 0 ? 0 : hitCount;
  double value;
  if (totalCount > 0) {
    value = std::ceil((totalCount - r) / totalCount * 100.0);
  } else {
    // Without a limit there is no scale to fall along; 100 keeps the estimate defined.
    const double m = maxCountPerEngine > 0 ? maxCountPerEngine : 100;
    value = std::ceil((m - r) * 100.0 / m);
  }
  if (value > 100) return 100;
  if (value < 1) return 1;
  return static_cast<int>(value);
}

void ReadResultPage(TEngineList &list, TEngine &engine) {
  const std::string page = engine.PageText;  // handlers may not change it under the reader
  const PageExtraction extraction =
      ExtractPage(RulesOf(engine), tOutputType::Result, page, ContextOf(list, engine));
  ApplyExtraction(list, engine, extraction);
}

void ReadPresearchPage(TEngineList &list, TEngine &engine) {
  const std::string page = engine.PageText;
  const PageExtraction extraction =
      ExtractPage(RulesOf(engine), tOutputType::Presearch, page, ContextOf(list, engine));
  ApplyExtraction(list, engine, extraction);
}

// Runs one given rule over the given text, without choosing an output or a rule line first.
void ExtractHits(TEngineList &list, TEngine &engine, const TEngineOutput &output,
                 std::string_view text, std::string_view rule) {
  const SiteRules rules = RulesOf(engine);
  PageContext context = ContextOf(list, engine);
  PageExtraction out;
  out.TotalCount = context.TotalCount;
  Reader(rules, context, out).RunMarkers(output, text, rule, 0);
  out.PageAddress = context.PageAddress;
  out.Inputs = std::move(context.Inputs);
  ApplyExtraction(list, engine, out);
}

std::optional<std::string> CompileOutput(TEngineOutput &output) {
  // Earlier compiled rules are cleared first, so a markers output ends up with none.
  output.Compiled.clear();
  if (output.Format == tRuleFormat::Markers) return std::nullopt;
  // The lines of each category code, in file order.
  std::vector<std::pair<std::string, std::vector<RuleLine>>> byCode;
  // Lines are grouped by lowercased code in the order each code first appears. Each line keeps its
  // source line number, or 0 when none is recorded.
  for (std::size_t i = 0; i < output.Markers.size(); ++i) {
    const std::string &line = output.Markers[i];
    if (Trimmed(line).empty()) continue;
    std::string code(Trimmed(NameOfLine(line)));
    for (char &c : code)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto group =
        std::find_if(byCode.begin(), byCode.end(), [&](const auto &g) { return g.first == code; });
    if (group == byCode.end()) group = byCode.insert(byCode.end(), {code, {}});
    const int number = i < output.MarkerLines.size() ? output.MarkerLines[i] : 0;
    group->second.push_back({Trimmed(ValueOfLine(line)), number});
  }
  for (const auto &[code, lines] : byCode) {
    std::string error;
    auto rules = CompileStructuredRules(output.Format, lines, error);
    // The first group that fails returns its error, and the groups compiled before it stay in
    // Compiled.
    if (!rules) return error;
    output.Compiled.emplace_back(code, std::move(rules));
  }
  return std::nullopt;
}

text::CodePage PageCodePage(tCharset siteCharset, const std::vector<std::string> &headerLines,
                            std::string_view body) {
  // The site's own charset setting wins. Next come a Content-Type header, then a <meta> charset
  // near the start of the body, and last a UTF-8 validity check of the body.
  switch (siteCharset) {
    case tCharset::Koi8r:
      return text::CodePage::kKoi8R;
    case tCharset::Utf8:
    case tCharset::Utf8Out:
      return text::CodePage::kUtf8;
    default:
      break;
  }
  auto charsetIn = [](std::string_view s) -> std::optional<text::CodePage> {
    // The position is 1-based and 0 means not found, so the label starts 8 characters ("charset=")
    // after at - 1. It ends at ';', '>', a space, '/', a quote past its first character, or 40
    // characters.
    const auto at = text::PosWild(s, "charset=", -1);
    if (at == 0) return std::nullopt;
    std::string_view rest = s.substr(static_cast<std::size_t>(at) - 1 + 8);
    std::size_t end = 0;
    while (end < rest.size() && end < 40 && rest[end] != ';' && rest[end] != '>' &&
           rest[end] != ' ' && rest[end] != '/' &&
           !(end > 0 && (rest[end] == '"' || rest[end] == '\'')))
      ++end;
    return text::CodePageFromLabel(rest.substr(0, end));
  };
  for (const auto &line : headerLines) {
    // Only header lines longer than the 13 characters of "content-type:" that begin with it are
    // searched.
    if (line.size() > 13 && text::SameTextIgnoreCase(line.substr(0, 13), "content-type:"))
      if (auto cp = charsetIn(line)) return *cp;
  }
  // A <meta> charset must come early in a page to count.
  const std::string_view head = body.substr(0, std::min<std::size_t>(body.size(), 4096));
  for (std::size_t from = 0;;) {
    const auto pos = text::PosWild(head, "<meta", -static_cast<text::TextPos>(from + 1));
    if (pos == 0) break;
    const std::size_t at = static_cast<std::size_t>(pos) - 1;
    const std::size_t end = head.find('>', at);
    if (auto cp = charsetIn(head.substr(at, end == npos ? npos : end - at + 1))) return *cp;
    // The search resumes after this "<meta", so each tag in the head is tried once.
    from = at + 5;
  }
  return text::IsValidUtf8(body) ? text::CodePage::kUtf8 : text::LegacyCodePage();
}

// ASCII bytes pass through unchanged. Each non-ASCII UTF-8 character is encoded in the page's code
// page and percent-escaped with uppercase hex, so "é" on a UTF-8 page becomes "%C3%A9".
std::string AddressBytes(std::string_view url, text::CodePage pageCodePage) {
  static const char *hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (std::size_t i = 0; i < url.size();) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const auto ch = text::DecodeUtf8(url, i);
    // A byte that does not decode takes length 1, so the loop always moves forward.
    const std::size_t len = ch.length ? ch.length : 1;
    const std::string bytes = pageCodePage == text::CodePage::kUtf8
                                  ? std::string(url.substr(i, len))
                                  : text::EncodeToCodePage(url.substr(i, len), pageCodePage);
    for (unsigned char b : bytes) {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
    i += len;
  }
  return out;
}

}  // namespace trawler::core
