/*
 * Builds a 2-D affine transform step by step, and computes a damped cosine. Each operation writes
 * its own matrix into m_array2, then MutiplyBy folds it into the running result in m_array1.
 */
#include "effects/matrix3x3.h"

#include <cmath>
#include <sstream>

#include "engine/core/math.h"

namespace Quorvik::ScriptedAnimations {
namespace {
void Identity(float m[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}
void Rows(float m[3][3], float a, float b, float c, float d, float e, float f, float g, float h, float k) {
  m[0][0] = a, m[0][1] = b, m[0][2] = c;
  m[1][0] = d, m[1][1] = e, m[1][2] = f;
  m[2][0] = g, m[2][1] = h, m[2][2] = k;
}
}  // namespace

Matrix3x3::Matrix3x3() {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m_array1[i][j] = m_array2[i][j] = m_array3[i][j] = 0;
}

void Matrix3x3::Reset() {
  Identity(m_array1);
  Identity(m_array2);
  Identity(m_array3);
}

void Matrix3x3::Translate(float tx, float ty) {
  Rows(m_array2, 1, 0, 0, 0, 1, 0, tx, ty, 1);
  MutiplyBy();
}

void Matrix3x3::Rotate(float q) {
  float c = std::cos(q), s = std::sin(q);
  // A quarter turn has c 0 and s 1, so the row (1, 0, 1) maps to (0, 1, 1). An earlier translation
  // is turned as well.
  Rows(m_array2, c, s, 0, -s, c, 0, 0, 0, 1);
  MutiplyBy();
}

void Matrix3x3::Scale(float sx, float sy) {
  Rows(m_array2, sx, 0, 0, 0, sy, 0, 0, 0, 1);
  MutiplyBy();
}

void Matrix3x3::MutiplyBy() {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += m_array1[i][k] * m_array2[k][j];
      // The product is gathered apart because m_array1 is still being read; it is copied back once
      // complete.
      m_array3[i][j] = sum;
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m_array1[i][j] = m_array3[i][j];
}

std::string Matrix3x3::ToString() const {
  std::ostringstream out;
  out << "[";
  for (int i = 0; i < 3; ++i) {
    out << "[";
    for (int j = 0; j < 3; ++j) out << m_array1[i][j] << " ";
    out << "]";
  }
  out << "]";
  return out.str();
}

float MathHelper::CosDecreasing(float time, float width, float height, float offset_x, float offset_y) {
  const float e = 2.7182817f;
  // With width 2.5 and offset_x 0, time 0 gives offset_y + height, and time 0.4 gives cos(pi) =
  // -1, so about offset_y - 0.67 x height.
  return offset_y + std::pow(e, -time) * height * std::cos(offset_x + width * kiln::Mathf::PI * time);
}

}  // namespace Quorvik::ScriptedAnimations
