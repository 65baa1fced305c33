// Matrix3x3: a 2-D affine transform built by chaining translations, rotations and scalings.
// A point is the row vector (x, y, 1) and maps to (x, y, 1) x M, so the translation lives in
// the third row; every operation right-multiplies (M = M x T) and takes effect in call order.
// A new matrix is all zeros: Reset comes first in every use.
#pragma once

#include <string>

namespace Quorvik::ScriptedAnimations {

class Matrix3x3 {
 public:
  Matrix3x3();
  void Reset();
  void Translate(float tx, float ty);
  // Counter-clockwise turn by q radians.
  void Rotate(float q);
  void Scale(float sx, float sy);
  float tx() const { return m_array1[2][0]; }
  float ty() const { return m_array1[2][1]; }
  std::string ToString() const;

 private:
  void MutiplyBy();
  float m_array1[3][3];
  float m_array2[3][3];
  float m_array3[3][3];
};

struct MathHelper {
  // offset_y + e^(-time) x height x cos(offset_x + width x pi x time): a damped cosine that is
  // 0 at time 1 when width is a whole number plus a half.
  static float CosDecreasing(float time, float width, float height, float offset_x, float offset_y);
};

}  // namespace Quorvik::ScriptedAnimations
