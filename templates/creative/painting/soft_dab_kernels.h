// The portable vector builds of the soft dab row (soft_dab_kernels.cpp), one per instruction set.
#pragma once

#include <vector>

#include "templates/creative/painting/soft_dab.h"

namespace Vellum {

// The build for the widest instruction set this machine runs; null when that is none (only the
// build for no particular instruction set would run).
SoftDabRowFn SoftDabVectorRowBest();
// The build for no particular instruction set.
SoftDabRowFn SoftDabPortableRow();
// Every build this machine runs, named by instruction set.
std::vector<SoftDabPath> SoftDabVectorPathsForTest();

}  // namespace Vellum
