#include "engine/platform/deep_links.h"

#include <mutex>
#include <utility>
#include <vector>

namespace kiln {
namespace {

struct State {
  std::mutex mutex;
  std::string url;
  int next_id = 1;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners;
};

State& TheState() {
  static State* state = new State;  // links may arrive late at exit
  return *state;
}

}  // namespace

std::string DeepLinks::absoluteURL() {
  std::lock_guard lock(TheState().mutex);
  return TheState().url;
}

void DeepLinks::SetLaunchURL(const std::string& url) {
  std::lock_guard lock(TheState().mutex);
  TheState().url = url;
}

int DeepLinks::AddActivatedListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(TheState().mutex);
  int id = TheState().next_id++;
  TheState().listeners.emplace_back(id, std::move(listener));
  return id;
}

void DeepLinks::RemoveListener(int id) {
  std::lock_guard lock(TheState().mutex);
  auto& l = TheState().listeners;
  std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

void DeepLinks::RaiseActivated(const std::string& url) {
  std::vector<std::function<void(const std::string&)>> listeners;
  {
    std::lock_guard lock(TheState().mutex);
    TheState().url = url;
    for (const auto& entry : TheState().listeners) listeners.push_back(entry.second);
  }
  for (const auto& listener : listeners)
    if (listener) listener(url);
}

void DeepLinks::ResetForTests() {
  std::lock_guard lock(TheState().mutex);
  TheState().url.clear();
  TheState().listeners.clear();
}

}  // namespace kiln
