/*
 * Turns one JSON object into typed values, checking the type and range of a value before it is
 * stored. Begin opens a frame for the object; lists, list elements and records push further
 * frames, and Value looks a name up in the top one and notes the key as used. Frames also carry
 * the field path, so an error can name something like Actor.points[2].x. When a record or the
 * outermost object closes, a key that was not used is an error. A failed check throws and may
 * leave frames open; the next Begin clears them.
 */
#include "engine/content/internal/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace qm {
using nlohmann::json;

namespace {

// A number a float holds (1e300 would read as infinity).
bool FloatNumber(const json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The size is checked first and the limits are inclusive: 3, 3 takes exactly three numbers, 3, 4
// also takes a fourth.
bool NumberArray(const json& v, size_t minSize, size_t maxSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    return std::all_of(v.begin(), v.end(), FloatNumber);
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    // i counts hex digits after the '#', two per channel. "#ff8000" runs i = 0, 2, 4 and gives
    // 255/255, 128/255 and 0/255; alpha keeps its 1 from the initial values.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned value = 0;
        const char* first = s.data() + 1 + i;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops quietly at the first character that is not a hex digit, so "f" followed
        // by "g" parses as 15. Comparing end with first + 2 catches that.
        if (ec != std::errc() || end != first + 2) return false;
        channels[i / 2] = static_cast<float>(value) / 255.f;
    }
    // Written only after every channel has parsed, so a bad string leaves the caller's colour
    // untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string NameList(std::initializer_list<const char*> names) {
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

}  // namespace

JsonReader::JsonReader(ObjectResolver objects, TemplateResolver templates)
    : objects_(std::move(objects)), templates_(std::move(templates)) {}

// Frames point into `object` without copying it, so it must stay alive and unchanged until End.
void JsonReader::Begin(const json& object, std::string where, std::string prefix) {
    where_ = std::move(where);
    frames_.clear();
    taken_.clear();
    frames_.push_back({&object, std::move(prefix), {}});
    if (!object.is_object()) Fail("", std::string("expected an object, got ") + object.type_name());
}

// Works on the outermost object, between Begin and End. The key is recorded even when absent, so a
// visited field of the same name finds nothing either way. Call it before the visit, since Value
// checks the list at the moment a field is read.
const json* JsonReader::Take(const char* key) {
    auto it = frames_.front().value->find(key);
    taken_.emplace_back(key);
    return it == frames_.front().value->end() ? nullptr : &*it;
}

void JsonReader::End() {
    for (const std::string& key : taken_) frames_.front().used.push_back(key);
    CheckUnknownKeys(frames_.front());
    frames_.clear();
}

void JsonReader::Fail(std::string_view field, std::string message) const {
    throw ContentError{where_, std::string(field), std::move(message)};
}

void JsonReader::Reject(const char* name, const std::string& message) { Fail(PathOf(name), message); }

// An empty name stands for the frame's own value, so its path is the frame's path with nothing
// appended.
std::string JsonReader::PathOf(const char* name) const {
    const std::string& base = frames_.back().path;
    if (!*name) return base;
    return base.empty() ? std::string(name) : base + "." + name;
}

const json* JsonReader::Value(const char* name) {
    Frame& f = frames_.back();
    if (!*name) return f.value;
    // A component's "type" names the component, not a field of it.
    if (frames_.size() == 1 && std::find(taken_.begin(), taken_.end(), name) != taken_.end()) return nullptr;
    auto it = f.value->find(name);
    if (it == f.value->end()) return nullptr;
    f.used.emplace_back(name);
    return &*it;
}

// Throws at the first unclaimed key, so one error is reported even if several keys are unknown.
void JsonReader::CheckUnknownKeys(const Frame& frame) const {
    for (auto it = frame.value->begin(); it != frame.value->end(); ++it) {
        if (std::find(frame.used.begin(), frame.used.end(), it.key()) == frame.used.end()) {
            const std::string field = frame.path.empty() ? it.key() : frame.path + "." + it.key();
            Fail(field, "unknown field '" + it.key() + "'");
        }
    }
}

void JsonReader::ExpectType(const char* name, const json& value, bool ok, const char* expected) const {
    if (!ok) Fail(PathOf(name), std::string("expected ") + expected + ", got " + value.type_name() + " " + value.dump());
}

void JsonReader::Field(const char* name, bool& v) {
    const json* j = Value(name);
    if (!j) return;
    ExpectType(name, *j, j->is_boolean(), "true or false");
    v = j->get<bool>();
}

void JsonReader::Field(const char* name, int& v) {
    const json* j = Value(name);
    if (!j) return;
    // A fraction such as 3.0 is stored as a float and fails here. The library keeps unsigned and
    // signed integers apart, so each is compared in its own 64-bit type before narrowing:
    // 3000000000 is refused instead of wrapping to a negative int.
    bool ok = j->is_number_integer();
    if (ok && j->is_number_unsigned()) ok = j->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (ok && !j->is_number_unsigned()) {
        const int64_t i = j->get<int64_t>();
        ok = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    ExpectType(name, *j, ok, "a whole number");
    v = j->get<int>();
}

void JsonReader::Field(const char* name, float& v) {
    const json* j = Value(name);
    if (!j) return;
    ExpectType(name, *j, FloatNumber(*j), "a number");
    v = j->get<float>();
}

void JsonReader::Field(const char* name, std::string& v) {
    const json* j = Value(name);
    if (!j) return;
    ExpectType(name, *j, j->is_string(), "a string");
    v = j->get<std::string>();
}

void JsonReader::Field(const char* name, Vec3& v) {
    const json* j = Value(name);
    if (!j) return;
    ExpectType(name, *j, NumberArray(*j, 3, 3), "[x, y, z]");
    v = Vec3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
}

void JsonReader::Field(const char* name, Color& v) {
    const json* j = Value(name);
    if (!j) return;
    if (j->is_string()) {
        if (!ParseHexColor(j->get<std::string>(), v)) ExpectType(name, *j, false, "\"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    ExpectType(name, *j, NumberArray(*j, 3, 4), "[r, g, b] or [r, g, b, a]");
    // Channels in a list are taken as they are, with no clamp to 0..1; a missing fourth one means
    // alpha 1.
    v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), j->size() == 4 ? (*j)[3].get<float>() : 1.f};
}

// Accepts a name or its index: with three names, the second name and the number 1 both give 1,
// while 3 fails as out of range 0..2. An empty name list turns the range check off, so any int
// passes.
void JsonReader::EnumField(const char* name, int& v, std::initializer_list<const char*> names) {
    const json* j = Value(name);
    if (!j) return;
    const int count = static_cast<int>(names.size());
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        auto it = std::find_if(names.begin(), names.end(), [&](const char* n) { return s == n; });
        if (it == names.end()) Fail(PathOf(name), "unknown value '" + s + "' (one of: " + NameList(names) + ")");
        v = static_cast<int>(it - names.begin());
        return;
    }
    int number = 0;
    // Looks the same value up again to reuse the int checks; the key is then noted as used twice,
    // which does no harm.
    Field(name, number);
    if (count > 0 && (number < 0 || number >= count))
        Fail(PathOf(name), "value " + std::to_string(number) + " out of range 0.." + std::to_string(count - 1));
    v = number;
}

GameObject* JsonReader::ResolveObject(const char* name, const json& path) const {
    ExpectType(name, path, path.is_string(), "an object path or null");
    const std::string p = path.get<std::string>();
    GameObject* o = objects_(p);
    if (!o) Fail(PathOf(name), "no object at path '" + p + "'");
    return o;
}

void JsonReader::ObjectRef(const char* name, Handle<GameObject>& v) {
    const json* j = Value(name);
    if (!j) return;
    // Null clears the handle, whereas an absent key returned above and kept the default.
    v.Reset(j->is_null() ? nullptr : ResolveObject(name, *j));
}

void JsonReader::ComponentRef(const char* name, ComponentSlot& v) {
    const json* j = Value(name);
    if (!j) return;
    if (j->is_null()) {
        v.Set(nullptr);
        return;
    }
    ExpectType(name, *j, j->is_object() && j->contains("path"), "{\"path\": ..., \"type\": ...} or null");
    // The reference object gets no frame of its own, so CheckUnknownKeys does not see its keys and
    // they are checked here.
    for (auto it = j->begin(); it != j->end(); ++it)
        if (it.key() != "path" && it.key() != "type") Fail(PathOf(name), "unknown field '" + it.key() + "' in a reference");
    GameObject* o = ResolveObject(name, (*j)["path"]);
    const std::string path = (*j)["path"].get<std::string>();
    if (const auto t = j->find("type"); t != j->end()) {
        ExpectType(name, *t, t->is_string(), "a component type name");
        const std::string typeName = t->get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) Fail(PathOf(name), "unknown component type '" + typeName + "'");
        // With a type given, the first component of exactly that registered type decides: if the
        // slot refuses it, reading fails and later components are not tried.
        for (const auto& c : o->components()) {
            if (ComponentRegistry::Of(*c) != type) continue;
            if (!v.Set(c.get())) Fail(PathOf(name), "a " + typeName + " does not fit this field");
            return;
        }
        Fail(PathOf(name), "no " + typeName + " on '" + path + "'");
    }
    // Without a type, the slot chooses: the first component that Set accepts is taken, so the
    // order of components on the object matters.
    for (const auto& c : o->components())
        if (v.Set(c.get())) return;
    Fail(PathOf(name), "no component of the field's type on '" + path + "'");
}

