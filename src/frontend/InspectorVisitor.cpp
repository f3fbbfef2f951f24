/*
 * Maps each kind of visited field to a Dear ImGui widget. Numbers, flags, vectors, colours and
 * enums are edited in place through the reference passed in, while strings, references and
 * templates are printed as read-only text. Lists and records become tree nodes, and ImGui needs
 * EndList or EndRecord to follow only a Begin call that returned true. Captions go through Label,
 * which shares one buffer.
 */
#include "frontend/InspectorVisitor.h"

#include <imgui.h>

#include <cstdio>

#include "engine/scene/GameObject.h"

namespace qm {

// The returned pointer is label_ itself, so it holds only until the next Label call. Longer names
// are cut to 95 characters, and an unnamed field in element 3 reads "[3]".
const char* InspectorVisitor::Label(const char* name) {
    // List elements have no names of their own.
    if (inElement_ && (!name || !*name)) std::snprintf(label_, sizeof label_, "[%zu]", element_);
    else std::snprintf(label_, sizeof label_, "%s", name);
    return label_;
}

void InspectorVisitor::Field(const char* name, bool& v) { ImGui::Checkbox(Label(name), &v); }
void InspectorVisitor::Field(const char* name, int& v) { ImGui::DragInt(Label(name), &v); }
void InspectorVisitor::Field(const char* name, float& v) { ImGui::DragFloat(Label(name), &v, 0.01f); }
void InspectorVisitor::Field(const char* name, std::string& v) { ImGui::Text("%s: \"%s\"", Label(name), v.c_str()); }
// The widget reads and writes three consecutive floats from x, so the members of Vec3 must stay
// adjacent and in order.
void InspectorVisitor::Field(const char* name, Vec3& v) { ImGui::DragFloat3(Label(name), &v.x, 0.01f); }
void InspectorVisitor::Field(const char* name, Color& v) { ImGui::ColorEdit4(Label(name), &v.r); }

void InspectorVisitor::EnumField(const char* name, int& v, std::initializer_list<const char*> names) {
    const int count = static_cast<int>(names.size());
    // An out-of-range value shows as "?" and stays untouched until the user picks an entry.
    const char* current = v >= 0 && v < count ? names.begin()[v] : "?";
    if (ImGui::BeginCombo(Label(name), current)) {
        for (int i = 0; i < count; ++i)
            if (ImGui::Selectable(names.begin()[i], i == v)) v = i;
        ImGui::EndCombo();
    }
}

void InspectorVisitor::ObjectRef(const char* name, Handle<GameObject>& v) {
    ImGui::Text("%s -> %s", Label(name), v ? v->name.c_str() : "(none)");
}

void InspectorVisitor::ComponentRef(const char* name, ComponentSlot& v) {
    Component* c = v.Get();
    ImGui::Text("%s -> %s", Label(name), c ? c->gameObject().name.c_str() : "(none)");
}

void InspectorVisitor::Template(const char* name, TemplateRef& v) {
    ImGui::Text("%s: template %s", Label(name), v.name.empty() ? "(none)" : v.name.c_str());
}

bool InspectorVisitor::BeginList(const char* name, size_t& size) {
    char title[128];
    std::snprintf(title, sizeof title, "%s (%zu)", Label(name), size);
    // The node's identity comes from the name, not the title, so an open list stays open when its
    // count goes from 2 to 3.
    return ImGui::TreeNode(name, "%s", title);
}

void InspectorVisitor::BeginElement(size_t index) {
    element_ = index;
    inElement_ = true;
    // Fields of different elements often share a label; the pushed index keeps their widget IDs
    // apart and must be popped in EndElement.
    ImGui::PushID(static_cast<int>(index));
}

void InspectorVisitor::EndElement() {
    ImGui::PopID();
    inElement_ = false;
}

void InspectorVisitor::EndList() { ImGui::TreePop(); }
bool InspectorVisitor::BeginRecord(const char* name) { return ImGui::TreeNode(Label(name)); }
void InspectorVisitor::EndRecord() { ImGui::TreePop(); }

}  // namespace qm
