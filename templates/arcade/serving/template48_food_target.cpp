/*
 * Registers the component, which has no behaviour of its own.
 */
#include "templates/arcade/serving/template48_food_target.h"

#include "engine/data/field_io.h"

KILN_REGISTER(Vellum::Template48FoodTarget)
