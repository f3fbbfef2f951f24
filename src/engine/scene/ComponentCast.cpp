#include "engine/scene/ComponentCast.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace qm {
namespace {
// Keyed by the type_info object's address, not its name: no string work. A type whose type_info
// exists twice (once per library) simply gets two numbers, each answering the same.
std::unordered_map<const std::type_info*, uint32_t>& Numbers() {
    static std::unordered_map<const std::type_info*, uint32_t> numbers;
    return numbers;
}
}  // namespace

uint32_t ComponentCast::Assign(const Component& c) {
    auto& numbers = Numbers();
    const auto [it, added] = numbers.try_emplace(&typeid(c), static_cast<uint32_t>(numbers.size()));
    c.typeIndex_ = it->second;
    return it->second;
}

size_t ComponentCast::TableSize(uint32_t type) {
    return std::max<size_t>(static_cast<size_t>(type) + 1, ComponentRegistry::Count());
}

uint32_t ComponentCast::TypeCount() { return static_cast<uint32_t>(Numbers().size()); }

}  // namespace qm
