#include "descriptions/descriptions.hpp"

namespace ui {

void trigger_description(sys::state&, text::layout_base&, text::layout_box&, dcon::trigger_key, int32_t, int32_t,
		int32_t) {
}
void modifier_description(sys::state&, text::layout_base&, dcon::modifier_id, int32_t) {
}
void active_modifiers_description(sys::state&, text::layout_base&, dcon::nation_id, int32_t, uint32_t, bool) {
}
void issue_rules_description(sys::state&, text::layout_base&, uint32_t) {
}
void province_modifier_breakdown(sys::state&, text::layout_base&, dcon::province_id, int32_t, bool&, uint32_t) {
}

} // namespace ui