void JsonReader::Template(const char* name, TemplateRef& v) {
    const json* j = Value(name);
    if (!j) return;
    if (j->is_null()) {
        v.name.clear();
        return;
    }
    ExpectType(name, *j, j->is_string(), "a template name or null");
    std::string t = j->get<std::string>();
    // An empty string skips the resolver and ends up like null, as no template.
    if (!t.empty()) {
        if (std::string problem = templates_(t); !problem.empty()) Fail(PathOf(name), std::move(problem));
    }
    v.name = std::move(t);
}

// Hands the element count to the caller, who then brackets each element with BeginElement and
// EndElement. An absent key returns false with no frame pushed, so EndList must not follow.
bool JsonReader::BeginList(const char* name, size_t& size) {
    const json* j = Value(name);
    if (!j) return false;
    ExpectType(name, *j, j->is_array(), "a list");
    size = j->size();
    frames_.push_back({j, PathOf(name), {}});
    return true;
}

// `index` must be below the size from BeginList, as it is not checked here. The new frame is built
// completely from `list` before push_back may move the frames and leave that reference dangling.
void JsonReader::BeginElement(size_t index) {
    const Frame& list = frames_.back();
    frames_.push_back({&(*list.value)[index], list.path + "[" + std::to_string(index) + "]", {}});
}

void JsonReader::EndElement() { frames_.pop_back(); }
void JsonReader::EndList() { frames_.pop_back(); }

// With an empty name inside a list element, this pushes a second frame for the same value; that
// frame collects the used keys that EndRecord checks. As with BeginList, false means no frame and
// no matching end call.
bool JsonReader::BeginRecord(const char* name) {
    const json* j = Value(name);
    if (!j) return false;
    ExpectType(name, *j, j->is_object(), "an object");
    frames_.push_back({j, PathOf(name), {}});
    return true;
}

void JsonReader::EndRecord() {
    CheckUnknownKeys(frames_.back());
    frames_.pop_back();
}

}  // namespace qm
