// One fuzz target: a function of the bytes of one input. Built with -DKILN_FUZZ_MAIN it is the
// libFuzzer entry of its own program; otherwise it registers by name, and the replay test runs
// it over the target's seed corpus and every input that ever crashed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kiln::fuzz {

using TargetFn = int (*)(const uint8_t* data, size_t size);

inline std::map<std::string, TargetFn>& Targets() {
  static std::map<std::string, TargetFn> targets;
  return targets;
}

inline bool Register(const char* name, TargetFn fn) {
  Targets()[name] = fn;
  return true;
}

}  // namespace kiln::fuzz

#ifdef KILN_FUZZ_MAIN
#define KILN_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define KILN_FUZZ_TARGET(name)                                                           \
  static int name##_fuzz(const uint8_t* data, size_t size);                              \
  [[maybe_unused]] static const bool name##_registered = kiln::fuzz::Register(#name, name##_fuzz); \
  static int name##_fuzz(const uint8_t* data, size_t size)
#endif
