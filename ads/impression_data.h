#pragma once
// The ad impression record is the kit's one (core), shared by the ad services and analytics.
#include "core/impression_data.h"
