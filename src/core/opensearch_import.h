#pragma once

// OpenSearch 1.1 descriptions, as sites publish them for browsers
// (<link rel="search" type="application/opensearchdescription+xml">), read and translated
// into the text of a site description file. A site whose description names an RSS or Atom
// result address needs no hand-written markers: the items of the feed are the hits.
//
// Reading never trusts the input: it is bounded in size, read with the forgiving XML reader
// (which bounds nesting), and every text taken from it is made one clean line before it is
// written into the site file, so nothing in a description can add lines, blocks or keys of
// its own. No I/O and no clock: the caller reads the bytes and writes the result.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trawler::core {

// A description larger than this is refused (real ones are a few KiB).
inline constexpr std::size_t kMaxOpenSearchDescriptionBytes = std::size_t{1} << 20;

struct OpenSearchParam {
  std::string name;   // as written (percent-encoded names stay encoded)
  std::string value;  // percent-decoded, template variables such as {searchTerms} kept
};

struct OpenSearchUrl {
  std::string type;                     // the MIME type, lowercased
  std::string templ;                    // the template attribute, entities decoded
  std::string method;                   // "get" or "post", lowercased
  std::string rel;                      // lowercased; "results" when not given
  int indexOffset = 1;                  // first value of {startIndex}
  int pageOffset = 1;                   // first value of {startPage}
  std::vector<OpenSearchParam> params;  // <Param> children (the parameter extension)
};

struct OpenSearchDescription {
  std::string shortName, longName, description, exampleTerms;
  std::vector<std::string> inputEncodings;  // in document order
  std::vector<OpenSearchUrl> urls;          // in document order
};

// Reads a description from its bytes (UTF-8, or the legacy code page when they are not
// valid UTF-8). False with a one-line reason when the bytes are too large, UTF-16, or hold
// no <OpenSearchDescription> element.
bool ReadOpenSearchDescription(std::string_view bytes, OpenSearchDescription &out,
                               std::string &error);

struct OpenSearchImportOptions {
  std::string source;          // the file or address it came from, named in the comment
  std::string category = "0";  // the category key the site is put in
  std::string fileId;          // empty: made from the short name
};

// The site file for the first RSS or Atom result address of the description; false with a
// one-line reason when it has none (only HTML, say) or the address cannot be expressed (the
// search words in the address path, a scheme other than http and https).
bool TranslateOpenSearch(const OpenSearchDescription &description,
                         const OpenSearchImportOptions &options, std::string &siteFile,
                         std::string &error);

// A file id made of the short name's letters and digits, lowercased, runs of anything else
// made one "-" ("Example Blog (RSS)" gives "example-blog-rss"); "opensearch" when nothing
// is left.
std::string OpenSearchFileId(std::string_view shortName);

}  // namespace trawler::core
