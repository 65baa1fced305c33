// A kit service declared by one file: its steps only record that they ran.
#include <string>
#include <vector>

#include "core/kit_service.h"

namespace QuorvikTest {

std::vector<std::string>& SampleServiceSteps() {
  static std::vector<std::string> steps;
  return steps;
}

}  // namespace QuorvikTest

QUORVIK_KIT_SERVICE(SampleService, {.name = "SampleService",
                                    .order = 650,  // after the ads-per-minute tracker, before the frame-rate tracker
                                    .init = [] { QuorvikTest::SampleServiceSteps().push_back("init"); },
                                    .update = [] { QuorvikTest::SampleServiceSteps().push_back("update"); },
                                    .pause = [](bool paused) {
                                      QuorvikTest::SampleServiceSteps().push_back(paused ? "pause" : "resume");
                                    },
                                    .quit = [] { QuorvikTest::SampleServiceSteps().push_back("quit"); },
                                    .reset = [] { QuorvikTest::SampleServiceSteps().clear(); }})
