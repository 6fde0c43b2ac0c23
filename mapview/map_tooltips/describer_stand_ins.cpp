#include "mapview/map_tooltips/describer_stand_ins.hpp"

// Not written yet: the modifier texts come with the windows that explain modifiers. Until then
// these add no lines, so the tooltips show their own lines only.
namespace ui {

void modifier_description(sys::state&, text::layout_base&, dcon::modifier_id, int) {
}
void active_modifiers_description(sys::state&, text::layout_base&, dcon::nation_id, int, uint8_t, bool) {
}
void province_modifier_breakdown(sys::state&, text::layout_base&, dcon::province_id, int, bool&, uint8_t) {
}

} // namespace ui
