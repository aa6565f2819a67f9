/*
 * Gives each test a directory of its own, with helpers to fill it and look into it. SetUp picks
 * and creates the folder that the other members work on, so a derived fixture with its own SetUp
 * or TearDown must call the ones here.
 */
#pragma once
// A fresh folder under the system's temporary folder for one test, removed afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The names in a folder, sorted: shows a temporary file left behind.
inline std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order; sorting lets a test compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter tells apart folders made in one process, even for the same test repeated within
    // one clock tick; the clock's value tells apart separate runs.
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("model_tests-" + std::string(info->name()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
               std::to_string(counter++));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Give back write permission so a read-only fixture can be removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ignored)) {
      // A folder gets its rights back when it is visited, before the iterator steps into it. With
      // nofollow a link's target, which may lie outside the test's folder, keeps its permissions.
      std::filesystem::permissions(
          entry.path(), std::filesystem::perms::owner_all,
          std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
    }
    std::filesystem::remove_all(folder_, ignored);
  }

  const std::filesystem::path& folder() const { return folder_; }

  static void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT_TRUE leaves only this function: the test is marked failed but goes on.
    ASSERT_TRUE(out.good()) << file;
  }

  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> Entries() const { return EntriesOf(folder_); }

 private:
  std::filesystem::path folder_;
};

}  // namespace test
