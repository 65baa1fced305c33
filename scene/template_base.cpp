/*
 * Supplies the out-of-line half of the component macro for TemplateBase.
 */
#include "scene/template_base.h"

#include "engine/data/field_io.h"

KILN_COMPONENT_IMPL(Vellum::TemplateBase)
