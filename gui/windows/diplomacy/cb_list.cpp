// The diplomacy window's casus belli list: the fabrications the player knows of, their progress and
// finish date, and the player's cancel button.
#include "gui/windows/diplomacy/cb_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "commands/war.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/diplomacy/war_list.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The index is compared with the size of the type table because the callers below use the type to
// read that table; an id past its end would read out of bounds. An unset type fails the first
// half.
bool fabricates_valid_type(sys::state const& state, dcon::nation_id n) {
	auto const t = state.container.nation.constructing_cb_type[n];
	return t && uint32_t(t.index()) < state.container.cb_type_size();
}
// The row's nation while it still fabricates a valid type; none otherwise.
dcon::nation_id fabricator_of(sys::state& state, element* from) {
	// Each row widget goes through this, so a row whose fabrication has ended, or whose nation has
	// gone, gets an empty id and draws its empty state instead of reading stale indices.
	auto const n = query_up<dcon::nation_id>(state, from);
	return n && state.container.nation_is_valid(n) && fabricates_valid_type(state, n) ? n : dcon::nation_id{};
}

} // namespace

// The player is listed without looking at the discovered flag, whereas other nations need it set.
// The old content of out is dropped first, so the same vector can be passed in again on each
// update.
void list_cb_fabrications(sys::state const& state, std::vector<dcon::nation_id>& out) {
	out.clear();
	auto const& c = state.container;
	auto const player = state.local_player_nation;
	if(player && c.nation_is_valid(player) && fabricates_valid_type(state, player))
		out.push_back(player);
	// The test against the player keeps that nation from appearing twice when its own fabrication
	// has been discovered too.
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && n != player && c.nation.constructing_cb_is_discovered.get(n) && fabricates_valid_type(state, n))
			out.push_back(n);
}

std::optional<sys::date> cb_fabrication_finish(sys::state const& state, dcon::nation_id n) {
	auto const& c = state.container;
	if(!fabricates_valid_type(state, n))
		return std::nullopt;
	// Daily progress is the type's speed times the base speed times one plus the nation's
	// modifier: 1.0 * 0.5 * (1 + 0.5) = 0.75 points a day.
	float const rate = c.cb_type.construction_speed[c.nation.constructing_cb_type[n]] * state.defines.cb_generation_base_speed *
		(1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::cb_generation_speed_modifier));
	// A modifier of -1 or lower makes the rate zero or negative. The comparison is written negated
	// so that a NaN rate ends here as well.
	if(!(rate > 0.0f) || !std::isfinite(rate))
		return std::nullopt;
	// Progress runs to 100 and a part of a day counts as a whole one: at progress 41 and rate
	// 0.75, 59 / 0.75 = 78.67 becomes 79 days.
	double const days = std::ceil(double(100.0f - c.nation.constructing_cb_progress[n]) / double(rate));
	double const room = double(UINT32_MAX - state.current_date.value);
	if(std::isnan(days))
		return std::nullopt;
	// The bounds are applied before the cast, since converting a double that does not fit into
	// int64_t is undefined. Progress already at or past 100 gives today, and a wait longer than
	// the dates left gives the last date.
	int64_t const whole = days <= 0.0 ? 0 : days >= room ? int64_t(room) : int64_t(days);
	return sys::date(uint32_t(int64_t(state.current_date.value) + whole));
}

void cb_type_icon::on_update(sys::state& state) {
	auto const n = fabricator_of(state, parent);
	frame = n ? wargoal_frame(state, state.container.nation.constructing_cb_type[n]) : 0;
}
tooltip_behavior cb_type_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void cb_type_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = fabricator_of(state, parent);
	if(!n)
		return;
	auto const& c = state.container;
	auto box = text::open_layout_box(contents, 0);
	text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, c.cb_type.name[c.nation.constructing_cb_type[n]]),
			text::text_colour::yellow);
	text::add_string_to_box(state, contents, box, ": ", text::text_colour::yellow);
	text::add_substitution_to_box(state, contents, box, text::substitution{c.nation.constructing_cb_target[n]},
			text::text_colour::white);
	contents.close_box(box);
}

