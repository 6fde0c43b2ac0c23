#include "descriptions/descriptions.hpp"

namespace ui {

void issue_rules_description(sys::state&, text::layout_base&, uint32_t) {
}

} // namespace ui
