#include "model/scale_setting.h"

#include <optional>

#include "model/number_rule.h"
#include "model/position_file.h"

namespace model {

int ReadScaleSetting(const IniSnapshot& settings) {
  // Read as the positions are, from the same snapshot of the file.
  const std::optional<std::int32_t> value = NumberValue(ReadIni(settings, "Options", "Scale"));
  if (!value || *value < 1 || *value > kMaxFixedScale) return 0;
  return *value;
}

}  // namespace model
