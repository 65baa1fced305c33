// The inner work of a particle frame: moving, ageing and drawing blocks of four particles. It
// is compiled for each instruction set the processor may have (particle_kernels.cpp) and the
// widest present is picked at run time. Every build rounds each lane exactly as the same scalar
// operation (nothing is fused or reordered), so all builds give the same result to the bit.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "effects/particle_block.h"
#include "engine/core/math.h"

namespace kiln {
class Mesh;
}

namespace Quorvik::Particles {

// What moves and draws every particle of an effect in a frame, worked out once by the
// controller for the frame.
struct ParticleFrame {
  float pull;        // fall times gravity, taken from the vertical velocity
  float startSpeed;  // the push speed at easeIn 0 ...
  float speedRise;   // ... and its rise to easeIn 1
  float ageing, step, pushX, pushY;
  float startSize, sizeRise;  // a quad's size at easeOut 0 and its rise to easeOut 1
  float reachX, reachY;       // a quad's reach along x and y for each unit of size
  bool fades;                 // the alpha falls with age (every type but Snow)
};

// Moves and ages the `count` particles of `blocks`, and gives them the eases of their new age.
// False when one of them lived out its time.
bool MoveParticles(ParticleBlock* blocks, size_t count, const ParticleFrame& f);
// Writes the quads of the first n (at least one) particles, four vertices and colours each, and
// gives the mesh their bounds.
void DrawParticles(const ParticleBlock* blocks, size_t n, const ParticleFrame& f, kiln::Vector3* v, kiln::Color* col,
                   kiln::Mesh& mesh);
// Both, for the m (1 to 4) particles of one block, in one pass: false, with nothing drawn, when
// one of them lived out its time. There is one for each m, called with that m, for effects that
// fade and for those that do not (f.fades is not read): a controller keeps the four its frame
// needs, of the build the frames use, and calls the one of its block without a choice per call.
using MoveAndDrawKernel = bool (*)(ParticleBlock& b, size_t m, const ParticleFrame& f, kiln::Vector3* v,
                                   kiln::Color* col, kiln::Mesh& mesh);
using MoveAndDrawKernels = std::array<MoveAndDrawKernel, 4>;  // for m 1 to 4
const MoveAndDrawKernels& MoveAndDrawKernelsFor(bool fades);

// The kernels of each build, with the build's name, for tests that hold every build to the same
// result.
struct ParticleKernels {
  const char* name;
  decltype(&MoveParticles) move;
  decltype(&DrawParticles) draw;
  const MoveAndDrawKernels *moveAndDrawFading, *moveAndDrawSteady;
};
std::vector<ParticleKernels> ParticleKernelsForTest();
// The name of the build the frames use.
const char* ParticleKernelsChosen();

}  // namespace Quorvik::Particles
