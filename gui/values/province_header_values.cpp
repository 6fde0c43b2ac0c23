// The province header's terrain picture with its tooltip and the siege's progress.
#include "gui/values/province_header_values.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Shows the terrain and the siege of whichever province the ancestors answer, found by querying up
// from the parent. The terrain picture swaps its sprite on update and builds its tooltip from the
// terrain, climate and continent modifiers. The siege bar reads the progress on update for its
// fill and again at render to decide whether to draw at all. Without a province the progress
// counts as 0 and the picture stays as it was.
float siege_of(sys::state& s, element* parent) {
	auto const p = query_up<dcon::province_id>(s, parent);
	return p ? s.container.province.siege_progress[p] : 0.0f;
}

} // namespace

void province_terrain_image::on_update(sys::state& s) {
	auto const p = query_up<dcon::province_id>(s, parent);
	// The sprite belongs to the image part of the element data, so an element of another kind is
	// left alone.
	if(!p || get_kind(base_data) != element_kind::image)
		return;
	auto const& pictures = s.province_definitions.terrain_gfx;
	if(auto const found = pictures.find(s.container.province.terrain[p]); found != pictures.end())
		base_data.data.image.sprite = found->second.value;
}

message_result province_terrain_image::on_lbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::consumed;
}

tooltip_behavior province_terrain_image::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void province_terrain_image::fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = query_up<dcon::province_id>(s, parent);
	if(!p)
		return;
	auto const& c = s.container;
	for(auto const m : { c.province.terrain[p], c.province.climate[p], c.province.continent[p] }) {
		if(m && c.modifier.name[m]) {
			auto box = text::open_layout_box(contents, 0);
			text::add_unparsed_text_to_box(s, contents, box, text::key_to_plain_string(s, c.modifier.name[m]),
				text::text_colour::yellow, {});
			contents.close_box(box);
		}
		// A modifier without a name still gets its description; only the yellow heading is left
		// out.
		if(m)
			modifier_description(s, contents, m, 0);
	}
}

void province_occupation_progress_bar::on_update(sys::state& s) {
	progress = siege_of(s, parent);
}

void province_occupation_progress_bar::dispatch_render(sys::state& s, int32_t x, int32_t y) {
	// Read again here instead of from progress, so the bar vanishes as soon as the siege falls to
	// 0, even before the next update.
	if(siege_of(s, parent) > 0.0f)
		render(s, x, y);
}

message_result province_occupation_progress_bar::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::unseen;
}

} // namespace ui
