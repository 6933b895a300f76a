#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace trawler::platform {

// Replaces the file's contents with `content` by writing a temporary file in
// the same folder and renaming it over the target, so readers see either the
// old or the new file, never a partial one. An existing file keeps its
// permission bits; a new one gets 0666 less the umask. False on any failure
// (the target is then untouched), with the file and the system's reason in
// `error` when one is given ("big.csv: File too large").
bool WriteFileAtomically(const std::filesystem::path &file, std::string_view content,
                         std::string *error = nullptr);

// Removes temporary files that a writer of `target` (WriteFileAtomically,
// ReplacingFile) left when it was killed: files beside the target named like
// it plus "." and the six letters and digits mkstemp makes (with a capital or
// a digit among them, as a name a person gives rarely has), not changed for
// `age` (a write still under way is never taken). Nothing else is touched.
void RemoveStaleTemporaries(const std::filesystem::path &target,
                            std::chrono::seconds age = std::chrono::hours(1));

// Reads a whole file; false when it cannot be read. `limit` bounds the size
// accepted (larger files fail).
bool ReadWholeFile(const std::filesystem::path &file, std::string &content,
                   std::size_t limit = std::size_t{1} << 30);

}  // namespace trawler::platform
