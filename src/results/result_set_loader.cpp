/*
 * Parses a result-set XML text once into a compact tree, refuses it when it holds no version item,
 * and decides whether its texts are UTF-8. Loading into a list then runs in a fixed order: the
 * description (full load only), the temporary black list, then the results. A LoadClosing guard
 * made before the first change raises the closing events and, on a full load, sets the file name,
 * saved state and a fallback date, even when a step throws. Each field is looked up under its long
 * name first and its short name second. Result texts are decoded, unescaped and cut to fixed
 * bounds.
 */
#include "results/result_set_loader.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "results/result_set_text.h"
#include "support/text/case_folding.h"
#include "support/text/code_pages.h"
#include "support/text/html_text.h"
#include "support/text/integer_text.h"
#include "support/text/url.h"
#include "support/text/utf8.h"
#include "support/xml/compact_tree.h"

namespace trawler::results {

namespace {

// The file is read into the compact tree: a set of 100,000 results is some
// two million elements, which as separate node objects would cost several
// times the file's size.
using Tree = xml::CompactXmlTree;
using NodeId = Tree::NodeId;
constexpr NodeId kNone = Tree::kNone;

// The first of the names found among the whole document by the children-first
// lookup (top-level items), or none.
NodeId FindTop(const Tree& tree, std::initializer_list<std::string_view> names) {
  // Names are tried in the order given, so when a file holds both the long and the short name, the
  // long one wins.
  for (std::string_view name : names) {
    const NodeId found = tree.FindElement(Tree::kRoot, name);
    if (found != kNone) return found;
  }
  return kNone;
}

// The first of the names found among the node's descendants, depth first.
NodeId FindIn(const Tree& tree, NodeId node, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    const NodeId found = tree.FindNode(node, name);
    if (found != kNone) return found;
  }
  return kNone;
}

// a and b may be the same name, as for the engine log's items.
bool NamedOneOf(const Tree& tree, NodeId node, std::string_view a, std::string_view b) {
  return tree.Name(node) == a || tree.Name(node) == b;
}

// Turns the file's texts into the program's UTF-8.
class TextDecoder {
 public:
  explicit TextDecoder(bool utf8) : FUtf8(utf8) {}
  // Texts are not unescaped here. A UTF-8 file's valid texts are copied as they stand and invalid
  // ones repaired; any other file is decoded from the legacy code page.
  std::string operator()(std::string_view raw) const {
    if (!FUtf8) return text::DecodeLegacy(raw);
    return text::IsValidUtf8(raw) ? std::string(raw) : text::MakeValidUtf8(raw);
  }
  // For a legacy or broken text the decoding comes first, so the unescaped result is always the
  // program's UTF-8.
  std::string Unescaped(std::string_view raw) const {
    // Most texts need no repair: unescaping them as they stand spares a copy.
    if (FUtf8 && text::IsValidUtf8(raw)) return text::XmlUnescape(raw);
    return text::XmlUnescape((*this)(raw));
  }

 private:
  bool FUtf8;
};

// Joins the values of parent's direct children named a or b with CR LF, decoding each one, and
// unescapes the whole once at the end. For example, items "a" and "b&amp;c" give "a", CR LF,
// "b&c". A missing parent gives an empty text.
std::string JoinedLines(const Tree& tree, NodeId parent, std::string_view a, std::string_view b,
                        const TextDecoder& decode) {
  std::string joined;
  if (parent == kNone) return joined;
  bool first = true;
  for (NodeId child = tree.FirstChild(parent); child != kNone; child = tree.NextSibling(child)) {
    if (!NamedOneOf(tree, child, a, b)) continue;
    if (!first) joined += "\r\n";
    joined += decode(tree.Value(child));
    first = false;
  }
  return text::XmlUnescape(joined);
}

// Raises the closing events when the load ends, however it ends.
class LoadClosing {
 public:
  // Keeps a reference to fileName, so the guard must not outlive the caller's string.
  LoadClosing(tResultsList& list, bool merge, const std::string& fileName)
      : FList(list), FMerge(merge), FFileName(fileName) {}
  // Runs in this order: progress (0, 1), then the full load's name, saved flag and a date taken
  // from the file's write time when the file gave none, then OnUpdate, OnBlackListUpdate and the
  // counts.
  ~LoadClosing() {
    if (FList.OnLoadProgress) FList.OnLoadProgress(FList, 0, 1);
    if (!FMerge) {
      FList.FileName = FFileName;
      FList.SetSaved(true);
      if (FList.SearchDate == 0) FList.SearchDate = text::FileDateTime(FFileName);
    }
    if (FList.OnUpdate) FList.OnUpdate(FList);
    if (FList.OnBlackListUpdate) FList.OnBlackListUpdate(FList);
    FList.Recount();
  }
  LoadClosing(const LoadClosing&) = delete;
  LoadClosing& operator=(const LoadClosing&) = delete;

