#pragma once
// Whole-file replacement that never leaves a torn file, and saves of one file by several
// processes one after the other. Implemented per platform (platform/posix, platform/win32),
// chosen by the build.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/path.h"
#include "platform/read_file.h"

namespace platform {

// One save of a file: begun, it holds the lock that serialises saves of that file (waiting
// while another process's save holds it) and the file as read under the lock; Replace then
// stores the new bytes, and the lock goes with the object. A symbolic link is followed and
// its target saved. A file that cannot be read, or a lock that cannot be had, gives a
// kUnusable file that Replace refuses.
class FileUpdate {
 public:
  // Without read, only whether the file is there is found out (kMissing or an empty kRead).
  FileUpdate(const Path& file, std::uintmax_t maxBytes, bool read = true);
  ~FileUpdate();
  FileUpdate(const FileUpdate&) = delete;
  FileUpdate& operator=(const FileUpdate&) = delete;

  const FileContents& contents() const { return contents_; }

  // Writes bytes to a new temporary file in the target's folder, with the old file's owner
  // (where we may set it) and permissions before the first byte, flushes it and moves it over
  // the target: killed at any moment, the target is the old file or the new one. A read-only
  // target stays as it was. Where the folder cannot take a temporary file but the file itself
  // may be written (a file of ours in a folder that is not, a link into such a folder), the
  // file is rewritten in place (platform/in_place.h): the bytes that change in one write, the
  // new text padded with filler (bytes the file's format ignores at its end) to the old length,
  // then cut to its own length, so that it reads as the old file or the new one after every
  // operation. Temporary files that killed saves left beside the target are removed on the way
  // (platform/temporary_name.h). Returns false when any step fails.
  bool Replace(std::string_view bytes, std::string_view filler = " ");

 private:
  struct Lock;  // each system's own

  Path target_;  // the file at the end of any links
  FileContents contents_;
  std::unique_ptr<Lock> lock_;  // held while there is one
};

// The whole update of a file with these bytes: begin, replace, end.
bool ReplaceFileAtomically(const Path& file, std::string_view bytes);

}  // namespace platform
