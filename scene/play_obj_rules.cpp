// Wake rules of scene objects: which scenes the player completed decides visibility and the
// scene-lock marker; the scene status list and status values decide the sprite and visibility.
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "core/saved_data.h"
#include "scene/play_obj.h"
#include "scene/scene_status_list.h"
#include "scene/status_bar_controller.h"

namespace Vellum {

using Quorvik::SavedData;

namespace {

// The scene ids of a ';'-separated token list "[scene_id:12];[scene_id:15]"; tokens that are
// empty, 0 or not a decimal id (once trimmed) are left out.
std::vector<int> SceneIds(const std::string& list) {
  std::vector<int> ids;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string token = list.substr(start, end - start);
    for (const char* cut : {"[scene_id:", "]"})
      for (size_t at; (at = token.find(cut)) != std::string::npos;) token.erase(at, std::string(cut).size());
    // Designers write "[scene_id:4]; [scene_id:7]": spaces around the id do not drop it.
    size_t first = token.find_first_not_of(" \t\r\n");
    size_t last = token.find_last_not_of(" \t\r\n");
    token = first == std::string::npos ? std::string() : token.substr(first, last - first + 1);
    int id = 0;
    auto r = std::from_chars(token.data(), token.data() + token.size(), id);
    if (!token.empty() && r.ec == std::errc() && r.ptr == token.data() + token.size() && id != 0) ids.push_back(id);
    start = end + 1;
  }
  return ids;
}

bool IsHard(const std::string& word) { return word == "hard_show" || word == "hard_hide"; }

// One wake's pass over the completion actions: the counters and flags that the word handlers
// share. Each handler takes one scene id of an entry and says whether the entry goes on.
class CompletionPass {
 public:
  enum Step { NEXT_TOKEN, ENTRY_DONE };
  using Handler = Step (CompletionPass::*)(const std::string& word, int id);

  explicit CompletionPass(PlayObj& o) : obj(o) {}

  // The handlers by action word; other words do nothing.
  static const std::map<std::string, Handler>& HardWords() {
    static const std::map<std::string, Handler> table = {{"hard_hide", &CompletionPass::HardHide},
                                                         {"hard_show", &CompletionPass::HardShow}};
    return table;
  }
  static const std::map<std::string, Handler>& SoftWords() {
    static const std::map<std::string, Handler> table = {{"hide", &CompletionPass::Hide},
                                                         {"show", &CompletionPass::Show},
                                                         {"unlock", &CompletionPass::Unlock},
                                                         {"lock", &CompletionPass::Lock}};
    return table;
  }

  void Run() {
    const std::vector<std::string>& scenes = obj.actionOnSceneCompleteSCENES;
    const std::vector<std::string>& words = obj.actionOnSceneCompleteACTIONS;
    size_t n = std::min(scenes.size(), words.size());
    for (size_t i = 0; i < n; ++i)
      if (HardWords().count(words[i]) || SoftWords().count(words[i])) ++need[words[i]];
    bool hasHardShow = need["hard_show"] > 0, hasHardHide = need["hard_hide"] > 0;
    noHardShowPending = !hasHardShow;
    bothHard = hasHardShow && hasHardHide;

    if (hasHardShow || hasHardHide)
      for (size_t i = 0; i < n; ++i)
        if (auto h = HardWords().find(words[i]); h != HardWords().end()) RunEntry(h->second, words[i], scenes[i]);

    // A satisfied hard_hide with hard_show entries skips the soft rules; their fresh
    // completions are cleared so they do not count later.
    bool skip = hardHidden && (!noHardShowPending || bothHard);
    for (size_t i = 0; i < n; ++i) {
      if (IsHard(words[i])) continue;
      if (skip) {
        for (int id : SceneIds(scenes[i]))
          if (std::string k = Key(id, words[i]); SavedData::GetString(k) == "true") SavedData::DeleteKey(k);
        continue;
      }
      auto h = SoftWords().find(words[i]);
      if (h != SoftWords().end()) RunEntry(h->second, words[i], scenes[i]);
    }
  }

 private:
  void RunEntry(Handler h, const std::string& word, const std::string& tokens) {
    for (int id : SceneIds(tokens))
      if ((this->*h)(word, id) == ENTRY_DONE) return;
  }

  std::string Key(int id, const std::string& word) const {
    return "scene_completed_" + std::to_string(id) + "_res_" + std::to_string(obj.imgID) + "_action_" + word + obj.objectID;
  }
  // The value of a key; a fresh completion ("true") is marked seen ("unlocked").
  static std::string Read(const std::string& k) {
    std::string v = SavedData::GetString(k);
    if (v == "true") {
      SavedData::SetString(k, "unlocked");
      v = "unlocked";
    }
    return v;
  }
  // Counts the scene for the word once (a seen value is saved as the word itself); true when
  // the word needs no more scenes.
  bool Count(const std::string& word, int id, const std::string& k, const std::string& v) {
    if (counted[word].insert(id).second) {
      if (v == "unlocked") SavedData::SetString(k, word);
      --need[word];
    }
    return need[word] <= 0;
  }
  void Marker(bool on) {
    if (kiln::GameObject* lock = obj.sceneLock.get()) lock->SetActive(on);
  }
  void Visible(bool on) {
    obj.SetVisible(on);
    obj.hiddenObject = !on;
  }

