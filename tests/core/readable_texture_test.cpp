/*
 * Checks that the readable copy of a texture matches its source pixel by pixel, that making it
 * leaves the active render target as it was, and that a null source gives null.
 */
#include <gtest/gtest.h>

#include "core/readable_texture.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace {

TEST(ReadableTextureTest, CopiesEveryPixelAndRestoresTheActiveTarget) {
  kiln::Texture2D src(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) src.SetPixel(x, y, kiln::Color(x / 4.0f, y / 2.0f, 0.5f, 1));
  src.Apply();
  // A target other than null is made active first, so that a copy which merely reset it to null
  // would be noticed.
  auto active = kiln::RenderTexture::GetTemporary(4, 4);
  kiln::RenderTexture::set_active(active);
  auto copy = Quorvik::ReadableTexture::MakeTextureReadable(&src);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->width(), 5);
  EXPECT_EQ(copy->height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(copy->GetPixels32()[x + y * 5], src.GetPixels32()[x + y * 5]) << x << "," << y;
  EXPECT_EQ(kiln::RenderTexture::active(), active);
  kiln::RenderTexture::set_active(nullptr);
  kiln::RenderTexture::ReleaseTemporary(active);
  EXPECT_EQ(Quorvik::ReadableTexture::MakeTextureReadable(nullptr), nullptr);
}

}  // namespace
