/*
 * Shows an object's own properties to a visitor, which may read or replace them. Values behind
 * setters pass through a local copy, and the setter runs only if that copy changed.
 */
#include "engine/content/ObjectFields.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace qm {

void ObjectFields::Visit(FieldVisitor& v, GameObject& object) {
    v.Field("name", object.name);
    bool active = object.activeSelf();
    v.Field("active", active);
    if (active != object.activeSelf()) object.SetActive(active);
    v.Field("tag", object.tag);
    v.Field("layer", object.layer);

    Transform& t = object.transform();
    Vec3 position = t.localPosition();
    v.Field("position", position);
    if (position != t.localPosition()) t.SetLocalPosition(position);
    // Kept as the yardstick for the comparison below, so an untouched rotation is never rebuilt
    // from its angles.
    const Vec3 euler = t.localEulerAngles();
    Vec3 rotation = euler;
    v.Field("rotation", rotation);
    if (rotation != euler) t.SetLocalEulerAngles(rotation);
    Vec3 scale = t.localScale();
    v.Field("scale", scale);
    if (scale != t.localScale()) t.SetLocalScale(scale);
}

}  // namespace qm
