#pragma once
// The saved-data map: text keys to text values, enumerated in the order the keys were first
// added (a key set again keeps its place), so the file lists pairs in a stable order.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvik {

class SavedDataPairs {
 public:
  using Pair = std::pair<std::string, std::string>;

  void Set(const std::string& key, std::string value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(value);
      return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }
  // The value, or nullptr when the key is missing. Valid until the next change.
  const std::string* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }
  // Removing is rare (DeleteKey); it keeps the order of the rest.
  bool Erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The pairs in order: a flat copy of this is a snapshot of the store.
  const std::vector<Pair>& entries() const { return entries_; }
  std::vector<Pair>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Pair>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Pair> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace Quorvik
