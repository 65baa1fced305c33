#include "templates/arcade/template50_road_object.h"

KILN_REGISTER(Quorvik::Template50RoadObject)
