#pragma once
// The properties of a scene object itself (name, active, tag, layer, local pose), listed once
// for the content reader and writer. Rotation is given as euler angles in degrees.
namespace qm {

class FieldVisitor;
class GameObject;

class ObjectFields {
public:
    // Only values the visitor changed are written back, so reading a file that leaves a field out
    // keeps the object's value exactly (no euler round trip on the rotation).
    static void Visit(FieldVisitor& v, GameObject& object);
};

}  // namespace qm
