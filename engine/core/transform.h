// Transform: position, rotation and scale of a game object, local to its parent, with the
// parent and children that make the scene hierarchy. All 3D; z orders depth.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"

namespace kiln {

class Transform : public Component {
  KILN_COMPONENT(Transform, Component)

 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s);

  Vector3 position() const;
  void set_position(Vector3 p);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
  // World scale, ignoring skew from rotated parents.
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  void Translate(Vector3 d) { set_position(position() + d); }
  void Rotate(Vector3 euler) { set_localRotation(localRotation_ * Quaternion::Euler(euler)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) { set_position(p); set_rotation(q); }
  // set_position(p), set_rotation(q) and set_localScale(s) in one change.
  void SetPositionRotationAndLocalScale(Vector3 p, Quaternion q, Vector3 s);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* p) { SetParent(p, true); }
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by path "a/b/c" of child names (inactive ones included), or nullptr.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* p) const;
  void DetachChildren();

  // Counts changes to this transform or its ancestors; lets renderers and colliders cache.
  uint64_t version() const { return version_; }
  // Counts changes below this transform: the local values, parents and sibling order of its
  // descendants (not its own). What is cached in this transform's space stays valid while it
  // holds, however the transform itself moves.
  uint64_t descendantsVersion() const { return descendantsVersion_; }

  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("localPosition", [](const Json& j, T& o, FieldContext& c) { Vector3 v = o.localPosition_; FieldIO<Vector3>::Read(j, v, c); o.set_localPosition(v); },
          [](const T& o, FieldContext& c) { return FieldIO<Vector3>::Write(o.localPosition_, c); });
    t.add("localRotation", [](const Json& j, T& o, FieldContext& c) { Quaternion v = o.localRotation_; FieldIO<Quaternion>::Read(j, v, c); o.set_localRotation(v); },
          [](const T& o, FieldContext& c) { return FieldIO<Quaternion>::Write(o.localRotation_, c); });
    t.add("localScale", [](const Json& j, T& o, FieldContext& c) { Vector3 v = o.localScale_; FieldIO<Vector3>::Read(j, v, c); o.set_localScale(v); },
          [](const T& o, FieldContext& c) { return FieldIO<Vector3>::Write(o.localScale_, c); });
  }

 protected:
  // Hook for derived transforms (rect transforms) to react to a changed hierarchy or values.
  virtual void OnTransformChanged() {}

 private:
  friend class GameObject;
  friend class World;
  friend class WorldImpl;
  void MarkDirty();
  // Counts a change of this transform's local values or place in the hierarchy in its ancestors.
  void NoteChangeInAncestors();
  void CopyHierarchyFrom(Transform& old);

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_;
  mutable bool dirty_ = true;
  uint64_t version_ = 1;
  uint64_t descendantsVersion_ = 1;
};

}  // namespace kiln
