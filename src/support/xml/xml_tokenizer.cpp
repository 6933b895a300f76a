/*
 * Splits a text into tokens for the XML reader. Next scans forward from FPos for the next "<". It
 * yields any non-blank text before it, then either a CDATA section or the tag text up to the next
 * ">". Text and tag texts pass through Normalized, CDATA through CDataToken. Each either points
 * into the source or rewrites into FBuffer, which the next rewrite reuses. Tokenize drains one
 * scanner and copies each token behind its kind marker.
 */
#include "support/xml/xml_tokenizer.h"

#include <algorithm>
#include <cstddef>

namespace trawler::xml {
namespace {

constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";

// Every byte up to the space counts as blank, control characters included. The unsigned cast keeps
// bytes of 128 and above, such as UTF-8 lead and continuation bytes, from counting as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsLineBreakOrTab(char c) { return c == '\r' || c == '\n' || c == '\t'; }

// Length of the line break at text[i] (CR LF, CR or LF), 0 when none.
std::size_t LineBreakAt(std::string_view text, std::size_t i) {
  if (text[i] == '\n') return 1;
  if (text[i] != '\r') return 0;
  // CR LF returns 2 so callers skip both bytes and write a single replacement for the pair.
  return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

std::string_view Trimmed(std::string_view raw) {
  std::size_t begin = 0, end = raw.size();
  while (begin < end && IsBlank(raw[begin])) ++begin;
  while (end > begin && IsBlank(raw[end - 1])) --end;
  return raw.substr(begin, end - begin);
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // Too short a remainder fails before any byte is read, so the loop never indexes past the end.
  // Only ASCII letters are folded, so "<![cdata[" matches kCDataOpen.
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[at + i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

// The raw text trimmed, each line break and each tab made one space. Most
// texts hold neither, and are then handed out as they stand in the source.
std::string_view TokenScanner::Normalized(std::string_view raw, bool &in_source) {
  const std::string_view trimmed = Trimmed(raw);
  // Fast path: with nothing to rewrite, the token is a view into the source and FBuffer is left
  // untouched.
  if (std::none_of(trimmed.begin(), trimmed.end(), IsLineBreakOrTab)) {
    in_source = true;
    return trimmed;
  }
  in_source = false;
  FBuffer.clear();
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    const std::size_t line_break = LineBreakAt(trimmed, i);
    if (line_break > 0) {
      FBuffer += ' ';
      // Skips the LF of a CR LF pair. For example, "a\r\nb" gives "a b": at i=1 the break length
      // is 2, so i becomes 2 and the loop's increment moves on to "b".
      i += line_break - 1;
    } else {
      FBuffer += trimmed[i] == '\t' ? ' ' : trimmed[i];
    }
  }
  return FBuffer;
}

bool TokenScanner::TextToken(std::string_view raw, Token &token) {
  token.kind = TokenKind::kText;
  token.text = Normalized(raw, token.in_source);
  // Text made only of blanks trims to empty and returns false, so Next moves on without yielding a
  // token.
  return !token.text.empty();
}

// CDATA keeps its content untrimmed; line breaks and tabs are written as
// visible escapes so that the one-line token can carry them. An unterminated
// section runs to the end of the text, which as a file's last line ends with
// a line break.
void TokenScanner::CDataToken(std::string_view raw, bool unterminated, Token &token) {
  token.kind = TokenKind::kCData;
  // Checking FText.back() works because an unterminated section always runs to the end of FText. A
  // text already ending in CR or LF gets no extra escape.
  const bool add_final_break =
      unterminated && (FText.empty() || (FText.back() != '\r' && FText.back() != '\n'));
  if (!add_final_break && std::none_of(raw.begin(), raw.end(), IsLineBreakOrTab)) {
    token.text = raw;
    token.in_source = true;
    return;
  }
  FBuffer.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::size_t line_break = LineBreakAt(raw, i);
    if (line_break > 0) {
      // A break becomes backslash, "n" and a space, so "x\r\ny" is written as x, backslash, n,
      // space, y.
      FBuffer += "\\n ";
      i += line_break - 1;
    } else if (raw[i] == '\t') {
      FBuffer += "\\t ";
    } else {
      FBuffer += raw[i];
    }
  }
  if (add_final_break) FBuffer += "\\n ";
  token.text = FBuffer;
  token.in_source = false;
}

void TokenScanner::TagToken(std::string_view raw, Token &token) {
  std::string_view tag = Normalized(raw, token.in_source);
  // Trimming comes first, so "< /a >" becomes "/a" and then a closing tag "a", and "<br/>" becomes
  // an empty-element tag "br". A leading slash wins over a trailing one.
  if (!tag.empty() && tag.front() == '/') {
    token.kind = TokenKind::kCloseTag;
    tag.remove_prefix(1);
  } else if (!tag.empty() && tag.back() == '/') {
    token.kind = TokenKind::kEmptyTag;
    tag.remove_suffix(1);
  } else {
    token.kind = TokenKind::kOpenTag;
  }
  token.text = tag;
}

bool TokenScanner::Next(Token &token) {
  while (FPos < FText.size()) {
    const std::size_t lt = FText.find('<', FPos);
    if (lt == std::string_view::npos) {
      const std::string_view rest = FText.substr(FPos);
      FPos = FText.size();
      return TextToken(rest, token);
    }
    // If the text before "<" is blank, no token is yielded and the same iteration goes on to
    // handle the "<".
    if (lt > FPos) {
      const std::string_view before = FText.substr(FPos, lt - FPos);
      FPos = lt;
      if (TextToken(before, token)) return true;
    }

    // CDATA is recognised before searching for ">", because its content may itself contain ">".
    if (StartsWithIgnoringAsciiCase(FText, lt, kCDataOpen)) {
      const std::size_t start = lt + kCDataOpen.size();
      const std::size_t end = FText.find(kCDataClose, start);
      if (end == std::string_view::npos) {
        CDataToken(FText.substr(start), true, token);
        FPos = FText.size();
      } else {
        CDataToken(FText.substr(start, end - start), false, token);
        FPos = end + kCDataClose.size();
      }
      return true;
    }

    // Any "<" before the ">" stays in the tag text, so "<a<b>" gives the opening tag "a<b".
    const std::size_t gt = FText.find('>', lt + 1);
    if (gt == std::string_view::npos) {
      FPos = lt + 1;  // the stray "<" is dropped; what follows is text
      continue;
    }
    FPos = gt + 1;
    TagToken(FText.substr(lt + 1, gt - lt - 1), token);
    return true;
  }
  return false;
}

std::string_view MarkerOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::kText:
      return kTextMarker;
    case TokenKind::kCData:
      return kCDataMarker;
    case TokenKind::kOpenTag:
      return kOpenTagMarker;
    case TokenKind::kCloseTag:
      return kCloseTagMarker;
    case TokenKind::kEmptyTag:
      return kEmptyTagMarker;
  }
  // Reached only for a value outside the enumerators.
  return kTextMarker;
}

std::vector<std::string> Tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  TokenScanner scanner(text);
  Token token;
  while (scanner.Next(token)) {
    std::string entry;
    // The 3 is the length of each marker.
    entry.reserve(3 + token.text.size());
    entry.append(MarkerOf(token.kind)).append(token.text);
    // The copy matters: token.text may point into FBuffer, which the next call to Next overwrites.
    tokens.push_back(std::move(entry));
  }
  return tokens;
}

}  // namespace trawler::xml