 private:
  tResultsList& FList;
  bool FMerge;
  const std::string& FFileName;
};

// A missing date leaves SearchDate 0, which the closing guard later replaces. Plain is true only
// for "true" in any letter case. A mode that is no number reads as 0.
void ReadDescription(tResultsList& list, const Tree& tree, const TextDecoder& decode,
                     std::string& serversLog, std::string& log) {
  const NodeId date = FindTop(tree, {"twr_date", "date"});
  list.SearchDate = date != kNone
                        ? text::ParseDateByPattern(text::LowerText(decode(tree.Value(date))),
                                                   text::kStandardDatePattern)
                        : 0;
  const NodeId plain = FindTop(tree, {"twr_plain", "plain"});
  list.Plain = plain != kNone && text::SameTextIgnoreCase(tree.Value(plain), "true");

  // Only the servers element's direct children are engine names, and they are appended to Servers.
  const NodeId servers = tree.FindElement(Tree::kRoot, "servers");
  if (servers != kNone)
    for (NodeId child = tree.FirstChild(servers); child != kNone; child = tree.NextSibling(child))
      if (NamedOneOf(tree, child, "twr_server", "server"))
        list.Servers.push_back(decode.Unescaped(tree.Value(child)));

  log = JoinedLines(tree, tree.FindElement(Tree::kRoot, "log"), "log_item", "item", decode);
  serversLog = JoinedLines(tree, tree.FindElement(Tree::kRoot, "serverslog"), "serverlog",
                           "serverlog", decode);

  const NodeId params = tree.FindElement(Tree::kRoot, "params");
  if (params != kNone) {
    // The query's parts may stand at any depth below params.
    const NodeId cat = FindIn(tree, params, {"param_cat", "cat"});
    if (cat != kNone) list.Category = decode.Unescaped(tree.Value(cat));
    const NodeId words = FindIn(tree, params, {"param_words", "words"});
    if (words != kNone) list.Keywords = decode.Unescaped(tree.Value(words));
    const NodeId mode = FindIn(tree, params, {"param_mode", "mode"});
    if (mode != kNone) list.MatchMode = text::IntOfText(tree.Value(mode), 0);
  }
}

// Entries are added only when neither black list already holds the exact address, and empty
// addresses are skipped. Checked defaults to true when the item has no mark; a mark of 1 or "true"
// keeps it true, and any other value makes it false.
void ReadBlackList(tResultsList& list, const Tree& tree, const TextDecoder& decode, bool merge) {
  const NodeId black = tree.FindElement(Tree::kRoot, "black");
  // The clear comes before the check for a black element, so a full load of a file that has none
  // still empties the temporary list.
  if (!merge) {
    if (list.OnBlackListClear) list.OnBlackListClear(list);
    list.TemporaryBlackList().Clear();
  }
  if (black == kNone) return;
  for (NodeId item = tree.FirstChild(black); item != kNone; item = tree.NextSibling(item)) {
    if (!NamedOneOf(tree, item, "black_item", "item")) continue;
    const NodeId urlNode = FindIn(tree, item, {"black_url", "url"});
    const std::string url =
        urlNode != kNone ? decode.Unescaped(tree.Value(urlNode)) : std::string();
    if (url.empty()) continue;
    if (list.PermanentBlackList().FindExact(url, -1) >= 0 ||
        list.TemporaryBlackList().FindExact(url, -1) >= 0)
      continue;
    bool checked = true;
    const NodeId mark = FindIn(tree, item, {"black_checked", "checked"});
    if (mark != kNone)
      checked = text::IntOfText(tree.Value(mark), 0) == 1 ||
                text::SameTextIgnoreCase(tree.Value(mark), "true");
    list.TemporaryBlackList().Add(url, checked);
  }
}

// Bounds of a result's fields as loaded: far above what a page gives, low enough that a
// hostile file (a title of 50 MB) cannot keep the window busy or fill the memory. A longer
// text is cut at a character and ends in kCutMark, so the cut shows.
constexpr std::size_t kMaxTitleBytes = 4096;
constexpr std::size_t kMaxUrlBytes = 16384;
constexpr std::size_t kMaxTextBytes = 65536;
constexpr std::size_t kMaxShortBytes = 1024;
constexpr std::string_view kCutMark = "\xE2\x80\xA6";  // "…"

// Shortens text to at most limit bytes without splitting a UTF-8 character. With limit 4096 the
// cut starts at 4093, leaving room for the 3-byte mark. While the byte there is a continuation
// byte (10xxxxxx), the cut steps back to the character's lead byte, which is dropped along with
// the rest. A text at or under the limit is returned unchanged.
std::string Bounded(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t cut = limit - kCutMark.size();
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text += kCutMark;
  return text;
}

// A result needs both a title and a main address. A merge skips one whose main address, normalised
// and lowercased, the list already holds exactly, hidden results included. For a 50 MB title only
// 4096 × 6 = 24,576 raw bytes are unescaped before the cut.
void ReadResult(tResultsList& list, const Tree& tree, NodeId item, const TextDecoder& decode,
                bool merge) {
  const NodeId titleNode = FindIn(tree, item, {"result_title", "title"});
  const NodeId urlNode = FindIn(tree, item, {"result_main_url", "url"});
  // A huge field is never unescaped whole: six raw bytes (the longest escape of one
  // character) per byte kept are enough for the cut to show.
  const auto read = [&](NodeId node, std::size_t limit) {
    const std::string_view raw = tree.Value(node);
    return Bounded(decode.Unescaped(raw.substr(0, std::min(raw.size(), limit * 6))), limit);
  };
  const std::string title = titleNode != kNone ? read(titleNode, kMaxTitleBytes) : std::string();
  const std::string mainUrl = urlNode != kNone ? read(urlNode, kMaxUrlBytes) : std::string();
  if (title.empty() || mainUrl.empty()) return;
  if (merge && list.FindByUrl(text::NormalizeUrl(text::LowerText(mainUrl), false), false, 0, false))
    return;

  tUrlResult& r = list.CreateResult();
  r.AddUrl(mainUrl);
  r.Title = title;
  // Loaded results count as old unless the file's new field says otherwise.
  r.SetIsNew(false);
  list.ResultsChanged();

  // The value of the first element of either name, if there is one.
  NodeId n = kNone;
  // Stores the found node in n, which value() and read(n) then use, so each of them must follow
  // its own field call.
  auto field = [&](std::string_view a, std::string_view b) {
    n = FindIn(tree, item, {a, b});
    return n != kNone;
  };
  auto value = [&] { return tree.Value(n); };
  if (field("result_deleted", "deleted")) r.SetDeleted(text::LowerText(value()) == "true");
  if (field("result_hit", "hit")) r.Relevance = text::IntOfText(value(), 0);
  // The score has only the long name.
  n = FindIn(tree, item, {"result_score"});
  if (n != kNone) r.Score = ParseFileScore(value());
  if (field("result_text", "text")) r.Description = read(n, kMaxTextBytes);
  if (field("result_server", "server")) r.Server = read(n, kMaxShortBytes);
  if (field("result_content", "content")) r.ContentType = read(n, kMaxShortBytes);
  if (field("result_size", "size")) r.Size = read(n, kMaxShortBytes);
  if (field("result_code", "code")) r.Code = text::IntOfText(value(), 0);
  if (field("result_reason", "reason")) r.Reason = read(n, kMaxShortBytes);
  // A value that is no number takes csUnchecked, and every value is clamped into 0..2.
  if (field("result_check", "check"))
    r.CheckState = ClampCheckState(text::IntOfText(value(), csUnchecked));
  // Any value that contains "true" once lowercased, such as "TRUE ", marks the result new.
  if (field("result_new", "new"))
    r.SetIsNew(text::LowerText(value()).find("true") != std::string::npos);
  if (field("result_date", "date")) r.Date = ParseFileDateTime(value());
  if (field("result_created", "created")) r.Created = ParseFileDateTime(value());
  if (field("result_sources", "engines"))
    for (NodeId child = tree.FirstChild(n); child != kNone; child = tree.NextSibling(child))
      if (NamedOneOf(tree, child, "result_source", "engine"))
        r.Engines.push_back(read(child, kMaxShortBytes));
  if (field("result_urls", "urls"))
    for (NodeId child = tree.FirstChild(n); child != kNone; child = tree.NextSibling(child))
      if (NamedOneOf(tree, child, "result_url", "url")) r.AddOtherUrl(read(child, kMaxUrlBytes));
  // Called last, so the filter sees every field that was read.
  r.ApplyFilter();
}

// count covers every child of the results element, so items with other names still advance i and
// the progress, without loading anything.
void ReadResults(tResultsList& list, const Tree& tree, const TextDecoder& decode, bool merge) {
  const NodeId results = FindTop(tree, {"results", "items"});
  if (results == kNone) return;
  const int count = static_cast<int>(tree.ChildCount(results));
  int i = 0;
  for (NodeId child = tree.FirstChild(results); child != kNone;
       child = tree.NextSibling(child), ++i) {
    if (list.OnLoadProgress) list.OnLoadProgress(list, i, count);
    if (NamedOneOf(tree, child, "result", "item")) ReadResult(list, tree, child, decode, merge);
  }
}

// Only the exact lowercase spellings count here; a file declaring "UTF-8" may still be read as
// UTF-8 through the validity check in the constructor.
bool DeclaresUtf8(const Tree& tree) {
  const NodeId encoding = FindTop(tree, {"twr_encoding", "encoding"});
  return encoding != kNone && (tree.Value(encoding) == "utf8" || tree.Value(encoding) == "utf-8");
}

}  // namespace

