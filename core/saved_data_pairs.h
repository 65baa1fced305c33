#pragma once
// The saved-data map: text keys to text values, enumerated in the order the keys were first
// added (a key set again keeps its place), so the file lists pairs in a stable order. It keeps
// the file text of its pairs in pieces, each made again only after one of its pairs changed.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorvik {

class SavedDataPairs {
 public:
  using Pair = std::pair<std::string, std::string>;
  // The file text of PIECE_PAIRS neighbouring pairs; shared, never changed once made.
  using TextPiece = std::shared_ptr<const std::string>;
  static constexpr size_t PIECE_PAIRS = 64;

  void Set(const std::string& key, std::string value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(value);
      Touch(it->second);
      return;
    }
    Touch(entries_.size());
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
    if (pieces_.size() > at / PIECE_PAIRS) pieces_.resize(at / PIECE_PAIRS);  // the pairs after it move
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
    pieces_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The pairs in order: a flat copy of this is a snapshot of the store.
  const std::vector<Pair>& entries() const { return entries_; }
  std::vector<Pair>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Pair>::const_iterator end() const { return entries_.end(); }
  // The pairs' part of the file text (SavedDataFiles::GenerateJSON without its first and last
  // line) in pieces of PIECE_PAIRS pairs, in order: a copy of this is a snapshot of the store's
  // text. Pieces whose pairs did not change since the last call are the ones made then.
  std::vector<TextPiece> TextPieces() const;

 private:
  void Touch(size_t at) {
    if (at / PIECE_PAIRS < pieces_.size()) pieces_[at / PIECE_PAIRS].reset();
  }
  std::vector<Pair> entries_;
  std::unordered_map<std::string, size_t> index_;
  mutable std::vector<TextPiece> pieces_;  // null: to be made
};

}  // namespace Quorvik
