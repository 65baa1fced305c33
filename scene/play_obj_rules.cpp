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
// empty, 0 or not a decimal id are left out.
std::vector<int> SceneIds(const std::string& list) {
  std::vector<int> ids;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string token = list.substr(start, end - start);
    for (const char* cut : {"[scene_id:", "]"})
      for (size_t at; (at = token.find(cut)) != std::string::npos;) token.erase(at, std::string(cut).size());
    int id = 0;
    auto r = std::from_chars(token.data(), token.data() + token.size(), id);
    if (!token.empty() && r.ec == std::errc() && r.ptr == token.data() + token.size() && id != 0) ids.push_back(id);
    start = end + 1;
  }
  return ids;
}

bool IsHard(const std::string& word) { return word == "hard_show" || word == "hard_hide"; }

}  // namespace

void PlayObj::ApplySceneCompletionActions() {
  if (!m_spriteRenderer && !m_meshRenderer) return;
  if (actionOnSceneCompleteSCENES.empty()) return;
  size_t n = std::min(actionOnSceneCompleteSCENES.size(), actionOnSceneCompleteACTIONS.size());
  static const std::set<std::string> kWords = {"show", "hide", "lock", "unlock", "hard_show", "hard_hide"};
  std::map<std::string, int> need;
  for (size_t i = 0; i < n; ++i)
    if (kWords.count(actionOnSceneCompleteACTIONS[i])) ++need[actionOnSceneCompleteACTIONS[i]];
  bool hasHardShow = need["hard_show"] > 0, hasHardHide = need["hard_hide"] > 0;
  bool a = !hasHardShow;
  bool bothHard = hasHardShow && hasHardHide;
  std::map<std::string, std::set<int>> counted;

  auto key = [&](int id, const std::string& word) {
    return "scene_completed_" + std::to_string(id) + "_res_" + std::to_string(imgID) + "_action_" + word + objectID;
  };
  // The value of a key; a fresh completion ("true") is marked seen ("unlocked").
  auto read = [&](const std::string& k) {
    std::string v = SavedData::GetString(k);
    if (v == "true") {
      SavedData::SetString(k, "unlocked");
      v = "unlocked";
    }
    return v;
  };
  // Counts the scene for the word once; a seen value is saved as `saveAs`.
  auto count = [&](const std::string& word, int id, const std::string& k, const std::string& v, const std::string& saveAs) {
    if (!counted[word].insert(id).second) return;
    if (v == "unlocked") SavedData::SetString(k, saveAs);
    --need[word];
  };
  auto marker = [&](bool on) {
    if (kiln::GameObject* lock = sceneLock.get()) lock->SetActive(on);
  };

  bool hardHidden = false;
  if (hasHardShow || hasHardHide) {
    for (size_t i = 0; i < n; ++i) {
      const std::string& word = actionOnSceneCompleteACTIONS[i];
      if (!IsHard(word)) continue;
      for (int id : SceneIds(actionOnSceneCompleteSCENES[i])) {
        std::string k = key(id, word);
        std::string v = read(k);
        if (word == "hard_hide") {
          if (v != "unlocked" && v != "hard_hide") continue;
          count(word, id, k, v, "hard_hide");
          if (need[word] <= 0) {
            SetVisible(false);
            hardHidden = true;
            hiddenObject = true;
            break;
          }
        } else {
          if (v == "unlocked" || v == "hard_show") {
            count(word, id, k, v, "hard_show");
            if (need[word] <= 0) {
              a = true;
              SetVisible(true);
              hiddenObject = false;
            }
            break;  // a hard_show entry counts at most one scene per wake
          }
          if (bothHard) {
            SetVisible(false);
            hiddenObject = true;
          }
        }
      }
    }
  }

  bool skip = hardHidden && (!a || bothHard);
  bool shown = false;
  for (size_t i = 0; i < n; ++i) {
    const std::string& word = actionOnSceneCompleteACTIONS[i];
    if (IsHard(word)) continue;
    for (int id : SceneIds(actionOnSceneCompleteSCENES[i])) {
      std::string k = key(id, word);
      if (skip) {
        if (SavedData::GetString(k) == "true") SavedData::DeleteKey(k);
        continue;
      }
      bool rest = false;
      if (word == "hide") {
        std::string v = read(k);
        if (v != "unlocked" && v != "hide") continue;
        count(word, id, k, v, "hide");
        if (need[word] <= 0) {
          SetVisible(false);
          hiddenObject = true;
          rest = true;
        }
      } else if (word == "show") {
        if (shown || hardHidden) break;
        std::string v = read(k);
        if (v != "unlocked" && v != "show") {
          SetVisible(false);
          hiddenObject = true;
          continue;
        }
        count(word, id, k, v, "show");
        if (need[word] <= 0) {
          shown = true;
          SetVisible(true);
          hiddenObject = false;
          rest = true;
        }
      } else if (word == "unlock") {
        std::string v = read(k);
        if (v != "unlocked" && v != "unlock") {
          marker(true);
          continue;
        }
        count(word, id, k, v, "unlock");
        if (need[word] <= 0) {
          marker(false);
          rest = true;
        }
      } else if (word == "lock") {
        std::string v = read(k);
        if (v != "unlocked" && v != "lock") continue;
        count(word, id, k, v, "lock");
        if (need[word] <= 0) {
          marker(true);
          rest = true;
        }
      } else {
        break;  // unknown words do nothing
      }
      if (rest) break;
    }
  }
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