// The content is moved into FContent before the tree is built over it, and this relies on FContent
// being declared before FTree. A file counts as UTF-8 when it says so or when its whole text,
// without a BOM, is valid UTF-8.
ParsedXmlSet::ParsedXmlSet(std::string content, const xml::CompactXmlTree::Progress& progress)
    : FContent(std::move(content)), FTree(std::make_unique<Tree>(FContent, progress)) {
  if (FindTop(*FTree, {"twr_version", "version"}) == kNone) throw ResultSetError(kBadFileFormat);
  FUtf8 = DeclaresUtf8(*FTree) || text::IsValidUtf8(text::StripUtf8Bom(FContent));
}

ParsedXmlSet::~ParsedXmlSet() = default;

void ParsedXmlSet::LoadInto(tResultsList& list, const std::string& fileName, bool merge,
                            std::string& serversLog, std::string& log) const {
  serversLog.clear();
  log.clear();
  const Tree& tree = *FTree;
  const TextDecoder decode(FUtf8);
  // Made before the list is touched, so its destructor also runs when a later step throws.
  LoadClosing closing(list, merge, fileName);
  list.LoadCutShort = !tree.Complete();
  list.Plain = false;
  list.Servers.clear();
  if (!merge) ReadDescription(list, tree, decode, serversLog, log);
  ReadBlackList(list, tree, decode, merge);
  ReadResults(list, tree, decode, merge);
}

// The content is copied into the parsed set, and a ResultSetError from the parse comes before
// LoadInto runs.
void LoadFromText(tResultsList& list, const std::string& content, const std::string& fileName,
                  bool merge, std::string& serversLog, std::string& log) {
  serversLog.clear();
  log.clear();
  // Parsed before anything changes, so that a file that is not a result
  // set leaves the list - its name, saved state and results - as it was.
  ParsedXmlSet(content).LoadInto(list, fileName, merge, serversLog, log);
}

// The file's size is checked and the file read before anything is parsed, so a read error also
// leaves the list untouched.
void LoadFromFile(tResultsList& list, const std::string& fileName, bool merge,
                  std::string& serversLog, std::string& log) {
  serversLog.clear();
  log.clear();
  ParsedXmlSet(ReadFileForLoad(fileName, kMaxResultSetFileSize))
      .LoadInto(list, fileName, merge, serversLog, log);
}

}  // namespace trawler::results
