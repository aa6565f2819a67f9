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

// The texts are UTF-8 and stay empty where the resource lacks the entry.
struct VersionResource {
  VS_FIXEDFILEINFO fixed{};
  std::string fileVersion;
  std::string productVersion;
  std::string productName;
  std::string fileDescription;
  std::string originalFilename;
  std::string companyName;
  std::string legalCopyright;
};

// Gives nullopt if the resource, its fixed block or its language list cannot be read. A missing
// text is no such failure: it comes back empty, and the comparisons in the tests catch it.
std::optional<VersionResource> ReadVersionResource(const wchar_t* program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  if (size == 0) return std::nullopt;
  // VerQueryValueW returns pointers into this buffer, so whatever outlives the function has to be
  // copied out.
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(program, 0, size, data.data())) return std::nullopt;

  VersionResource resource;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  resource.fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);

  // The string table of the first language the resource declares.
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
      length < 4) {
    return std::nullopt;
  }
  // A language and a code page, a WORD each, which is why at least four bytes are required above.
  const WORD* translation = static_cast<const WORD*>(value);
  wchar_t table[64];
  // The table is named by both numbers as four hex digits each: 0x0411 and 0x04B0 give
  // \StringFileInfo\041104b0\, to which the entry's name is appended.
  std::swprintf(table, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  // Shares value and length with the queries above, so translation must already have been used for
  // the table name when this first runs.
  auto text = [&](const wchar_t* name) {
    const std::wstring key = std::wstring(table) + name;
    if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0) {
      return std::string();
    }
    return Narrow(static_cast<const wchar_t*>(value));
  };
  resource.fileVersion = text(L"FileVersion");
  resource.productVersion = text(L"ProductVersion");
  resource.productName = text(L"ProductName");
  resource.fileDescription = text(L"FileDescription");
  resource.originalFilename = text(L"OriginalFilename");
  resource.companyName = text(L"CompanyName");
  resource.legalCopyright = text(L"LegalCopyright");
  return resource;
}

std::string DialogLine(const char* beginning) {
  for (const toolkit::DialogLabel& label : app::VersionDialogLayout().labels) {
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    if (label.text.rfind(beginning, 0) == 0) return label.text;
  }
  return {};
}

// The file's name without its folder and with its extension: "OSSIO.exe".
std::string FileName(const wchar_t* path) {
  std::wstring name = path;
  // Without a folder find_last_of gives npos, and npos + 1 wraps to 0: nothing is erased.
  name.erase(0, name.find_last_of(L"\\/") + 1);
  return Narrow(name.c_str());
}

TEST(VersionResource, EachProgramCarriesTheBuildsVersionAsTheDialogShowsIt) {
  // project()'s version has two to four numbers; the missing ones are 0.
  unsigned major = 0, minor = 0, patch = 0, tweak = 0;
  // sscanf leaves the numbers it does not find untouched, so "1.2" gives 1, 2, 0, 0.
  ASSERT_GE(std::sscanf(OSSIO_VERSION, "%u.%u.%u.%u", &major, &minor, &patch, &tweak), 2);
  const std::string dialogLine = DialogLine("Version ");
  // The literals are joined at compile time, so OSSIO_VERSION has to be a narrow string literal.
  EXPECT_EQ(dialogLine, "Version " OSSIO_VERSION);

  for (const wchar_t* program : {TEST_PROGRAM_FILES}) {
    SCOPED_TRACE(Narrow(program));
    const std::optional<VersionResource> resource = ReadVersionResource(program);
    ASSERT_TRUE(resource) << "no version resource";
    EXPECT_EQ(resource->fileVersion, OSSIO_VERSION);
    EXPECT_EQ(resource->productVersion, OSSIO_VERSION);
    EXPECT_EQ("Version " + resource->fileVersion, dialogLine);
    // MAKELONG takes the low word first. Version 2.5.1 is 0x00020005 here and 0x00010000 in the
    // lower half, where the missing fourth number is 0.
    EXPECT_EQ(resource->fixed.dwFileVersionMS, static_cast<DWORD>(MAKELONG(minor, major)));
    EXPECT_EQ(resource->fixed.dwFileVersionLS, static_cast<DWORD>(MAKELONG(tweak, patch)));
    EXPECT_EQ(resource->fixed.dwProductVersionMS, resource->fixed.dwFileVersionMS);
    EXPECT_EQ(resource->fixed.dwProductVersionLS, resource->fixed.dwFileVersionLS);
  }
}

// Explorer's file properties and the task manager name the program, its maker and its notice
// as the dialog does.
TEST(VersionResource, EachProgramNamesItselfItsMakerAndTheDialogsNotice) {
  // The same label serves every program, so without it the test stops before reading any of them.
  const std::string notice = DialogLine("© ");
  ASSERT_FALSE(notice.empty()) << "no notice line in the dialog";
  for (const wchar_t* program : {TEST_PROGRAM_FILES}) {
    SCOPED_TRACE(Narrow(program));
    const std::optional<VersionResource> resource = ReadVersionResource(program);
    ASSERT_TRUE(resource) << "no version resource";
    const std::string file = FileName(program);
    // Cuts at the last dot only, so "OSSIO.exe" gives "OSSIO" and a dot within the name is kept.
    const std::string name = file.substr(0, file.rfind('.'));
    EXPECT_EQ(resource->originalFilename, file);
    EXPECT_EQ(resource->productName, name);
    // The description must begin with the name and a space; the size check below then demands some
    // text after them.
    EXPECT_EQ(resource->fileDescription.rfind(name + " ", 0), 0u) << resource->fileDescription;
    EXPECT_GT(resource->fileDescription.size(), name.size() + 1);
    EXPECT_EQ(resource->legalCopyright, notice);
    ASSERT_FALSE(resource->companyName.empty());
    // The space makes the maker's name start at a word: a notice ending in "OtherLab" would not do
    // for "Lab".
    EXPECT_TRUE(notice.ends_with(" " + resource->companyName)) << resource->companyName;
  }
}

}  // namespace
}  // namespace toolkit::win32
