#pragma once
// The program's place in the registry store, spelled once: every key the program keeps its
// state under is built from kProgramKey ("\Software\Oxbow\Trawler") with `/`, at compile time:
//   kProgramKey / "mru"   is "\Software\Oxbow\Trawler\mru"

#include <cstddef>
#include <string>
#include <string_view>

namespace trawler::settings {

// A key path of fixed length, usable wherever a std::string_view is.
template <std::size_t N>
struct KeyPath {
  char text[N]{};

  constexpr KeyPath() = default;
  constexpr KeyPath(const char (&path)[N]) {  // NOLINT: implicit on purpose, from a literal
    for (std::size_t i = 0; i < N; ++i) text[i] = path[i];
  }

  constexpr std::string_view view() const { return {text, N - 1}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
  constexpr const char *c_str() const { return text; }
  constexpr std::size_t size() const { return N - 1; }
  std::string str() const { return std::string(view()); }

  // The subkey `child` of this key.
  template <std::size_t M>
  constexpr KeyPath<N + M> operator/(const char (&child)[M]) const {
    KeyPath<N + M> key;
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) key.text[at++] = text[i];
    key.text[at++] = '\\';
    for (std::size_t i = 0; i < M; ++i) key.text[at++] = child[i];
    return key;
  }
};

inline constexpr KeyPath kOxbowKey{"\\Software\\Oxbow"};
inline constexpr auto kProgramKey = kOxbowKey / "Trawler";
// The proxy values, in a key the company's programs share.
inline constexpr auto kWaymarkKey = kOxbowKey / "Waymark";

}  // namespace trawler::settings
