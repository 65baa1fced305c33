/*
 * Stores position, rotation and scale relative to the parent and derives world values through the
 * parent chain. A setter writes local values, counts the change in the ancestors and marks the
 * subtree dirty; the matrix is rebuilt only when next asked for. World setters first convert into
 * the parent's space. Links run both ways, parent_ against the parent's children_ or the scene's
 * roots_, so code that moves a transform has to keep both sides in step.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/erase_from_back.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"

namespace kiln {

KILN_REGISTER(Transform)

void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  OnTransformChanged();
  // Descends even into children that are already dirty: caches compare version_, so it has to rise
  // on every change.
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::NoteChangeInAncestors() {
  for (Transform* t = parent_; t; t = t->parent_) ++t->descendantsVersion_;
}

void Transform::set_localPosition(Vector3 p) {
  localPosition_ = p;
  NoteChangeInAncestors();
  MarkDirty();
}

void Transform::set_localRotation(Quaternion q) {
  localRotation_ = Quaternion::Normalize(q);
  NoteChangeInAncestors();
  MarkDirty();
}

void Transform::set_localScale(Vector3 s) {
  localScale_ = s;
  NoteChangeInAncestors();
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The recursive call refreshes dirty ancestors first. Marking goes down the whole subtree, so
    // a clean flag here means the chain above is current too.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  // A root's world position is its local one, the very floats its matrix would hold: asked
  // after a move, it needs no matrix made.
  if (!parent_) return localPosition_;
  const Matrix4x4& m = localToWorldMatrix();
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::set_position(Vector3 p) {
  // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
  set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(Quaternion q) {
  set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionRotationAndLocalScale(Vector3 p, Quaternion q, Vector3 s) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
  localScale_ = s;
  // One pass over ancestors and subtree serves all three values, where separate setters would make
  // three.
  NoteChangeInAncestors();
  MarkDirty();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}


void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  GameObject* go = gameObject();
  if (!go) return;
  // IsChildOf counts the transform itself, so p == this is refused too. A cycle would keep root()
  // and MarkDirty from ending.
  if (p && p->IsChildOf(this)) {
    Debug::LogError("Transform::SetParent: cannot make \"" + go->name + "\" a child of its own descendant");
    return;
  }
  // Read before any link changes, because these values are derived through the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  Transform* oldParent = parent_;
  Scene* oldScene = go->scene();
  // Counts the loss in the old ancestors while parent_ still leads to them; the second call below
  // reaches the new ones.
  NoteChangeInAncestors();
  if (oldParent) {
    EraseFromBack(oldParent->children_, this);
  } else if (oldScene) {
    EraseFromBack(oldScene->roots_, this);
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  World::OnRootChanged(this, oldScene, oldParent);

  if (worldPositionStays) {
    localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = p ? Quaternion::Normalize(Quaternion::Inverse(p->rotation()) * worldRot) : worldRot;
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 gives local 3. A parent scale near zero cannot be
    // divided out, so the world value is then used as it is.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  NoteChangeInAncestors();
  MarkDirty();
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts are skipped, so "a//b" and "a/" work like "a/b" and "a". A path with no names
    // leaves cur at this, which is returned as nullptr.
    if (!part.empty()) {
      const Transform* next = nullptr;
      // The first child of that name is taken for good: if it lacks the rest of the path, a later
      // sibling of the same name is not tried.
      for (Transform* c : cur->children_)
        if (c->gameObject() && c->gameObject()->name == part) { next = c; break; }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  const std::vector<Transform*>* v = parent_ ? &parent_->children_ : (go && go->scene() ? &go->scene()->roots_ : nullptr);
  if (!v) return 0;
  auto it = std::find(v->begin(), v->end(), this);
  return it == v->end() ? 0 : static_cast<int>(it - v->begin());
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  std::vector<Transform*>* v = parent_ ? &parent_->children_ : (go && go->scene() ? &go->scene()->roots_ : nullptr);
  if (!v) return;
  auto it = std::find(v->begin(), v->end(), this);
  if (it == v->end()) return;
  v->erase(it);
  // Clamped after the erase, so the size counts only the other siblings: with four in all, 1 << 30
  // becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(v->size()));
  v->insert(v->begin() + index, this);
  NoteChangeInAncestors();
}

void Transform::DetachChildren() {
  // Iterates over a copy, since SetParent removes each child from children_ during the loop.
  std::vector<Transform*> kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

// Puts this transform in old's place, at the same sibling index, and leaves old without parent or
// children. For a root, gameObject_ must already be set, or the scene's list is not updated.
void Transform::CopyHierarchyFrom(Transform& old) {
  localPosition_ = old.localPosition_;
  localRotation_ = old.localRotation_;
  localScale_ = old.localScale_;
  parent_ = old.parent_;
  children_ = old.children_;
  for (Transform* c : children_) c->parent_ = this;
  if (parent_)
    std::replace(parent_->children_.begin(), parent_->children_.end(), &old, this);
  else if (gameObject_ && gameObject_->scene())
    std::replace(gameObject_->scene()->roots_.begin(), gameObject_->scene()->roots_.end(), &old, this);
  old.parent_ = nullptr;
  old.children_.clear();
  NoteChangeInAncestors();
  MarkDirty();
}

}  // namespace kiln
