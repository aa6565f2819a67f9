#pragma once
// The lock by which saves of one file take turns (and readers wait for a save in progress):
// flock(2) on the file, a lock of the open file rather than of the process, so that no other
// descriptor of ours on the file lets go of it (as fcntl's locks would), and it goes when the
// descriptor closes, also when the process is killed.

#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::posix {

// Waits for the lock on fd (LOCK_SH or LOCK_EX) while another process holds it, for as long
// as a save can take and then some: a holder that never lets go (a stopped process) makes this
// fail rather than the program hang.
inline bool TakeLock(int fd, int kind) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (flock(fd, kind | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace platform::posix
