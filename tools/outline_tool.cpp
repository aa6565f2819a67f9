// The outline tool of one character: checks the 20 bone pictures and generates the
// character's outline and picture data from them.
//
//   outline_tool_NAME check DIR      checks DIR/bone00.bmp ... DIR/bone19.bmp
//   outline_tool_NAME generate DIR   checks them, then writes DIR/outline_data.cpp and
//                                    DIR/picture_data.cpp
//   outline_tool_NAME catalogue      prints the bone names, picture sizes and mirror twins
//                                    as JSON, for the drawing scripts in tools/art/
//
// Exits with 1 and a message per problem when a picture breaks a rule; nothing is written then.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "model/character.h"
#include "tools/outline/catalogue_json.h"
#include "tools/outline/codegen.h"
#include "tools/outline/outline.h"
#include "tools/outline/picture_rules.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes through a temporary file and a rename, and leaves an unchanged file alone so that
// its time stamp does not trigger a rebuild. False when the file cannot be written.
bool UpdateFile(const std::filesystem::path& path, const std::string& text, bool& changed) {
  changed = !std::filesystem::exists(path) || ReadText(path) != text;
  if (!changed) return true;
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

bool ReportProblems(const std::filesystem::path& folder, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  if (problems.empty()) return false;
  std::fprintf(stderr,
               "%s: %zu problem%s; the five colours are the key colour (255, 0, 255), "
               "white (255, 255, 255), black (0, 0, 0), silver (192, 192, 192) and gray "
               "(128, 128, 128)\n",
               folder.generic_string().c_str(), problems.size(), problems.size() == 1 ? "" : "s");
  return true;
}

int Generate(const std::filesystem::path& folder, const outline::CharacterPictures& read) {
  std::array<outline::IndexedPicture, 20> pictures;
  std::array<outline::Outline, 20> outlines;
  std::size_t total = 0;
  for (std::size_t k = 0; k < 20; ++k) {
    pictures[k] = outline::ToIndexed(*read.images[k]);
    outlines[k] = outline::DeriveOutline(pictures[k].View());
    total += outlines[k].rects.size();
  }
  const std::string_view name = model::Character().name;
  const struct {
    const char* file;
    std::string text;
  } outputs[] = {
      {"outline_data.cpp", outline::OutlineDataSource(name, outlines)},
      {"picture_data.cpp", outline::PictureDataSource(name, pictures)},
  };
  for (const auto& output : outputs) {
    const std::filesystem::path path = folder / output.file;
    bool changed = false;
    if (!UpdateFile(path, output.text, changed)) {
      std::fprintf(stderr, "%s: cannot write the file\n", path.generic_string().c_str());
      return 1;
    }
    std::printf("%s: %s\n", path.generic_string().c_str(), changed ? "written" : "unchanged");
  }
  std::printf("%s: %zu rectangles\n", folder.generic_string().c_str(), total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "catalogue") {
    std::fputs(outline::CatalogueJson(model::Character()).c_str(), stdout);
    return 0;
  }
  const std::string_view command = argc == 3 ? argv[1] : "";
  if (command != "check" && command != "generate") {
    std::fprintf(stderr, "usage: %s check DIR | generate DIR | catalogue\n",
                 argc > 0 ? argv[0] : "outline_tool");
    return 2;
  }
  const std::filesystem::path folder = argv[2];
  try {
    const outline::CharacterPictures read =
        outline::ReadCharacterPictures(folder, model::Character().sizes);
    if (ReportProblems(folder, read.problems)) {
      if (command == "generate") std::fprintf(stderr, "nothing generated\n");
      return 1;
    }
    if (command == "check") {
      std::printf("%s: the 20 pictures of %.*s keep every rule\n", folder.generic_string().c_str(),
                  static_cast<int>(model::Character().name.size()), model::Character().name.data());
      return 0;
    }
    return Generate(folder, read);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
