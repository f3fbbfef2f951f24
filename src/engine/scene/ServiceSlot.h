#pragma once
// A component's index into a service's record table (physics, navigation). Copies of a component
// (template instances) start unlinked, so the implicit copy constructor stays correct.
namespace qm {

struct ServiceSlot {
    int index = -1;
    ServiceSlot() = default;
    ServiceSlot(const ServiceSlot&) {}
    ServiceSlot& operator=(const ServiceSlot&) { return *this; }
    bool linked() const { return index >= 0; }
};

}  // namespace qm
