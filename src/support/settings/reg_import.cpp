#include "support/settings/reg_import.h"

#include <cstdint>

#include "platform/atomic_file.h"
#include "support/settings/program_key.h"
#include "support/settings/settings_export.h"
#include "support/text/case_folding.h"

namespace trawler::settings {

namespace {

// Keys nest far less deeply than this; the bound keeps a hostile file small.
constexpr int kMaxKeyDepth = 64;
constexpr std::size_t kMaxBinarySize = 1u << 20;

class Reader {
 public:
  explicit Reader(std::string_view text) : FText(text) {}

  RegImportParse Run() {
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
    SkipBlankLines();
    if (ReadLine() != "REGEDIT4") {
      Fail("the file does not start with REGEDIT4");
      return std::move(FResult);
    }
    while (!FFailed) {
      SkipBlankLines();
      if (AtEnd()) break;
      FItemLine = FLine;
      const char c = FText[FPos];
      if (c == ';') {
        ReadLine();
      } else if (c == '[') {
        KeyLine();
      } else if (c == '"' || c == '@') {
        ValueLine();
      } else {
        Fail("a line that is neither a key nor a value");
      }
    }
    if (FFailed) FResult.Keys.clear();
    return std::move(FResult);
  }

 private:
  bool AtEnd() const { return FPos >= FText.size(); }

  void Fail(const std::string &why) {
    if (!FFailed) {
      FFailed = true;
      FResult.Error = "line " + std::to_string(FItemLine) + ": " + why;
    }
  }

  // The rest of the line (without CR LF), moving past it.
  std::string_view ReadLine() {
    const std::size_t start = FPos;
    while (!AtEnd() && FText[FPos] != '\n') ++FPos;
    std::string_view line = FText.substr(start, FPos - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!AtEnd()) {
      ++FPos;
      ++FLine;
    }
    return line;
  }

  void SkipBlankLines() {
    while (!AtEnd()) {
      std::size_t at = FPos;
      while (at < FText.size() && (FText[at] == ' ' || FText[at] == '\t' || FText[at] == '\r'))
        ++at;
      if (at < FText.size() && FText[at] != '\n') {
        FPos = at;
        return;
      }
      FPos = at;
      if (!AtEnd()) {
        ++FPos;
        ++FLine;
      }
    }
  }

  void KeyLine() {
    std::string_view line = ReadLine();
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() < 2 || line.back() != ']') return void(Fail("a key line without \"]\""));
    line = line.substr(1, line.size() - 2);
    if (!line.empty() && line.front() == '-')
      return void(Fail("deleting keys is not something this program's export writes"));
    const std::string_view own = kSettingsShownPath.view();
    if (line.size() < own.size() || !text::SameTextIgnoreCase(line.substr(0, own.size()), own) ||
        (line.size() > own.size() && line[own.size()] != '\\'))
      return void(Fail("the key \"" + std::string(line) + "\" is not one of Trawler's"));
    std::string_view rest = line.substr(own.size());
    if (!rest.empty()) rest.remove_prefix(1);
    int depth = 0;
    for (std::size_t start = 0; start <= rest.size() && !rest.empty();) {
      const std::size_t end = std::min(rest.find('\\', start), rest.size());
      if (end == start) return void(Fail("a key with an empty name"));
      if (++depth > kMaxKeyDepth) return void(Fail("keys nested too deeply"));
      start = end + 1;
    }
    FResult.Keys.push_back({std::string(rest), {}});
  }

