/*
 * Checks that CompactXmlTree, built straight from text, agrees with TdewXMLTree. TdewXMLTree is
 * built twice per document: loaded in one pass, and built from a separately made token list. The
 * two builds must dump identically and count the same opening tags. FindNode and FindElement on
 * the compact tree must then give the same document-order position as the free lookup functions on
 * the two-pass tree. Fixed edge-case documents, 3000 random mixtures of forgiving markup, and a
 * walk over children and attributes exercise the compact tree.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/xml/compact_tree.h"
#include "support/xml/xml_tokenizer.h"
#include "support/xml/xml_tree.h"
#include "xml_dump.h"

namespace {

using trawler::xml::CompactXmlTree;
using trawler::xml::kMaxDepth;
using trawler::xml::TdewXMLNode;
using trawler::xml::TdewXMLTree;
using trawler::xml::Tokenize;

// The tree by the two passes: every token listed, then built.
void BuildInTwoPasses(TdewXMLTree &tree, std::string_view text) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  // A leading UTF-8 byte order mark is dropped before tokenizing, so this path sees the same text
  // as the one-pass load; one fixed document starts with a mark.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  tree.Tokens = Tokenize(text);
  // Build runs only after the token list is assigned, which is what makes this the two-pass path.
  tree.Build();
}

// Position of a node in document order (the root is 0), or -1 for none.
long DocumentIndex(const TdewXMLNode &root, const TdewXMLNode *wanted) {
  if (!wanted) return -1;
  long index = 0;
  // Iterative preorder walk: children are pushed in reverse so the first child is popped next,
  // giving document order without recursion.
  std::vector<const TdewXMLNode *> stack{&root};
  while (!stack.empty()) {
    const TdewXMLNode *node = stack.back();
    stack.pop_back();
    if (node == wanted) return index;
    ++index;
    for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
      stack.push_back(it->get());
  }
  // -2 marks a node not found under root; it differs from the -1 used for kNone, so such a pointer
  // never matches a compact miss.
  return -2;
}

long CompactIndex(CompactXmlTree::NodeId id) {
  // kNone maps to -1 to line up with a null pointer result. For the comparison to pass, other ids
  // must equal document-order positions with the root at 0.
  return id == CompactXmlTree::kNone ? -1 : static_cast<long>(id);
}

// Builds the text both ways and checks that the trees and every lookup agree.
void ExpectSameTreesAndLookups(const std::string &text) {
  TdewXMLTree one_pass;
  one_pass.LoadFromText(text);
  TdewXMLTree two_passes;
  BuildInTwoPasses(two_passes, text);
  ASSERT_EQ(Dump(one_pass), Dump(two_passes)) << text;
  // A failed ASSERT returns from this helper only, so the calling loop goes on to the next text.
  ASSERT_EQ(one_pass.OpenCount, two_passes.OpenCount) << text;

  const CompactXmlTree compact(text);
  // The names cover elements in the documents, the declaration and comment tag names, names seldom
  // present, and the empty name, so found and not-found results are both compared.
  for (const char *name : {"a", "b", "c", "date", "result", "?xml", "!--", "x", "root", ""}) {
    ASSERT_EQ(CompactIndex(compact.FindNode(CompactXmlTree::kRoot, name)),
              DocumentIndex(two_passes, trawler::xml::FindNode(two_passes, name)))
        << "FindNode " << name << " in " << text;
    ASSERT_EQ(CompactIndex(compact.FindElement(CompactXmlTree::kRoot, name)),
              DocumentIndex(two_passes, trawler::xml::FindElement(two_passes, name)))
        << "FindElement " << name << " in " << text;
  }
}

TEST(CompactXmlTree, BuildsTheTreeOfTheTwoPasses) {
  std::string nested;
  // Nesting goes 40 levels past kMaxDepth and then closes 45 times, so the depth cap and surplus
  // closing tags both come before the trailing <c>.
  for (int i = 0; i < kMaxDepth + 40; ++i) nested += "<a i=\"" + std::to_string(i) + "\">";
  nested += "deep text<b/>";
  for (int i = 0; i < kMaxDepth + 45; ++i) nested += "</a>";
  nested += "<c>after</c>";
  // Each document targets a forgiving case: empty text, text only, a byte order mark, line breaks
  // around tags and attributes, an unterminated CDATA, stray closing tags and bare angle brackets.
  const std::string documents[] = {
      "",
      "plain text only",
      "\xEF\xBB\xBF<a/>",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<twr><date>1</date><results><result>"
      "<date>2</date><title>t</title></result></results></twr>\r\n",
      "<a>x<b/>y</a>",
      "<a><![CDATA[line\r\n\tnext]]></a><![CDATA[open to the end",
      "<a\r\n  x=\"1\"\r\n  y = \"two words\"\t>v\r\nw</a></x></y>",
      "< a > b < c",
      nested,
  };
  for (const std::string &text : documents) ExpectSameTreesAndLookups(text);
}

// Random mixtures of the markup the reader forgives.
TEST(CompactXmlTree, AgreesWithTheTwoPassesOnMarkupMixtures) {
  const std::vector<std::string> pieces = {"<a>",
                                           "</a>",
                                           "<b x=\"1\">",
                                           "</b>",
                                           "<c/>",
                                           "<c />",
                                           "<date>",
                                           "</date>",
                                           "<result>",
                                           "</result>",
                                           "text",
                                           " \r\n ",
                                           "\t",
                                           "\r",
                                           "<![CDATA[x\r\ny]]>",
                                           "<![cdata[",
                                           "]]>",
                                           "<",
                                           ">",
                                           "</>",
                                           "<>",
                                           "<?xml version=\"1.0\"?>",
                                           "<!-- c -->",
                                           "<a q='1' r=\"2\" s>",
                                           "x=\"",
                                           "\xEF\xBB\xBF",
                                           "<x\r\n/>",
                                           "</ a>"};
  // The fixed seed makes all 3000 rounds the same on every run, so a failure reproduces, and the
  // printed text shows the mixture.
  std::mt19937 random(8);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Between 0 and 13 pieces per round, so empty text occurs too.
    const int length = static_cast<int>(random() % 14);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    ExpectSameTreesAndLookups(text);
  }
}

TEST(CompactXmlTree, WalksChildrenAndAttributesInDocumentOrder) {
  const std::string text = "<r><a k=\"1\" l=\"2\"><x/></a>mid<b/><c>t</c></r>";
  const CompactXmlTree tree(text);
  const CompactXmlTree::NodeId r = tree.FindNode(CompactXmlTree::kRoot, "r");
  ASSERT_NE(r, CompactXmlTree::kNone);
  std::string names;
  for (auto child = tree.FirstChild(r); child != CompactXmlTree::kNone;
       child = tree.NextSibling(child))
    names += std::string(tree.Name(child)) + ",";
  EXPECT_EQ(names, "a,b,c,");
  EXPECT_EQ(tree.ChildCount(r), 3u);
  // The text between children belongs to the enclosing element, so r's value is mid.
  EXPECT_EQ(tree.Value(r), "mid");
  const auto a = tree.FirstChild(r);
  ASSERT_EQ(tree.AttributeCount(a), 2u);
  // AttributeAt is zero-based: index 1 is the second attribute, l.
  EXPECT_EQ(tree.AttributeAt(a, 1).Name, "l");
  EXPECT_EQ(tree.AttributeAt(a, 1).Value, "2");
  EXPECT_EQ(tree.Parent(a), r);
  // Three opening tags, r, a and c; the self-closing x and b are not counted.
  EXPECT_EQ(tree.OpenCount(), 3);
}

}  // namespace
