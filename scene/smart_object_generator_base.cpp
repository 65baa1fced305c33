/*
 * Holds the out-of-line component definition of the abstract creation renderer.
 */
#include "scene/smart_object_generator_base.h"

#include "engine/data/field_io.h"

KILN_COMPONENT_IMPL(Vellum::SmartObjectGeneratorBase)
