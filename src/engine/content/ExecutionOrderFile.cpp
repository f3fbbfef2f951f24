/*
 * Applies a JSON table of tick orders to the component registry. Apply does so once for each
 * change of content folder, going back to the class orders first; Read checks the whole table
 * before it sets anything.
 */
#include "engine/content/ExecutionOrderFile.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace qm {
using nlohmann::json;

namespace {
// The content folder whose file was applied last (empty: none yet).
std::optional<std::string> g_appliedFor;
}  // namespace

void ExecutionOrderFile::Apply() {
    const std::string folder = Files::ContentFolder().string();
    if (g_appliedFor == folder) return;
    // Remembered before the file is read, so a missing or bad file is not tried again, or its
    // error logged again, for every template built.
    g_appliedFor = folder;
    // Done even if the new folder has no file, so orders from the previous folder do not linger.
    ComponentRegistry::ResetExecutionOrders();
    std::optional<std::filesystem::path> file = Files::FindContent("ExecutionOrder.json");
    if (!file) return;
    std::optional<std::string> text = Files::ReadText(*file);
    if (!text) {
        Log::Error("Cannot load " + file->string() + ": the file cannot be read");
        return;
    }
    Read(*text, file->string());
}

bool ExecutionOrderFile::Read(std::string_view text, const std::string& source) {
    auto fail = [&](const std::string& problem) {
        Log::Error("Cannot load " + source + ": " + problem);
        return false;
    };
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception&) {
        return fail("invalid JSON");
    }
    if (!doc.is_object()) return fail(std::string("expected an object of type names to orders, got ") + doc.type_name());
    // Collected first and set after the loop, so a bad last entry cannot leave the earlier ones
    // applied.
    std::vector<std::pair<std::string, int>> orders;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const json& v = it.value();
        if (!ComponentRegistry::Find(it.key()))
            return fail("field '" + it.key() + "': unknown component type '" + it.key() + "'");
        // A double holds every int exactly, so the range test is exact: 3000000000 is refused
        // rather than wrapped. 5.0 is refused too, as JSON stores it as a float.
        const bool whole = v.is_number_integer() && v.get<double>() >= std::numeric_limits<int>::min() &&
                           v.get<double>() <= std::numeric_limits<int>::max();
        if (!whole) return fail("field '" + it.key() + "': expected a whole number, got " + v.dump());
        orders.emplace_back(it.key(), v.get<int>());
    }
    for (const auto& [name, order] : orders) ComponentRegistry::SetExecutionOrder(name, order);
    return true;
}

}  // namespace qm
