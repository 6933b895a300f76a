/*
 * Builds mailto: URLs from a draft. The To field splits at commas into trimmed addresses, each
 * checked and percent-encoded; subject and body are encoded as header values. Line breaks become a
 * space in the subject and CR LF in the body. DraftFor gives the subject each command starts with.
 * MailtoUrl checks the addresses itself and returns an empty string when they are not sendable.
 */
#include "presenter/dialogs/mail_message.h"

#include <cctype>

namespace trawler::presenter {

namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// What may stand unencoded: in an address, the unreserved characters and those of the
// sub-delimiters that mean nothing in a mailto: address; in a header value, the
// characters RFC 6068 calls qchar. "&", "=", "?", "#", "%" and "/" are always encoded.
bool StaysInAddress(unsigned char c) {
  return IsUnreserved(c) || c == '@' || c == '!' || c == '$' || c == '\'' || c == '(' || c == ')' ||
         c == '*' || c == '+';
}

bool StaysInValue(unsigned char c) {
  return IsUnreserved(c) || c == '!' || c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' ||
         c == '+' || c == ',' || c == ';' || c == ':' || c == '@';
}

void AppendEncoded(std::string &out, unsigned char c) {
  // Each byte becomes % plus its high and low nibble: 0xC3 gives %C3. UTF-8 text is therefore
  // encoded byte by byte.
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

std::string EncodeAddress(std::string_view address) {
  std::string out;
  for (const char ch : address) {
    // Bytes are taken as unsigned, so non-ASCII bytes reach the tests as 128–255 and are encoded.
    const auto c = static_cast<unsigned char>(ch);
    if (StaysInAddress(c))
      out += ch;
    else
      AppendEncoded(out, c);
  }
  return out;
}

// A header value: one line, so line breaks become spaces.
std::string EncodeSubject(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      // A CR LF pair counts as one break because the LF is skipped: "a\r\nb" gives "a%20b", not
      // two spaces.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      AppendEncoded(out, ' ');
    } else if (StaysInValue(c)) {
      out += text[i];
    } else {
      AppendEncoded(out, c);
    }
  }
  return out;
}

// The body: every line break, whichever way written, is CR LF.
std::string EncodeBody(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A lone CR, a lone LF and a CR LF pair each become one %0D%0A.
      out += "%0D%0A";
    } else if (StaysInValue(c)) {
      out += text[i];
    } else {
      AppendEncoded(out, c);
    }
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsSendableOne(std::string_view address) {
  // The last "@" is the one checked, so "a@b@c" passes with "a@b" before it. An empty part on
  // either side fails.
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
  for (const char ch : address)
    if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7f) return false;
  return true;
}

template <typename F>
void ForEachAddress(std::string_view to, F f) {
  // Splits at every comma, a trailing one included, which yields an empty last piece. Each piece
  // is trimmed before f sees it.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = to.find(',', start);
    f(Trimmed(to.substr(start, comma == std::string_view::npos ? to.npos : comma - start)));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

}  // namespace

MailDraft DraftFor(MailPurpose purpose, const std::string &address,
                   const std::string &agentVersion) {
  MailDraft draft;
  draft.To = address;
  switch (purpose) {
    case MailPurpose::Question:
      break;
    case MailPurpose::ProposeServer:
      draft.Subject = "Please add this server to your nice app";
      break;
    case MailPurpose::AboutBoxLink:
      draft.Subject = agentVersion + " question/proposition";
      break;
  }
  return draft;
}

bool IsSendableAddress(std::string_view to) {
  // A blank field fails here, because ForEachAddress still calls f once with an empty piece. Any
  // empty piece, as in "a@b,,c@d", fails IsSendableOne.
  bool ok = !Trimmed(to).empty();
  ForEachAddress(to, [&ok](std::string_view one) { ok = ok && IsSendableOne(one); });
  return ok;
}

std::string MailtoUrl(const MailDraft &draft) {
  if (!IsSendableAddress(draft.To)) return {};
  std::string url = "mailto:";
  bool first = true;
  ForEachAddress(draft.To, [&](std::string_view one) {
    if (!first) url += ',';
    first = false;
    url += EncodeAddress(one);
  });
  // The first field follows "?" and any second one follows "&", so a body without a subject starts
  // with "?".
  char separator = '?';
  if (!draft.Subject.empty()) {
    url += separator;
    url += "subject=" + EncodeSubject(draft.Subject);
    separator = '&';
  }
  if (!draft.Body.empty()) {
    url += separator;
    url += "body=" + EncodeBody(draft.Body);
  }
  return url;
}

}  // namespace trawler::presenter
