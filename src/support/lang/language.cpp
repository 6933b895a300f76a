/*
 * Reads a pack's ".description" XML into its tALanguage, and finds formats and Cyrillic packs.
 * ReadDescription loads the file and decodes it when it is not UTF-8. It then hands the tree to
 * FillFromTree, which sets only the fields whose elements are present and builds each format
 * through ReadFormat.
 */
#include "support/lang/language.h"

#include <algorithm>
#include <system_error>

#include "platform/atomic_file.h"
#include "support/lang/pack_encoding.h"
#include "support/text/case_folding.h"
#include "support/text/integer_text.h"
#include "support/text/string_toolkit.h"
#include "support/xml/xml_tree.h"

namespace trawler::lang {
namespace {

using xml::FindNode;
using xml::TdewXMLNode;

std::string TrimmedText(const TdewXMLNode *node) {
  // A missing node reads as empty text, so callers need no null check.
  return node ? std::string(text::TrimBlanks(node->Value)) : std::string();
}

std::unique_ptr<tALangFormat> ReadFormat(const TdewXMLNode &element) {
  auto format = std::make_unique<tALangFormat>();
  format->Name = TrimmedText(FindNode(element, "name"));
  format->TableIn = TrimmedText(FindNode(element, "table-in"));
  format->TableOut = TrimmedText(FindNode(element, "table-out"));
  if (const TdewXMLNode *symbols = FindNode(element, "symbols")) {
    for (const auto &symbol : symbols->Children) {
      if (symbol->Name != "symbol") continue;
      const TdewXMLNode *in = FindNode(*symbol, "in");
      const TdewXMLNode *out = FindNode(*symbol, "out");
      // A symbol without a non-empty "in" is dropped, and a missing "out" maps the symbol to empty
      // text. Unlike the name and tables, both values are kept untrimmed.
      if (in == nullptr || in->Value.empty()) continue;
      format->Symbols.emplace_back(in->Value, out ? out->Value : std::string());
    }
  }
  return format;
}

void FillFromTree(tALanguage &pack, const xml::TdewXMLTree &tree) {
  if (const TdewXMLNode *n = FindNode(tree, "caption")) pack.Caption = TrimmedText(n);
  if (const TdewXMLNode *n = FindNode(tree, "langid")) pack.LangId = TrimmedText(n);
  if (const TdewXMLNode *n = FindNode(tree, "author")) pack.Author = TrimmedText(n);
  // Text that is not a number gives -1, the same value as having no code page.
  if (const TdewXMLNode *n = FindNode(tree, "codepage"))
    pack.CodePage = text::IntOfText(TrimmedText(n), -1);
  if (const TdewXMLNode *n = FindNode(tree, "date"))
    pack.Date = text::ParseDateByPattern(TrimmedText(n), text::kStandardDatePattern);
  // Only "true" in any letter case counts; any other text, such as "yes", gives false.
  if (const TdewXMLNode *n = FindNode(tree, "default"))
    pack.Default = text::SameTextIgnoreCase(TrimmedText(n), "TRUE");
  if (const TdewXMLNode *n = FindNode(tree, "locale")) {
    pack.Locale.clear();
    std::string_view list = n->Value;
    // For " 1049, ,2073" this yields "1049" and "2073": each id is trimmed and empty ids are
    // dropped.
    while (true) {
      std::size_t comma = list.find(',');
      std::string_view id = text::TrimBlanks(list.substr(0, comma));
      if (!id.empty()) pack.Locale.emplace_back(id);
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
  }
  if (const TdewXMLNode *formats = FindNode(tree, "formats")) {
    // A formats element replaces any formats read before; without one, they are left as they were.
    pack.Formats.clear();
    for (const auto &element : formats->Children)
      if (element->Name == "format") pack.Formats.push_back(ReadFormat(*element));
  }
}

}  // namespace

const tALangFormat *tALanguage::FindFormat(std::string_view name) const {
  for (const auto &format : Formats)
    if (text::SameTextIgnoreCase(format->Name, name)) return format.get();
  return nullptr;
}

void ReadDescription(tALanguage &pack, int legacyCodePage) {
  const std::filesystem::path description = pack.Directory / ".description";
  std::string bytes;
  std::error_code error;
  if (std::filesystem::is_regular_file(description, error) &&
      platform::ReadWholeFile(description, bytes, kMaxPackFileSize)) {
    xml::TdewXMLTree tree;
    // The first parse only finds the code page. If decoding changed the text, for example a legacy
    // encoding or a stripped byte order mark, the tree is parsed again from the decoded text.
    tree.LoadFromText(bytes);
    std::string decoded = DecodePackText(
        bytes, text::IntOfText(TrimmedText(FindNode(tree, "codepage")), -1), legacyCodePage);
    if (decoded != bytes) tree.LoadFromText(decoded);
    FillFromTree(pack, tree);
    // This is set even when the tree held none of the elements.
    pack.Described = true;
    // A date of 0 means no usable date element was read, so the file's time stands in.
    if (pack.Date == 0) pack.Date = text::FileDateTime(description.string());
  }
  const std::filesystem::path icon = pack.Directory / "icon";
  // The icon is looked for whether or not a description was read.
  if (std::filesystem::is_regular_file(icon, error)) pack.IconFile = icon;
}

bool IsCyrillicPack(const tALanguage *pack) {
  if (pack == nullptr) return false;
  return std::any_of(pack->Locale.begin(), pack->Locale.end(), [](const std::string &id) {
    return id == "1049" || id == "2073" || id == "1059" || id == "1058";
  });
}

}  // namespace trawler::lang
