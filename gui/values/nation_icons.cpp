// The flags of particular nations, the nation's status icons and the civilisation progress bar.
#include "gui/values/nation_icons.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/typed_payload.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {


// An id must be set and lie inside the table before it indexes a column. The null test runs first,
// so index() is read only from a set id.
bool valid(sys::state const& state, dcon::nation_id n) {
	return n && uint32_t(n.index()) < state.container.nation_size();
}

// A 1-based sprite index as a frame.
int32_t frame_of_index(uint8_t index) noexcept {
	// Index 5 gives frame 4. Index 0 would give -1 and is raised to 0, so it shares the first
	// frame with index 1.
	return std::max(int32_t(index) - 1, 0);
}

} // namespace

// ---- flags ----

dcon::national_identity_id sphere_leader_flag::get_current_nation(sys::state& state) {
	// The sphere leader is read afresh at each call. The render, tooltip and mouse overrides below
	// all test this result, so the flag disappears and stops reacting together as soon as no
	// identity is found.
	auto const n = query_up<dcon::nation_id>(state, parent);
	return valid(state, n) ? identity_of(state, state.container.nation.in_sphere_of[n]) : dcon::national_identity_id{};
}
void sphere_leader_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}
void sphere_leader_flag::render(sys::state& state, int32_t x, int32_t y) {
	// Asks for the leader again instead of relying on the last update, so a flag set earlier is
	// not drawn once the nation has left its sphere.
	if(get_current_nation(state))
		flag_button::render(state, x, y);
}
tooltip_behavior sphere_leader_flag::tooltip_kind(sys::state& state) {
	return get_current_nation(state) ? flag_button::tooltip_kind(state) : tooltip_behavior::no_tooltip;
}
message_result sphere_leader_flag::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return get_current_nation(state) ? flag_button::test_mouse(state, x, y, probe) : message_result::unseen;
}

dcon::national_identity_id player_flag_button::get_current_nation(sys::state& state) {
	return identity_of(state, state.local_player_nation);
}
void player_flag_button::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

dcon::national_identity_id great_power_flag_button::get_current_nation(sys::state& state) {
	// The position is resolved at each call, so the flag follows the ranking: when another nation
	// takes place gp_index, the next update shows that one.
	return identity_of(state, nations::get_nth_great_power(state, gp_index));
}
void great_power_flag_button::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

// ---- frame icons ----

void nation_frame_icon::on_update(sys::state& state) {
	// Subclasses override only frame_of; this update finds the nation and stores their answer. The
	// nation may be null or out of range, so each rule has to check it before reading the
	// container.
	frame = frame_of(state, query_up<dcon::nation_id>(state, parent));
}
int32_t nation_frame_icon::frame_of(sys::state&, dcon::nation_id) {
	return 0;
}
void nation_frame_button::on_update(sys::state& state) {
	frame = frame_of(state, query_up<dcon::nation_id>(state, parent));
}
int32_t nation_frame_button::frame_of(sys::state&, dcon::nation_id) {
	return 0;
}

int32_t nation_status_icon::frame_of(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return 0;
	// Frames 0 to 3 are used: status 2 gives frame 2, while statuses 4 and 5 share frame 3 with
	// status 3.
	return std::min(int32_t(nations::get_status(state, n)), 3);
}
int32_t social_reform_icon::frame_of(sys::state& state, dcon::nation_id n) {
	// Frame 0 means a reform is available; an invalid nation gets 1, like one without any. The
	// validity test must stay first, as it keeps the query from running on a bad id.
	return valid(state, n) && nations::has_social_reform_available(state, n) ? 0 : 1;
}
int32_t political_reform_icon::frame_of(sys::state& state, dcon::nation_id n) {
	return valid(state, n) && nations::has_political_reform_available(state, n) ? 0 : 1;
}
int32_t military_reform_icon::frame_of(sys::state& state, dcon::nation_id n) {
	// The multiplier decides here instead of a search for an available reform: zero or less gives
	// frame 1, a positive value gives frame 0.
	return !valid(state, n) || politics::get_military_reform_multiplier(state, n) <= 0.0f ? 1 : 0;
}
int32_t economic_reform_icon::frame_of(sys::state& state, dcon::nation_id n) {
	return !valid(state, n) || politics::get_economic_reform_multiplier(state, n) <= 0.0f ? 1 : 0;
}

void nation_mobilized_icon::on_update(sys::state& state) {
	auto const p = query_up<dcon::province_id>(state, parent);
	auto const& c = state.container;
	dcon::nation_id n;
	// A valid province settles the matter, even an unowned one, which gives frame 0. The window's
	// nation is asked only when the ancestors answer no usable province.
	if(p && uint32_t(p.index()) < c.province_size()) {
		n = c.province_ownership.nation[p];
		frame = valid(state, n) && c.nation.is_mobilized.get(n) ? 1 : 0;
		return;
	}
	n = query_up<dcon::nation_id>(state, parent);
	// With neither a province nor a nation the frame keeps its previous value.
	if(valid(state, n))
		frame = c.nation.is_mobilized.get(n) ? 1 : 0;
}

void pop_type_icon::on_update(sys::state& state) {
	auto const t = query_up<dcon::pop_type_id>(state, parent);
	// An invalid type leaves the frame as it was, while the tooltip below stays empty for it.
	if(t && uint32_t(t.index()) < state.container.pop_type_size())
		frame = frame_of_index(state.container.pop_type.sprite[t]);
}
tooltip_behavior pop_type_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_type_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const t = query_up<dcon::pop_type_id>(state, parent);
	if(t && uint32_t(t.index()) < state.container.pop_type_size())
		text::add_line(state, contents, state.container.pop_type.name[t]);
}

void religion_icon::on_update(sys::state& state) {
	auto const r = query_up<dcon::religion_id>(state, parent);
	if(r && uint32_t(r.index()) < state.container.religion_size())
		frame = frame_of_index(state.container.religion.icon[r]);
}

void civilization_progress_bar::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	// The modifier's value goes to the bar as it is, without scaling or limits; no nation gives an
	// empty bar.
	progress = valid(state, n)
								 ? nations::national_modifier(state, n, sys::national_mod_offsets::civilization_progress_modifier)
								 : 0.0f;
}

} // namespace ui
