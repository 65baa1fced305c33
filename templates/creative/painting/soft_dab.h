// The soft dab's row loop: every colour byte b becomes (9 b + k) / 10 with k the channel's
// constant (90 % of what is there, 10 % of the paint, in whole steps), in vector steps; the
// alpha bytes become the unpainted picture's alpha.
#pragma once

#include <cstdint>

namespace Vellum {

// `pixels` and `original` are RGBA rows of `count` pixels; `pattern` holds the four channel
// constants twice (alpha's unused). Returns the OR of the unpainted alphas.
uint8_t SoftDabRow(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern);

}  // namespace Vellum
