#pragma once
// What the simulated ad network SDKs share: how the simulated network answers (fill, no fill,
// failure, reward, a show that never ends) and the queue of its events, delivered on the main
// thread when the owner polls it once a frame. A show that ends closes after `show_frames`
// polls, well inside the 5-second fail-safe of a show at any usual frame rate.
#include <functional>
#include <utility>
#include <vector>

namespace kiln {

struct SimulatedAdBehaviour {
  enum class Load { FILL, NO_FILL, FAIL };
  Load load = Load::FILL;
  bool show_fails = false;  // the show is refused with a show-failure event
  bool reward = true;       // rewarded videos are watched to the end
  bool never_end = false;   // the show opens and never closes
  int load_frames = 1;
  int show_frames = 30;
};

class SimulatedEventQueue {
 public:
  // Runs `event` on the poll `polls` from now (0: the next poll).
  void Schedule(int polls, std::function<void()> event) { pending_.push_back({polls, std::move(event)}); }
  void Poll() {
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->polls-- <= 0) {
        due.push_back(std::move(it->event));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    // Events may schedule further events; those wait for the next poll.
    for (auto& e : due) e();
  }
  bool empty() const { return pending_.empty(); }

 private:
  struct Pending {
    int polls;
    std::function<void()> event;
  };
  std::vector<Pending> pending_;
};

}  // namespace kiln