  // A quoted text from FPos (at the opening quote); it may run over line ends.
  bool QuotedText(std::string &out) {
    ++FPos;  // the opening quote
    while (!AtEnd()) {
      char c = FText[FPos++];
      if (c == '"') return true;
      if (c == '\n') ++FLine;
      if (c == '\\') {
        if (AtEnd()) break;
        c = FText[FPos++];
        if (c != '\\' && c != '"') {
          Fail("an unknown escape \"\\" + std::string(1, c) + "\" in a text");
          return false;
        }
      }
      out += c;
    }
    Fail("a text without its closing quote");
    return false;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void ValueLine() {
    if (FResult.Keys.empty()) return void(Fail("a value before any key"));
    RegImportValue value;
    if (FText[FPos] == '@') {
      ++FPos;
    } else if (!QuotedText(value.Name)) {
      return;
    }
    if (AtEnd() || FText[FPos] != '=') return void(Fail("a value name without \"=\""));
    ++FPos;
    if (!AtEnd() && FText[FPos] == '"') {
      value.Type = platform::RegType::String;
      if (!QuotedText(value.Text)) return;
      std::string_view tail = ReadLine();
      while (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) tail.remove_prefix(1);
      if (!tail.empty()) return void(Fail("text after a value"));
    } else {
      std::string data(ReadLine());
      // Long binary values may go on over lines that end in a backslash.
      while (!data.empty() && data.back() == '\\' && !AtEnd()) {
        data.pop_back();
        std::string_view next = ReadLine();
        while (!next.empty() && (next.front() == ' ' || next.front() == '\t'))
          next.remove_prefix(1);
        data += next;
        if (data.size() > 4 * kMaxBinarySize) return void(Fail("a binary value too large"));
      }
      while (!data.empty() && (data.back() == ' ' || data.back() == '\t')) data.pop_back();
      if (text::SameTextIgnoreCase(std::string_view(data).substr(0, 6), "dword:")) {
        const std::string_view digits = std::string_view(data).substr(6);
        if (digits.empty() || digits.size() > 8) return void(Fail("a bad dword value"));
        std::uint32_t number = 0;
        for (char c : digits) {
          const int d = HexDigit(c);
          if (d < 0) return void(Fail("a bad dword value"));
          number = number * 16 + static_cast<std::uint32_t>(d);
        }
        value.Type = platform::RegType::Integer;
        value.Number = static_cast<std::int32_t>(number);
      } else if (text::SameTextIgnoreCase(std::string_view(data).substr(0, 4), "hex:")) {
        value.Type = platform::RegType::Binary;
        std::string_view bytes = std::string_view(data).substr(4);
        while (!bytes.empty()) {
          while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t'))
            bytes.remove_prefix(1);
          if (bytes.size() < 2 || HexDigit(bytes[0]) < 0 || HexDigit(bytes[1]) < 0)
            return void(Fail("a bad hex value"));
          value.Bytes.push_back(
              static_cast<std::uint8_t>(HexDigit(bytes[0]) * 16 + HexDigit(bytes[1])));
          bytes.remove_prefix(2);
          while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t'))
            bytes.remove_prefix(1);
          if (!bytes.empty()) {
            if (bytes.front() != ',') return void(Fail("a bad hex value"));
            bytes.remove_prefix(1);
            if (bytes.empty()) return void(Fail("a bad hex value"));
          }
        }
        if (value.Bytes.size() > kMaxBinarySize) return void(Fail("a binary value too large"));
      } else {
        return void(Fail("a value of a kind this program does not write"));
      }
    }
    FResult.Keys.back().Values.push_back(std::move(value));
  }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
  int FItemLine = 1;  // where the key or value being read starts
  bool FFailed = false;
  RegImportParse FResult;
};

}  // namespace

RegImportParse ParseRegText(std::string_view text) { return Reader(text).Run(); }

bool ApplyRegImport(platform::RegistryStore &store, const std::vector<RegImportKey> &keys) {
  platform::RegistryBatch batch(store, platform::Hive::CurrentUser);
  if (!batch.Active()) return false;
  for (const RegImportKey &entry : keys) {
    platform::RegKey key(store, platform::Hive::CurrentUser);
    const std::string path =
        entry.Path.empty() ? kProgramKey.str() : kProgramKey.str() + "\\" + entry.Path;
    if (!key.OpenKey(path, true)) return false;
    for (const RegImportValue &value : entry.Values) {
      bool ok = false;
      switch (value.Type) {
        case platform::RegType::String:
          ok = key.WriteString(value.Name, value.Text);
          break;
        case platform::RegType::Integer:
          ok = key.WriteInteger(value.Name, value.Number);
          break;
        case platform::RegType::Binary:
          ok = key.WriteBinary(value.Name, value.Bytes);
          break;
        case platform::RegType::None:
          break;
      }
      if (!ok) return false;
    }
  }
  return batch.Commit();
}

RegImportResult ImportRegFile(platform::RegistryStore &store, const std::string &fileName) {
  RegImportResult result;
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  if (ec) {
    result.Error = ec.message();
    return result;
  }
  if (size > kMaxRegImportSize) {
    result.Error = "The file is too large to be a settings file.";
    return result;
  }
  std::string content;
  if (!platform::ReadWholeFile(fileName, content)) {
    result.Error = "The file cannot be read.";
    return result;
  }
  RegImportParse parsed = ParseRegText(content);
  if (!parsed.Error.empty()) {
    result.Error = "Nothing was imported; " + parsed.Error + ".";
    return result;
  }
  if (!ApplyRegImport(store, parsed.Keys)) {
    result.Error = "Nothing was imported: the settings store could not be written.";
    return result;
  }
  result.Keys = static_cast<int>(parsed.Keys.size());
  for (const RegImportKey &key : parsed.Keys) result.Values += static_cast<int>(key.Values.size());
  return result;
}

}  // namespace trawler::settings