void cb_progress_bar::on_update(sys::state& state) {
	// Progress is stored from 0 to 100 while the bar takes 0 to 1. With no fabricator the bar
	// keeps its former value.
	if(auto const n = fabricator_of(state, parent))
		progress = std::clamp(state.container.nation.constructing_cb_progress[n] / 100.0f, 0.0f, 1.0f);
}
tooltip_behavior cb_progress_bar::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void cb_progress_bar::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = fabricator_of(state, parent);
	if(!n)
		return;
	// The crisis test comes first, so a nation taking part in one gets the paused line in place of
	// a date. When there is no finish date either, the tooltip goes straight on to the speed
	// modifiers.
	if(takes_part_in_crisis(state, n)) {
		text::add_key_name_line(state, contents, "fab_is_paused", 0);
	} else if(auto const finish = cb_fabrication_finish(state, n)) {
		text::add_line_with_variable(state, contents, "fab_finish_date", text::variable::date, *finish);
	}
	contents.column_y += text::layout_line_advance(state, contents.parameters);
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::cb_generation_speed_modifier), false);
}

void cb_progress_text::on_update(sys::state& state) {
	if(auto const n = fabricator_of(state, parent))
		set_text(state, text::format_float(state.container.nation.constructing_cb_progress[n], 0) + "%");
}

void cb_side_flags::on_update(sys::state& state) {
	populate(state);
}
void cb_side_flags::populate(sys::state& state) {
	// Clearing first means that a row without a fabricator, or without a target set, ends with no
	// flag rather than the one of its previous nation.
	contents.clear();
	if(auto const n = fabricator_of(state, parent)) {
		auto const& c = state.container;
		auto const shown = target ? c.nation.constructing_cb_target[n] : n;
		if(shown)
			contents.push_back(dcon::national_identity_id(c.identity_holder_of_nation(shown).value));
	}
	update_subelements(state);
}

void cancel_cb_fabrication_button::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	// The button compares the row's nation with the player directly, so it stays visible on the
	// player's row even when the cancel command is refused; it is then just disabled.
	bool const own = n && n == player;
	set_visible(state, own);
	disabled = !own || !command::can_cancel_cb_fabrication(state, player);
}
void cancel_cb_fabrication_button::button_action(sys::state& state) {
	// Rows are reused as the list changes: only ever the player's own fabrication.
	auto const player = state.local_player_nation;
	if(!player || query_up<dcon::nation_id>(state, parent) != player || !command::can_cancel_cb_fabrication(state, player))
		return;
	command::post::cancel_cb_fabrication(state, player);
}

namespace {

// The two flag boxes of a row share one class. The template argument fixes, at creation, whether
// the box shows the target, and both are moved up 7 pixels.
template<bool Target>
constexpr auto flags_child = &child_with<cb_fabrication_row, cb_side_flags, member_is<&cb_side_flags::target, Target>, moved_by<0, -7>>;

constexpr child_row<cb_fabrication_row> cb_row_children[] = {
	{"diplo_cb_entrybg", &child_of<cb_fabrication_row, image>},
	{"cb_type_icon", &child_of<cb_fabrication_row, cb_type_icon>},
	{"cb_progress", &child_of<cb_fabrication_row, cb_progress_bar>},
	{"cb_progress_text", &child_of<cb_fabrication_row, cb_progress_text>},
	{"attackers", flags_child<false>},
	{"defenders", flags_child<true>},
	{"cancel", &child_of<cb_fabrication_row, cancel_cb_fabrication_button>},
};
static_assert(child_names_unique(cb_row_children));

} // namespace

void cb_fabrication_row::on_create(sys::state& state) {
	// The row's place is changed before the base class runs its own creation step.
	base_data.position_y = int16_t(base_data.position_y - 20);
	listbox_row::on_create(state);
}
owned_element cb_fabrication_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<cb_fabrication_row>(cb_row_children, *this, state, name, id);
}

void cb_fabrication_listbox::on_create(sys::state& state) {
	// The extra 400 pixels of width go with the shift of 400 to the left in
	// cb_info_window::make_child, so the right edge stays put: x 500 and width 300 become x 100
	// and width 700, both ending at 800. Change the two together.
	base_data.size_x = int16_t(std::min(int32_t(base_data.size_x) + 400, int32_t(INT16_MAX)));
	listbox::on_create(state);
}
void cb_fabrication_listbox::on_update(sys::state& state) {
	// The items are rebuilt before update_rows, which hands them to the rows.
	list_cb_fabrications(state, items);
	update_rows(state);
}

owned_element cb_info_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// Other children of the definition are refused with a null result, so the list is all that
	// this method makes.
	if(name != "cb_listbox")
		return nullptr;
	auto made = make_element<cb_fabrication_listbox>(state, id);
	if(made) {
		made->base_data.position_x = int16_t(std::max(int32_t(made->base_data.position_x) - 400, int32_t(INT16_MIN)));
		// This is a plain pointer for later access; ownership leaves with the return value.
		list = made.get();
	}
	return made;
}

} // namespace ui
