#pragma once
// POSIX only: runs a test's action as an ordinary user. Permissions do not bind root, so as
// root the action runs as nobody; as anyone else, as they are.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace test {

inline constexpr uid_t kNobody = 65534;

inline void AsUser(const std::function<void()>& action) {
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(seteuid(kNobody), 0);
  }
  action();
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }
}

}  // namespace test
