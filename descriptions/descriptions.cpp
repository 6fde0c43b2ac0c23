#include "descriptions/descriptions.hpp"

namespace ui {

void trigger_description(sys::state&, text::layout_base&, text::layout_box&, dcon::trigger_key, int32_t, int32_t,
		int32_t) {
}
void issue_rules_description(sys::state&, text::layout_base&, uint32_t) {
}

} // namespace ui
