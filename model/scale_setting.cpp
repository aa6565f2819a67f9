#include "model/scale_setting.h"

#include <optional>

#include "model/number_rule.h"
#include "model/position_file.h"

namespace model {

int ReadScaleSetting(const std::filesystem::path& folder) {
  // Read as the positions are, so that the file has one reader.
  const std::optional<std::int32_t> value = NumberValue(ReadIni(folder, "Options", "Scale"));
  if (!value || *value < 1 || *value > kMaxFixedScale) return 0;
  return *value;
}

}  // namespace model
