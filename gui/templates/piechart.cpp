// The piecharts' colours and names per key type, the tooltip line and the slice under a point.
#include "gui/templates/piechart.hpp"

#include <numbers>

#include "mapview/map_modes/mode_colors.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Colours are packed with red in the low byte, then green, then blue, the order in which
// update_chart unpacks them into texels. Most key types read a colour column directly, so the id
// passed must be a valid row.
uint32_t piechart_color(sys::state const& state, dcon::ideology_id k) {
	return state.container.ideology.color[k];
}
// Issue options take no colour from the state: it is derived from the id, so an option keeps its
// colour from one chart to the next.
uint32_t piechart_color(sys::state const&, dcon::issue_option_id k) {
	return id_color(uint32_t(k.value));
}
uint32_t piechart_color(sys::state const& state, dcon::pop_type_id k) {
	return state.container.pop_type.color[k];
}
uint32_t piechart_color(sys::state const& state, dcon::culture_id k) {
	return state.container.culture.color[k];
}
uint32_t piechart_color(sys::state const& state, dcon::religion_id k) {
	return state.container.religion.color[k];
}
uint32_t piechart_color(sys::state const& state, dcon::nation_id k) {
	return state.container.nation.color[k];
}
// A party borrows its ideology's colour, so two parties of one ideology look alike. A party
// without an ideology gives 0, black, the same as the texels after the last slice.
uint32_t piechart_color(sys::state const& state, dcon::political_party_id k) {
	auto const ideology = state.container.political_party.ideology[k];
	return ideology ? state.container.ideology.color[ideology] : 0u;
}

dcon::text_key piechart_name(sys::state const& state, dcon::ideology_id k) {
	return state.container.ideology.name[k];
}
dcon::text_key piechart_name(sys::state const& state, dcon::issue_option_id k) {
	return state.container.issue_option.name[k];
}
dcon::text_key piechart_name(sys::state const& state, dcon::pop_type_id k) {
	return state.container.pop_type.name[k];
}
dcon::text_key piechart_name(sys::state const& state, dcon::culture_id k) {
	return state.container.culture.name[k];
}
dcon::text_key piechart_name(sys::state const& state, dcon::religion_id k) {
	return state.container.religion.name[k];
}
dcon::text_key piechart_name(sys::state const& state, dcon::nation_id k) {
	return text::get_name(state, k);
}
dcon::text_key piechart_name(sys::state const& state, dcon::political_party_id k) {
	return state.container.political_party.name[k];
}

// The share is the fraction piechart_shares leaves in an entry's value, 0 to 1, not a number
// already multiplied by 100.
void piechart_tooltip_line(sys::state& state, text::layout_base& contents, dcon::text_key name, float share) {
	auto box = text::open_layout_box(contents, 0);
	text::add_key_text_to_box(state, contents, box, name, text::substitution_map{});
	text::add_unparsed_text_to_box(state, contents, box, ":", text::text_colour::white, {});
	text::add_space_to_box(state, contents, box);
	text::add_unparsed_text_to_box(state, contents, box, text::format_percentage(share, 1),
			text::text_colour::white, {});
	contents.close_box(box);
}

int32_t piechart_slice_at(float dx, float dy) noexcept {
	// The centre has no direction, and dividing by its zero length would give no number.
	if(dx == 0.0f && dy == 0.0f)
		return 0;
	float const length = std::sqrt(dx * dx + dy * dy);
	// Negating dx puts angle 0 at the left: straight up gives pi/2, slice 50, and right gives pi,
	// slice 100. The clamp keeps a rounding error from pushing the ratio outside the range of
	// acos.
	float a = std::acos(std::clamp(-dx / length, -1.0f, 1.0f));
	// acos covers only half a turn, so points below the centre are mirrored to 2 pi minus the
	// angle: straight down becomes 3 pi/2, slice 150.
	if(dy > 0.0f)
		a = (std::numbers::pi_v<float> - a) + std::numbers::pi_v<float>;
	float const index = a / (2.0f * std::numbers::pi_v<float>) * float(piechart_resolution);
	// Written as a negation so that an index that is no number also ends here instead of reaching
	// the integer cast.
	if(!(index > 0.0f))
		return 0;
	// Rounding can bring the index up to 200, for which entry_at finds no entry.
	return index >= float(piechart_resolution) ? piechart_resolution : int32_t(index);
}

} // namespace ui
