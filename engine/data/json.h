// The JSON value type of the engine: objects keep their key order, so files stay as written.
#pragma once

#include <nlohmann/json.hpp>

namespace kiln {
using Json = nlohmann::ordered_json;
}  // namespace kiln
