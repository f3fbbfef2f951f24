#pragma once
// Content's say over tick order: content/ExecutionOrder.json maps component type names to
// execution orders, overriding the orders their classes registered:
//   {"ActorManager": -100, "DamageText": 50}
// Read before the first template or scene of a content folder is built (again when the content
// folder changes). A bad file fails as a whole with one error naming it and changes no order.
#include <string>
#include <string_view>

namespace qm {

class ExecutionOrderFile {
public:
    // Reads the file of the current content folders unless it was read for them already.
    static void Apply();
    // Sets the orders that `text` gives (a JSON object of type names to whole numbers) over the
    // class orders. False, with one error naming `source`, when the text is bad.
    static bool Read(std::string_view text, const std::string& source);
};

}  // namespace qm
