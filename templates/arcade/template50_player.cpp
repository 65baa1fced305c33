#include "templates/arcade/template50_player.h"

KILN_REGISTER(Quorvik::Template50Player)
