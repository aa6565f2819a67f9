#pragma once
// A profile (INI) file read and written with the semantics of the Windows profile functions:
// sections and keys matched case-insensitively (ASCII letters only), values trimmed and
// without one pair of enclosing quotes, writes that create what is missing, replace what
// exists and leave every other character of the file as it was. Lines end at CR, LF or CRLF.
//
// A file that begins with a byte-order mark (UTF-16LE, UTF-16BE or UTF-8, as Notepad saves
// them) is read in that encoding, and written back whole in it, so that no file ever holds
// two encodings. Any other file is bytes in the system's code page (Shift_JIS for the bone
// names), read and written as bytes.
//
// The text of a file, and the names and values here, are its bytes for a file in the code
// page and UTF-8 for one in Unicode.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace model {

// The longest value handed back, in bytes; a longer one is cut, so that a file gives the same
// values here as to the Windows program, which reads no more.
inline constexpr std::size_t kMaxProfileValue = 510;

// A settings file is a few hundred bytes; anything beyond this is not one of ours and is
// neither read nor rewritten, and no save makes a file larger.
inline constexpr std::uintmax_t kMaxProfileFileBytes = std::uintmax_t{256} << 20;

enum class ProfileEncoding { kCodePage, kUtf8, kUtf16Le, kUtf16Be };

// The value of key in section within the file's text; nothing if the section or key is missing.
std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key,
                                            ProfileEncoding encoding = ProfileEncoding::kCodePage);

// The file's text with key in section set to value. New lines end in CRLF, or in CR alone
// where the file's first line ends so (a file saved with CR-only line ends).
std::string StoreProfileValue(std::string_view file, std::string_view section,
                              std::string_view key, std::string_view value,
                              ProfileEncoding encoding = ProfileEncoding::kCodePage);

// The same change made to the text itself; false when it stays as it was (the key already
// held the value).
bool ApplyProfileValue(std::string& file, std::string_view section, std::string_view key,
                       std::string_view value,
                       ProfileEncoding encoding = ProfileEncoding::kCodePage);

// A file's bytes as text: the encoding, the byte-order mark it began with, the text after it.
// A UTF-8 mark before bytes that are no UTF-8 (a code-page file a program marked) gives the
// code page's text after the mark, kept. An odd last byte of a UTF-16 file is no character;
// it is not part of the text, and a rewrite drops it, as the Windows functions do.
struct ProfileText {
  ProfileEncoding encoding = ProfileEncoding::kCodePage;
  std::string mark;
  std::string text;
};
ProfileText DecodeProfile(std::string_view bytes);
// The bytes again: the mark, then the text in the encoding. For the text DecodeProfile gave,
// the bytes it was given (but for an odd last byte of UTF-16).
std::string EncodeProfile(ProfileText text);

// A profile file as read once: every value taken from it is what a read of the file at that
// moment gives.
struct ProfileSnapshot {
  bool read = false;  // false: the file is missing, or not a regular file we may read whole
  ProfileEncoding encoding = ProfileEncoding::kCodePage;
  std::string text;
};

// One read of the file; only a regular file within the size limit is read.
ProfileSnapshot ReadProfileFile(const platform::Path& file);

// The stored value, trimmed, at most kMaxProfileValue bytes; empty when the file, the section
// or the key does not exist or the file could not be read. Names in the snapshot's text.
std::string ProfileValue(const ProfileSnapshot& snapshot, std::string_view section,
                         std::string_view key);

// ProfileValue of a snapshot taken now.
std::string ReadProfileValue(const platform::Path& file, std::string_view section,
                              std::string_view key);

// One value to store: section, key and value as text.
struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// A name as a file's text in that encoding; nothing when the file cannot hold it.
using ProfileNameForm = std::function<std::optional<std::string>(std::string_view name,
                                                                 ProfileEncoding encoding)>;

// Stores the values in their order into one copy of the file, which then replaces the file
// once (platform::FileUpdate: saves of the file by other processes wait for this one): the file
// afterwards holds what storing them one by one gives, in its own encoding, and killed at any
// moment it holds all of them or none. The entries' names pass through nameForm (as they are
// without one); an entry it gives nothing for is left out. False when the values could not be
// stored (read-only file, full disk, missing folder, a file the size limit refuses now or
// would refuse afterwards): the file is then as it was. True also when the file held them all
// already.
bool WriteProfileValues(const platform::Path& file, std::span<const ProfileEntry> entries,
                        const ProfileNameForm& nameForm = nullptr);

// WriteProfileValues of this one value.
bool WriteProfileValue(const platform::Path& file, std::string_view section,
                       std::string_view key, std::string_view value);

}  // namespace model
