#pragma once
// Random identifiers (UUID version 4) from the system's cryptographic random source.
#include <string>

namespace kiln {

// 36 characters: 32 lower-case hex digits in groups 8-4-4-4-12 joined by "-".
std::string NewUuidV4();

}  // namespace kiln
