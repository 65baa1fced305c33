/*
 * Copies fields by writing the model to JSON and reading that into the target, with object
 * references carried as instance ids that are looked up again in the world.
 */
#include "engine/core/copy_fields.h"

#include "engine/core/object_context.h"
#include "engine/core/world.h"

namespace kiln {

namespace {

// References by instance id, resolved to the same objects.
class SameObjectsContext : public ObjectContext {
 public:
  Object* Resolve(const Json& ref) override {
    return ref.is_number_integer() ? World::FindByInstanceId(ref.get<int64_t>()) : nullptr;
  }
  Json Reference(const Object* o) override { return o->GetInstanceID(); }
};

}  // namespace

bool CopyFields(const Component* model, Component* target) {
  if (!model || !target || model->destroyed() || target->destroyed()) return false;
  // Compares run-time classes, so a subclass is refused even when both pointers are Component*.
  if (typeid(*model) != typeid(*target)) return false;
  // Copying onto itself succeeds without the JSON round trip.
  if (model == target) return true;
  SameObjectsContext ctx;
  ctx.where = std::string("CopyFields(") + model->className() + ")";
  target->ReadFields(model->WriteFields(ctx), ctx);
  return true;
}

}  // namespace kiln