  Step HardHide(const std::string& word, int id) {
    std::string k = Key(id, word), v = Read(k);
    if (v != "unlocked" && v != word) return NEXT_TOKEN;
    if (!Count(word, id, k, v)) return NEXT_TOKEN;
    Visible(false);
    hardHidden = true;
    return ENTRY_DONE;
  }
  // A hard_show entry counts at most one scene per wake.
  Step HardShow(const std::string& word, int id) {
    std::string k = Key(id, word), v = Read(k);
    if (v == "unlocked" || v == word) {
      if (Count(word, id, k, v)) {
        noHardShowPending = true;
        Visible(true);
      }
      return ENTRY_DONE;
    }
    if (bothHard) Visible(false);
    return NEXT_TOKEN;
  }
  Step Hide(const std::string& word, int id) {
    std::string k = Key(id, word), v = Read(k);
    if (v != "unlocked" && v != word) return NEXT_TOKEN;
    if (!Count(word, id, k, v)) return NEXT_TOKEN;
    Visible(false);
    return ENTRY_DONE;
  }
  // Until the scenes are done the object stays hidden; once shown (or hard hidden) nothing more.
  Step Show(const std::string& word, int id) {
    if (shown || hardHidden) return ENTRY_DONE;
    std::string k = Key(id, word), v = Read(k);
    if (v != "unlocked" && v != word) {
      Visible(false);
      return NEXT_TOKEN;
    }
    if (!Count(word, id, k, v)) return NEXT_TOKEN;
    shown = true;
    Visible(true);
    return ENTRY_DONE;
  }
  // Until the scenes are done the marker stays shown.
  Step Unlock(const std::string& word, int id) {
    std::string k = Key(id, word), v = Read(k);
    if (v != "unlocked" && v != word) {
      Marker(true);
      return NEXT_TOKEN;
    }
    if (!Count(word, id, k, v)) return NEXT_TOKEN;
    Marker(false);
    return ENTRY_DONE;
  }
  Step Lock(const std::string& word, int id) {
    std::string k = Key(id, word), v = Read(k);
    if (v != "unlocked" && v != word) return NEXT_TOKEN;
    if (!Count(word, id, k, v)) return NEXT_TOKEN;
    Marker(true);
    return ENTRY_DONE;
  }

  PlayObj& obj;
  std::map<std::string, int> need;               // scenes each word still needs
  std::map<std::string, std::set<int>> counted;  // scene ids counted per word
  bool noHardShowPending = true, bothHard = false, hardHidden = false, shown = false;
};

}  // namespace

void PlayObj::ApplySceneCompletionActions() {
  if (!m_spriteRenderer && !m_meshRenderer) return;
  if (actionOnSceneCompleteSCENES.empty()) return;
  CompletionPass(*this).Run();
}

void PlayObj::ApplyImageChangeRules() {
  for (const ImageChangeRule& rule : imageChangeRules) {
    if (rule.onSceneStatus != SceneStatusList::COMPLETED) continue;
    if (!SceneStatusList::GetSceneStatus(rule.sceneTitle, SceneStatusList::COMPLETED)) continue;
    if (kiln::SpriteRenderer* sr = m_spriteRenderer.get()) sr->sprite = rule.newImage;
  }
}

void PlayObj::ApplyStatusRules() {
  for (const ActionWhenReachingSpecificStatusValue& rule : actionsOnStatusChange) {
    bool above = StatusBarController::GetStatValue(rule.statusBar) > rule.isHigherThan / 100.0f;
    SetVisible(above != (rule.action == ShowHideAction::Hide));
  }

  int last = -10;
  for (const ImageChangeRuleDependingOnStatus& rule : ImageChangeWhenStatusIsHigherThan) {
    if (rule.value <= last) continue;
    if (StatusBarController::GetStatValue(rule.statusBar) > rule.value / 100.0f)
      if (kiln::SpriteRenderer* sr = m_spriteRenderer.get()) sr->sprite = rule.image;
    last = rule.value;
  }

  if (!visible) return;
  bool seenShow = false, seenHide = false;
  for (const ShowIfStatusIsOfSpecificValueStruct& rule : showIfStatusIsOfSpecificValue) {
    bool show = rule.action == ShowHideAction::Show;
    seenShow |= show;
    seenHide |= !show;
    int p = kiln::Mathf::RoundToInt(StatusBarController::GetStatValue(rule.statusBar) * 100.0f);
    if (p == rule.isEqualTo) {
      SetVisible(show);
      continue;
    }
    if (seenShow && seenHide) continue;
    int k = SavedData::GetInt(objectID + "_show_hide_eq", -1);
    if (k != -1) {
      if (k == 0) SetVisible(false);
      else if (k == 1) SetVisible(true);
      continue;
    }
    std::string history = rule.statusBar + "_history_" + StatusBarController::ValueText(rule.isEqualTo / 100.0f);
    SetVisible(SavedData::HasKey(history) ? show : !show);
  }
}

}  // namespace Vellum
