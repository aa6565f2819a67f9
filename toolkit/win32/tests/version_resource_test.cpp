// The one version of the build, as the user sees it: in the version resource of each program
// (Explorer's file properties) and in the version dialog's "Version" line.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/frm_version.h"
#include "test_programs.h"  // generated: the programs of this build
#include "toolkit/win32/wide_text.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {
namespace {

// Holds the version in both forms of the resource, the binary numbers of the fixed block and the
// strings of the string table, because the two are stored separately and can differ.
struct VersionResource {
  VS_FIXEDFILEINFO fixed{};
  std::string fileVersion;
  std::string productVersion;
};

// Gives nullopt if the program has no readable fixed block or language entry. A missing string
// comes back empty instead and then fails the comparison in the test.
std::optional<VersionResource> ReadVersionResource(const wchar_t* program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(program, 0, size, data.data())) return std::nullopt;

  VersionResource resource;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  // VerQueryValueW returns pointers into data, so the block is copied out before data goes away.
  resource.fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);

  // The string table of the first language the resource declares.
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
      length < 4) {
    return std::nullopt;
  }
  const WORD* translation = static_cast<const WORD*>(value);
  wchar_t table[64];
  // Language and code page as four hex digits each: 0x0409 and 0x04B0 name the table 040904b0.
  std::swprintf(table, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  auto text = [&](const wchar_t* name) {
    const std::wstring key = std::wstring(table) + name;
    if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0) {
      return std::string();
    }
    return Narrow(static_cast<const wchar_t*>(value));
  };
  resource.fileVersion = text(L"FileVersion");
  resource.productVersion = text(L"ProductVersion");
  return resource;
}

std::string DialogVersionLine() {
  for (const toolkit::DialogLabel& label : app::VersionDialogLayout().labels) {
    // Searching backwards from position 0 matches only at the start of the text.
    if (label.text.rfind("Version ", 0) == 0) return label.text;
  }
  return {};
}

TEST(VersionResource, EachProgramCarriesTheBuildsVersionAsTheDialogShowsIt) {
  unsigned major = 0, minor = 0, patch = 0;
  // All three numbers must be read, since the fixed block is checked against them below.
  ASSERT_EQ(std::sscanf(OSSIO_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
  const std::string dialogLine = DialogVersionLine();
  EXPECT_EQ(dialogLine, "Version " OSSIO_VERSION);

  for (const wchar_t* program : {TEST_PROGRAM_FILES}) {
    SCOPED_TRACE(Narrow(program));
    const std::optional<VersionResource> resource = ReadVersionResource(program);
    // Ends the whole test at the first program without a resource, as the lines below dereference
    // it.
    ASSERT_TRUE(resource) << "no version resource";
    EXPECT_EQ(resource->fileVersion, OSSIO_VERSION);
    EXPECT_EQ(resource->productVersion, OSSIO_VERSION);
    EXPECT_EQ("Version " + resource->fileVersion, dialogLine);
    // MAKELONG takes the low word first: version 1.2.3 gives 0x00010002 here and 0x00030000 below,
    // where the fourth part is zero.
    EXPECT_EQ(resource->fixed.dwFileVersionMS, static_cast<DWORD>(MAKELONG(minor, major)));
    EXPECT_EQ(resource->fixed.dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, patch)));
    EXPECT_EQ(resource->fixed.dwProductVersionMS, resource->fixed.dwFileVersionMS);
    EXPECT_EQ(resource->fixed.dwProductVersionLS, resource->fixed.dwFileVersionLS);
  }
}

}  // namespace
}  // namespace toolkit::win32
