#pragma once
// The plain C++ name of a type ("SpecManager"), used where an object is named after its class.
#include <string>
#include <typeinfo>

namespace qm {

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    std::string full = DemangledName(typeid(T));
    // Keep the class name only: no namespaces, no template arguments' qualifications.
    const size_t lt = full.find('<');
    const size_t colon = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace qm
