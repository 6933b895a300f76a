#pragma once
// The e-mail dialog's rules: which mail each command starts with, when an address can be
// sent to, and the mailto: address that hands the mail to the user's mail program.

#include <string>
#include <string_view>

namespace trawler::presenter {

struct MailDraft {
  std::string To;
  std::string Subject;
  std::string Body;
};

// The commands that write to the maker.
enum class MailPurpose {
  Question,       // Send Mail to Author
  ProposeServer,  // Propose server
  AboutBoxLink,   // the about box's mail link
};

// The mail a command starts with: the address, and the subject that command gives
// (agentVersion is the program's name and version as the sites see it).
MailDraft DraftFor(MailPurpose purpose, const std::string &address,
                   const std::string &agentVersion);

// True when `to` holds one or more addresses separated by commas, each with something
// before and after its last "@" and no blank or control character inside.
bool IsSendableAddress(std::string_view to);

// The mailto: address of a draft (RFC 6068): the addresses, then "subject" and "body"
// when they are not empty, every character outside the few a mailto: address may carry
// as it stands percent-encoded as UTF-8, a space as %20. Line breaks in the body become
// %0D%0A; a line break in the subject (a header) becomes a space. Empty when the address
// is not sendable.
std::string MailtoUrl(const MailDraft &draft);

}  // namespace trawler::presenter
