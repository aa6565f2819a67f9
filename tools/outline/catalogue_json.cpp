/*
 * Builds the catalogue's JSON text by appending to one string, in a fixed order of keys. Names
 * pass through the string escaper, and numbers are written as they are, with sizes first divided
 * down from twips to pixels.
 */
#include "tools/outline/catalogue_json.h"

#include <cstdio>

#include "model/bone_catalogue.h"
#include "tools/outline/picture_rules.h"

namespace outline {

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string CatalogueJson(const model::CharacterData& character) {
  std::string json = "{\n  \"name\": " + JsonString(character.name) + ",\n";
  json += "  \"twips_per_pixel\": " + std::to_string(kTwipsPerPixel) + ",\n";
  json += "  \"skull_slot\": " + std::to_string(model::kSkull - 1) + ",\n";
  json += "  \"bones\": [\n";
  for (int slot = 0; slot < model::kBoneCount; ++slot) {
    const auto k = static_cast<std::size_t>(slot);
    // The last entry gets no comma, since JSON forbids a trailing one.
    json += "    {\"slot\": " + std::to_string(slot) +
            ", \"name\": " + JsonString(model::BoneNames[k]) +
            ", \"width\": " + std::to_string(character.sizes[k].width / kTwipsPerPixel) +
            ", \"height\": " + std::to_string(character.sizes[k].height / kTwipsPerPixel) + "}" +
            (slot + 1 < model::kBoneCount ? ",\n" : "\n");
  }
  json += "  ],\n  \"mirror_twins\": [\n";
  for (std::size_t i = 0; i < kMirrorTwins.size(); ++i) {
    json += "    {\"right\": " + std::to_string(kMirrorTwins[i].right) +
            ", \"left\": " + std::to_string(kMirrorTwins[i].left) + "}" +
            (i + 1 < kMirrorTwins.size() ? ",\n" : "\n");
  }
  return json + "  ]\n}\n";
}

}  // namespace outline
