// Scene types without behaviour of their own: each is the base template unchanged, so that
// designers can give scenes distinct types.
#pragma once

#include "scene/template.h"

namespace Quorvik {

#define QUORVIK_PLAIN_TEMPLATE(Name)        \
  class Name : public Vellum::Template {   \
    KILN_COMPONENT(Name, Vellum::Template) \
  };

QUORVIK_PLAIN_TEMPLATE(Template1)
QUORVIK_PLAIN_TEMPLATE(Template2)
QUORVIK_PLAIN_TEMPLATE(Template4)
QUORVIK_PLAIN_TEMPLATE(Template24)
QUORVIK_PLAIN_TEMPLATE(Template28)
QUORVIK_PLAIN_TEMPLATE(Template29)
QUORVIK_PLAIN_TEMPLATE(Template30)
QUORVIK_PLAIN_TEMPLATE(Template31)
QUORVIK_PLAIN_TEMPLATE(Template33)
QUORVIK_PLAIN_TEMPLATE(Template35)
QUORVIK_PLAIN_TEMPLATE(Template36)
QUORVIK_PLAIN_TEMPLATE(Template56)
QUORVIK_PLAIN_TEMPLATE(Template57)
QUORVIK_PLAIN_TEMPLATE(Template58)

#undef QUORVIK_PLAIN_TEMPLATE

}  // namespace Quorvik
