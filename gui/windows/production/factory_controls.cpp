// The controls of a factory slot: the employment gauge, priority, upgrade (with its bulk forms),
// subsidy, delete, close and reopen, and a construction's progress bars and cancel button.
#include "gui/windows/production/factory_controls.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/economy.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/nations.hpp"
#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/production/production_window.hpp"
#include "queries/military_queries.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Runs the buttons, gauge and bars of a factory slot and writes their tooltips. Controls ask their
// parents for the factory, which factory_of checks, or read the slot from a factory_info parent.
// An update works out frame, progress and the disabled flag from the game state; a click then
// posts a command for the local player instead of changing that state directly. Tooltips read the
// data afresh, though some also rely on the disabled flag of the last update. Two free functions
// write the longer tooltips: a factory's daily figures and the goods bought for a construction.
constexpr uint32_t rule_expand_factory = 0x2;
constexpr uint32_t rule_destroy_factory = 0x8;
constexpr uint32_t rule_factory_priority = 0x10;
constexpr uint32_t rule_can_subsidise = 0x20;

// An id that does not name an existing factory becomes null here, so callers need a single null
// test before they index factory data.
dcon::factory_id factory_of(sys::state& state, element& self) {
	auto const f = query_up<dcon::factory_id>(state, self.parent);
	return state.container.factory_is_valid(f) ? f : dcon::factory_id{};
}
// Without a player nation no bit is set, so a test for a single rule fails and the controls that
// depend on it stay disabled.
uint32_t player_rules(sys::state const& state) noexcept {
	auto const p = state.local_player_nation;
	return p ? state.container.nation.combined_issue_rules[p] : 0u;
}
bool player_owns(sys::state const& state, dcon::factory_id f) noexcept {
	return f && state.container.province_ownership.nation[state.container.factory_get_province(f)] == state.local_player_nation;
}
// Packs two flags into a number from 0 to 3: neither gives 0, low alone 1, high alone 2 and both
// 3. The button's frame, the posted command and the tooltip's name table share this coding.
uint8_t priority_of(sys::state const& state, dcon::factory_id f) noexcept {
	auto const& c = state.container;
	return uint8_t((c.factory.priority_high.get(f) ? 2 : 0) + (c.factory.priority_low.get(f) ? 1 : 0));
}
// A null factory gives a null state, which may_upgrade turns into a plain refusal.
dcon::state_instance_id state_of_factory(sys::state const& state, dcon::factory_id f) noexcept {
	return f ? state.container.province.state_membership[state.container.factory_get_province(f)] : dcon::state_instance_id{};
}
// The third field is 1 for an upgrade, where the window for new factories passes 0 to the same
// check.
bool may_upgrade(sys::state const& state, dcon::state_instance_id s, dcon::factory_type_id t) {
	return s && t && command::can_begin_factory_building_construction(state, state.local_player_nation,
		command::factory_building_data{s, t, 1, 0});
}
// Expects a valid factory, since its type is read without a test. Factories that may not be
// upgraded are dropped silently, which lets the bulk forms call this for whatever they come
// across.
void post_upgrade(sys::state& state, dcon::factory_id f) {
	auto const s = state_of_factory(state, f);
	auto const t = state.container.factory.building_type[f];
	if(may_upgrade(state, s, t))
		command::post::begin_factory_building_construction(state, state.local_player_nation, s, t, true);
}
// Busy means nearly full primary employment together with a high production scale. Employment of
// 0.95 is enough, but a scale of exactly 0.8 is not.
bool busy(sys::state const& state, dcon::factory_id f) noexcept {
	auto const& c = state.container;
	return c.factory.primary_employment[f] >= 0.95f && c.factory.production_scale[f] > 0.8f;
}

// The controls' tooltips speak to the player about the player's own factories only.
bool shows_player(sys::state& state, element& self) {
	return query_up<dcon::nation_id>(state, self.parent) == state.local_player_nation;
}
void blank_then(sys::state& state, text::multi_column_layout& contents, std::string_view key) {
	text::add_line_break_to_layout(state, contents);
	text::add_key_name_line(state, contents, key);
}
// A blank line, then the unmet condition that keeps the button off.
void unmet_after_blank(sys::state& state, text::multi_column_layout& contents, std::string_view key) {
	text::add_line_break_to_layout(state, contents);
	text::add_condition_line(state, contents, key, false);
}
// Rounds up, so a fraction of a worker counts as a whole one: 749.2 gives 750. Infinities and NaN
// give 0, and the clamp keeps the value well inside 64 bits, because converting an outsized float
// to an integer is undefined.
int64_t workers_ceiling(float v) {
	return std::isfinite(v) ? int64_t(std::ceil(std::clamp(v, -1e15f, 1e15f))) : 0;
}

} // namespace

void factory_employment_icon::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	float const e = f ? state.container.factory.primary_employment[f] : 0.0f;
	// The conversion drops the fraction, so employment of 0.37 shows frame 3 and frame 10 needs
	// full employment. The clamp keeps the frame within the eleven steps.
	frame = std::clamp(int32_t(e * 10.0f), 0, 10);
}

void factory_priority_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	frame = f ? priority_of(state, f) : 0;
	// Three things must hold: there is a factory, the nation found through the parents is the
	// player's own, and its rules allow priorities to be set.
	disabled = !f || query_up<dcon::nation_id>(state, parent) != state.local_player_nation ||
		(player_rules(state) & rule_factory_priority) == 0;
}
void factory_priority_button::button_action(sys::state& state) {
	auto const f = factory_of(state, *this);
	// A click steps through 0, 1, 2, 3 and back to 0. The command carries priority and subsidy
	// together, so the present subsidy flag is sent along to keep it unchanged.
	if(f)
		command::post::change_factory_settings(state, state.local_player_nation, f, uint8_t((priority_of(state, f) + 1) % 4),
			state.container.factory.subsidized.get(f));
}

void factory_upgrade_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	auto const& c = state.container;
	auto const s = state_of_factory(state, f);
	auto const t = f ? c.factory.building_type[f] : dcon::factory_type_id{};
	// Set anew on each update, since the loop below can just clear it. A construction of the same
	// type already under way in the state hides the button, and it must come back once that work
	// has ended.
	drawn = true;
	for(auto k : c.state_building_construction_of_state(s)) {
		if(c.state_building_construction.type[k] == t)
			drawn = false;
	}
	disabled = !may_upgrade(state, s, t);
}
void factory_upgrade_button::render(sys::state& state, int32_t x, int32_t y) {
	if(drawn)
		button::render(state, x, y);
}
void factory_upgrade_button::button_action(sys::state& state) {
	if(auto const f = factory_of(state, *this))
		post_upgrade(state, f);
}
// A plain right click is deliberately left without effect; the bulk upgrades need shift or ctrl.
void factory_upgrade_button::button_right_action(sys::state&) { }
void factory_upgrade_button::upgrade_state(sys::state& state, bool only_busy) {
	auto const& c = state.container;
	auto const s = state_of_factory(state, factory_of(state, *this));
	if(!s)
		return;
	// The walk covers the provinces of the state's definition and the factories in each.
	// post_upgrade looks up the state of each factory for itself, so the state found above serves
	// just to pick the provinces.
	for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		for(auto fl : c.factory_location_of_province(dcon::province_id(m))) {
			auto const f = dcon::factory_id(fl);
			// With only_busy set, factories that are short of workers or run at a low scale are
			// passed over.
			if(!only_busy || busy(state, f))
				post_upgrade(state, f);
		}
	}
}
void factory_upgrade_button::upgrade_nation(sys::state& state, bool only_busy) {
	// The nation comes from the parents and need not be the player's, so this can also cover a
	// foreign nation's factories. may_upgrade still decides each case for the local player.
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!n)
		return;
	auto const& c = state.container;
	for(auto po : c.province_ownership_of_nation(n)) {
		for(auto fl : c.factory_location_of_province(dcon::province_id(po))) {
			auto const f = dcon::factory_id(fl);
			if(!only_busy || busy(state, f))
				post_upgrade(state, f);
		}
	}
}
// Left click with a modifier takes in every factory of the area, right click with the same
// modifier just the busy ones. Shift means the state and ctrl the nation.
void factory_upgrade_button::button_shift_action(sys::state& state) {
	upgrade_state(state, false);
}
void factory_upgrade_button::button_shift_right_action(sys::state& state) {
	upgrade_state(state, true);
}
void factory_upgrade_button::button_ctrl_action(sys::state& state) {
	upgrade_nation(state, false);
}
void factory_upgrade_button::button_ctrl_right_action(sys::state& state) {
	upgrade_nation(state, true);
}

void factory_subsidise_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	// Frame 1 marks a subsidised factory and frame 0 one without subsidy, or no factory at all.
	frame = f && state.container.factory.subsidized.get(f) ? 1 : 0;
	disabled = !f || query_up<dcon::nation_id>(state, parent) != state.local_player_nation ||
		(player_rules(state) & rule_can_subsidise) == 0;
}
void factory_subsidise_button::button_action(sys::state& state) {
	auto const f = factory_of(state, *this);
	if(!f || !player_owns(state, f))
		return;
	bool const subsidised = state.container.factory.subsidized.get(f);
	// This test concerns starting a subsidy; it does not stand in the way of ending one that
	// exists.
	if(!subsidised && (player_rules(state) & rule_can_subsidise) == 0)
		return;
	// The priority is read back and sent unchanged, because the command sets both values at once.
	command::post::change_factory_settings(state, state.local_player_nation, f, priority_of(state, f), !subsidised);
}

void factory_delete_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	// A null factory does not count as owned, so the button is also disabled when there is no
	// factory to delete.
	disabled = !player_owns(state, f) || (player_rules(state) & rule_destroy_factory) == 0;
}
void factory_delete_button::button_action(sys::state& state) {
	// The command names the province and the factory type rather than the factory id, so both are
	// looked up before it is posted.
	if(auto const f = factory_of(state, *this))
		command::post::delete_factory(state, state.local_player_nation, state.container.factory_get_province(f),
			state.container.factory.building_type[f]);
}

void factory_reopen_button::on_create(sys::state& state) {
	button::on_create(state);
	frame = 0;
}
void factory_reopen_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	// Reopening works by granting a subsidy, so the rule tested is the one for subsidies and not
	// one about closing or building.
	disabled = !player_owns(state, f) || (player_rules(state) & rule_can_subsidise) == 0;
}
void factory_reopen_button::button_action(sys::state& state) {
	// The last argument switches the subsidy on whatever it was before, and the priority is kept.
	// A second click therefore asks for the same settings again.
	if(auto const f = factory_of(state, *this))
		command::post::change_factory_settings(state, state.local_player_nation, f, priority_of(state, f), true);
}

void factory_close_button::on_create(sys::state& state) {
	factory_delete_button::on_create(state);
	// The frame is set after the base creation so that nothing done there can replace it. The
	// reopen button uses frame 0 in the same way.
	frame = 1;
}
void factory_close_button::on_update(sys::state& state) {
	// Permission and click action are those of the delete button; what this class adds is when it
	// can be seen.
	factory_delete_button::on_update(state);
	auto const f = factory_of(state, *this);
	// The button shows while the factory's production scale is at least 0.05. Below that, or
	// without a factory, it disappears.
	shown = f && state.container.factory.production_scale[f] >= 0.05f;
}
void factory_close_button::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		button::render(state, x, y);
}
// Not drawing the button is not enough: without this test the hidden button would still catch the
// mouse and could delete the factory.
message_result factory_close_button::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? button::test_mouse(state, x, y, probe) : message_result::unseen;
}

void slot_progress_bar::on_update(sys::state& state) {
	auto* info = dynamic_cast<factory_info*>(parent);
	// Cleared before the early return, so a bar without a factory_info parent shows nothing
	// instead of its last value.
	progress = 0.0f;
	if(!info)
		return;
	auto const slot = info->slot(state);
	// One class serves both bars. The construction flag decides which kind of slot it follows, and
	// for a slot of the other kind the bar stays at zero.
	bool const mine = construction ? slot.kind == production_slot_kind::construction : slot.kind == production_slot_kind::upgrade;
	progress = mine ? slot.progress : 0.0f;
}

void cancel_factory_construction_button::on_update(sys::state& state) {
	auto* info = dynamic_cast<factory_info*>(parent);
	// Without a factory_info parent a default slot is used, so the code below needs no separate
	// case for it.
	auto const slot = info ? info->slot(state) : production_slot{};
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	// The slot's kind is tested before its type is used, and the cancel check runs last, when the
	// state is known to be set.
	disabled = !s || slot.kind != production_slot_kind::construction ||
		!command::can_cancel_factory_building_construction(state, state.local_player_nation,
			command::factory_in_state_data{s, slot.type});
}
void cancel_factory_construction_button::button_action(sys::state& state) {
	auto* info = dynamic_cast<factory_info*>(parent);
	auto const slot = info ? info->slot(state) : production_slot{};
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	// The slot is read again at the click, since it may have changed since the last update. An
	// upgrade in progress is not cancelled from here.
	if(s && slot.kind == production_slot_kind::construction)
		command::post::cancel_factory_building_construction(state, state.local_player_nation, s, slot.type);
}

// ---- tooltips ----

tooltip_behavior factory_employment_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_employment_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = factory_of(state, *this);
	if(!f)
		return;
	auto const& c = state.container;
	// The workforce at full employment grows with the level. The craftsmen fraction splits it:
	// with 2000 places, a fraction of 0.75 and half the primary jobs filled, the first line reads
	// 750 / 1500 and the second has 500 places.
	float const w = float(c.factory.level[f]) * state.defines.bramo_factory_per_level_employment;
	float const share = state.economy_definitions.craftsmen_fraction;
	auto const& cd = state.culture_definitions;
	auto box = text::open_layout_box(contents, 0);
	auto line = [&](dcon::pop_type_id type, float employed, float of) {
		// If the scenario defines no such worker type, the name is left out but the numbers are
		// still written.
		if(type)
			text::add_key_text_to_box(state, contents, box, c.pop_type.name[type]);
		text::add_string_to_box(state, contents, box,
			": " + std::to_string(workers_ceiling(employed)) + " / " + std::to_string(workers_ceiling(of)), text::text_colour::white);
	};
	line(cd.primary_factory_worker, w * c.factory.primary_employment[f] * share, w * share);
	text::add_line_break_to_box(state, contents, box);
	line(cd.secondary_factory_worker, w * c.factory.secondary_employment[f] * (1.0f - share), (1.0f - share) * w);
	contents.close_box(box);
}

tooltip_behavior factory_priority_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_priority_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = factory_of(state, *this);
	if(!f || !shows_player(state, *this))
		return;
	// The disabled flag comes from on_update. Ownership was tested above, so what is left to
	// explain here is the missing rule.
	if(disabled) {
		text::add_condition_line(state, contents, "production_not_allowed_to_change_prio_tooltip", false);
		text::add_key_name_line(state, contents, "cant_prioritize_explanation");
	} else {
		constexpr std::string_view names[] = {"diplomacy_prio_none", "diplomacy_prio_low", "diplomacy_prio_middle", "diplomacy_prio_high"};
		text::add_key_name_line(state, contents, "production_allowed_to_change_prio_tooltip");
		// The table follows the coding of priority_of, so its order must not change. The mask
		// keeps the index within the four names.
		text::add_key_name_line(state, contents, names[priority_of(state, f) & 3]);
	}
	text::add_key_name_line(state, contents, "production_prio_factory_desc_tooltip");
}

tooltip_behavior factory_upgrade_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_upgrade_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = factory_of(state, *this);
	if(!f)
		return;
	auto const& c = state.container;
	auto const s = state_of_factory(state, f);
	auto const t = c.factory.building_type[f];
	// While the same type is being built in the state the button is not drawn, and the tooltip
	// stays empty to match.
	for(auto k : c.state_building_construction_of_state(s)) {
		if(c.state_building_construction.type[k] == t)
			return;
	}
	auto const p = state.local_player_nation;
	auto const n = query_up<dcon::nation_id>(state, parent);
	text::add_key_name_line(state, contents, "production_expand_factory_tooltip");
	text::add_line_break_to_layout(state, contents);
	text::add_condition_line(state, contents, "factory_upgrade_condition_1", p && c.nation.is_civilized.get(p));
	text::add_condition_line(state, contents, "factory_upgrade_condition_2", !c.province.is_colonial.get(c.state_instance.capital[s]));
	// Factory type ids count from one, with zero for null, so value <= key_count means the index
	// lies inside the nation's table. A type available from the start counts as unlocked without
	// that lookup.
	bool const unlocked = (n && t.value <= c.nation.active_building.key_count() && c.nation.active_building.get(n, t)) ||
		c.factory_type.is_available_from_start.get(t);
	text::add_condition_line(state, contents, "factory_upgrade_condition_3", unlocked);
	uint32_t const rules = n ? c.nation.combined_issue_rules[n] : 0u;
	// For the player's own factory one rule decides. For a foreign one the conditions are about
	// investment: the player must be a great power and the owner not, the owner civilised, and the
	// two not at war. The rules read are the owner's in both cases.
	if(n == p) {
		text::add_condition_line(state, contents, "factory_upgrade_condition_8", (rules & rule_expand_factory) != 0);
	} else {
		text::add_condition_line(state, contents, "factory_upgrade_condition_4",
			p && c.nation.is_great_power.get(p) && !(n && c.nation.is_great_power.get(n)));
		text::add_condition_line(state, contents, "factory_upgrade_condition_5", n && c.nation.is_civilized.get(n));
		text::add_condition_line(state, contents, "factory_upgrade_condition_6", (rules & 0x40000u) != 0);
		text::add_condition_line(state, contents, "factory_upgrade_condition_7", !military::are_at_war(state, p, n));
	}
	text::add_condition_line(state, contents, "factory_upgrade_condition_9", true);
	// A factory at level 254 still meets this condition; one at 255 does not.
	text::add_condition_line(state, contents, "factory_upgrade_condition_10", c.factory.level[f] < 255);
	blank_then(state, contents, "factory_upgrade_shortcuts");
}

tooltip_behavior factory_subsidise_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_subsidise_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = factory_of(state, *this);
	if(!f || !shows_player(state, *this))
		return;
	// An existing subsidy is tested first, so a subsidised factory shows the text about cancelling
	// even while the button is disabled.
	if(state.container.factory.subsidized.get(f)) {
		text::add_key_name_line(state, contents, "production_cancel_subsidies");
	} else if(disabled) {
		text::add_condition_line(state, contents, "production_not_allowed_to_subsidise_tooltip", false);
		text::add_key_name_line(state, contents, "cant_subsidize_explanation");
	} else {
		text::add_key_name_line(state, contents, "production_allowed_to_subsidise_tooltip");
	}
	blank_then(state, contents, "production_subsidies_desc");
}

tooltip_behavior factory_delete_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_delete_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!factory_of(state, *this) || !shows_player(state, *this))
		return;
	text::add_key_name_line(state, contents, "factory_delete_header");
	if(disabled)
		unmet_after_blank(state, contents, "factory_delete_not_allowed");
}
void factory_close_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!factory_of(state, *this) || !shows_player(state, *this))
		return;
	text::add_key_name_line(state, contents, "close_and_del");
	if(disabled)
		unmet_after_blank(state, contents, "factory_delete_not_allowed");
}

tooltip_behavior factory_reopen_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_reopen_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(!factory_of(state, *this) || !shows_player(state, *this))
		return;
	text::add_key_name_line(state, contents, "open_and_sub");
	if(disabled) {
		text::add_condition_line(state, contents, "production_not_allowed_to_subsidise_tooltip", false);
		text::add_key_name_line(state, contents, "cant_subsidize_explanation");
	}
}

tooltip_behavior cancel_factory_construction_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void cancel_factory_construction_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto* info = dynamic_cast<factory_info*>(parent);
	auto const slot = info ? info->slot(state) : production_slot{};
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	auto const& c = state.container;
	auto const p = state.local_player_nation;
	if(s && slot.type) {
		for(auto k : c.state_building_construction_of_state(s)) {
			// The player's own construction of this type is wanted, so other types and projects of
			// other nations in the same state are skipped.
			if(c.state_building_construction.type[k] != slot.type || c.state_building_construction.nation[k] != p)
				continue;
			if(c.state_building_construction.is_pop_project.get(k))
				text::add_key_name_line(state, contents, "warn_pop_project_cancel");
			// The rule about destroying factories is shown for new factories alone; cancelling an
			// upgrade leaves the existing factory standing.
			if(!c.state_building_construction.is_upgrade.get(k))
				text::add_condition_line(state, contents, "rules_destroy_factory", (player_rules(state) & rule_destroy_factory) != 0);
			// The first match supplies the warnings, and further ones would repeat the same lines.
			break;
		}
	}
	text::add_key_name_line(state, contents, "cancel_fac_construction");
}

// ---- the statistics ----

dcon::commodity_id factory_input_icon::shown_good(sys::state&) {
	return good;
}

tooltip_behavior factory_stats_image::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void factory_stats_image::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	factory_stats_tooltip(state, contents, factory_of(state, *this));
}

namespace {

constexpr float column_2 = 100.0f;
constexpr float column_3 = 180.0f;
constexpr float column_4 = 250.0f;

void money_cell(sys::state& state, text::layout_base& writer, text::layout_box& box, float value, bool coloured_by_sign) {
	// Columns are made by moving the box's write position before the text is added, so the
	// position must be set ahead of each cell.
	box.x_position = column_4;
	// Sign colouring paints zero and gains green and losses red. Without it the cell is red
	// whatever the value, which suits the cost rows.
	auto const colour = coloured_by_sign ? (value >= 0.0f ? text::text_colour::green : text::text_colour::red) : text::text_colour::red;
	text::add_string_to_box(state, writer, box, text::format_money(value), colour);
}
void goods_row(sys::state& state, text::layout_base& writer, dcon::nation_id n, dcon::commodity_id g, float amount, float cost) {
	auto const& c = state.container;
	auto box = text::open_layout_box(writer, 0);
	text::add_string_to_box(state, writer, box, text::key_to_plain_string(state, c.commodity.name[g]), writer.parameters.default_colour);
	// A good beyond the nation's table counts as unsatisfied. The comparison is <= because the
	// id's value is one higher than its index.
	float const satisfaction = g.value <= c.nation.demand_satisfaction.key_count() ? c.nation.demand_satisfaction.get(n, g) : 0.0f;
	box.x_position = column_2;
	text::add_string_to_box(state, writer, box, text::format_percentage(satisfaction, 0),
		satisfaction >= 0.9f ? text::text_colour::green : text::text_colour::red);
	box.x_position = column_3;
	text::add_string_to_box(state, writer, box, text::format_float(amount, 2), text::text_colour::white);
	// Costs arrive as positive amounts and are negated here, so they read as money spent.
	money_cell(state, writer, box, -cost, false);
	writer.close_box(box);
}
void money_row(sys::state& state, text::layout_base& writer, std::string_view key, float value) {
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, key);
	money_cell(state, writer, box, value, true);
	writer.close_box(box);
}
void empty_line(sys::state& state, text::layout_base& writer) {
	auto box = text::open_layout_box(writer, 0);
	text::add_blank_line(state, writer, box);
	writer.close_box(box);
}

} // namespace

void factory_stats_tooltip(sys::state& state, text::layout_base& contents, dcon::factory_id f) {
	auto const& c = state.container;
	if(!f || !c.factory_is_valid(f))
		return;
	auto const p = c.factory_get_province(f);
	// The figures depend on the owner's modifiers, prices and wages, so a factory in an unowned
	// province gets no tooltip.
	auto const n = c.province_ownership.nation[p];
	if(!n)
		return;
	auto const s = c.province.state_membership[p];
	auto const t = c.factory.building_type[f];
	auto const output = c.factory_type.output[t];
	// The same figures and factors the factory's day takes.
	float const mobilization = c.nation.is_mobilized.get(n) ? military::mobilization_impact(state, n) : 1.0f;
	float const wage =
		economy::pop_min_wage_factor(state, n, nations::national_modifier(state, n, sys::national_mod_offsets::minimum_wage));
	// A province counts as occupied when its controller is not its owner, which includes having no
	// controller.
	bool const occupied = c.province_control.nation[p] != n;
	auto const x = economy::factory_day_figures(state, f, n, p, s, mobilization, wage, occupied);
	float const level = float(c.factory.level[f]);
	// The scale is measured in levels and capped by max_scale. Level 4 at a production scale of
	// 0.5 gives 2, or 1.5 if that is the cap. A factory of level 0 produces nothing.
	float const scale = c.factory.level[f] == 0 ? 0.0f : std::min(x.max_scale, level * c.factory.production_scale[f]);
	auto price = [&](dcon::commodity_id g) {
		// These are the owner's effective prices, not the general current price used when listing
		// a type's inputs. A good outside the table costs zero.
		return g.value <= c.nation.effective_prices.key_count() ? c.nation.effective_prices.get(n, g) : 0.0f;
	};

	// The factors multiply: 0.9 efficiency, 0.5 input satisfaction and a scale of 0.8 show as 36
	// percent. The next lines print values stored in the factory, while the table further down is
	// worked out from the day's figures.
	text::add_line_with_variable(state, contents, "factory_stats_1", text::variable::val,
		text::percentage{x.efficiency_factor * x.input_satisfaction * c.factory.production_scale[f]});
	text::add_line_with_variable(state, contents, "factory_stats_2", text::variable::val, text::percentage{c.factory.production_scale[f]});
	text::add_line_with_two_variables(state, contents, "factory_stats_3", text::variable::val,
		text::fp_one_place{c.factory.actual_production[f]}, text::variable::x, c.commodity.name[output]);
	text::add_line_with_variable(state, contents, "factory_stats_4", text::variable::val, text::money{c.factory.full_profit[f]});

	empty_line(state, contents);
	text::add_key_name_line(state, contents, "factory_stats_5");
	// Grows through the inputs, the upkeep goods and the wages. The expenses and desired income
	// rows print it, so they must come after those three parts.
	float expenses = 0.0f;
	auto const& inputs = c.factory_type.inputs[t];
	for(uint32_t k = 0; k < economy::commodity_set::set_size; ++k) {
		auto const g = dcon::commodity_id::from_value(inputs.commodity_type[k]);
		// The list ends at the first empty slot, so a type's goods must be stored without gaps.
		if(!g)
			break;
		// An input of 10 with throughput 1.2, an input multiplier of 0.5, scale 2 and full input
		// use comes to 12 units.
		float const amount = inputs.commodity_amounts[k] * x.throughput * x.input_multiplier * scale * x.input_use;
		float const cost = amount * price(g);
		expenses += cost;
		goods_row(state, contents, n, g, amount, cost);
	}
	empty_line(state, contents);
	text::add_key_name_line(state, contents, "factory_stats_6");
	auto const& upkeep = c.factory_type.efficiency_inputs[t];
	for(uint32_t k = 0; k < economy::small_commodity_set::set_size; ++k) {
		auto const g = dcon::commodity_id::from_value(upkeep.commodity_type[k]);
		if(!g)
			break;
		// Upkeep takes the same factors as the inputs and two more, the maintenance and the
		// efficiency use.
		float const amount = upkeep.commodity_amounts[k] * x.maintenance * x.throughput * x.input_multiplier * scale * x.input_use *
			x.efficiency_use;
		float const cost = amount * price(g);
		expenses += cost;
		goods_row(state, contents, n, g, amount, cost);
	}
	empty_line(state, contents);
	// The wage figure is per unit of scale, so it is multiplied by the scale just as the output is
	// below.
	float const wages = x.wage_per_unit * scale;
	expenses += wages;
	money_row(state, contents, "factory_stats_wage", -wages);
	empty_line(state, contents);
	money_row(state, contents, "factory_stats_expenses", -expenses);

	float const produced = x.output_per_unit * scale;
	auto box = text::open_layout_box(contents, 0);
	text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, c.commodity.name[output]),
		contents.parameters.default_colour);
	box.x_position = column_3;
	text::add_string_to_box(state, contents, box, text::format_float(produced, 2), text::text_colour::white);
	box.x_position = column_4;
	text::add_string_to_box(state, contents, box, text::format_money(produced * price(output)), text::text_colour::green);
	contents.close_box(box);
	// The desired income is a share of the complete expenses: a margin of 0.1 on expenses of 200
	// gives 20.
	money_row(state, contents, "factory_stats_desired_income", x.cost_margin * expenses);
}

// ---- construction goods ----

tooltip_behavior slot_progress_bar::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void slot_progress_bar::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto* info = dynamic_cast<factory_info*>(parent);
	if(!info)
		return;
	auto const slot = info->slot(state);
	// The construction flag is passed on as the clamp setting, so goods for a new factory are
	// capped at what is needed while an upgrade shows the raw purchases.
	construction_goods_tooltip(state, contents, query_up<dcon::state_instance_id>(state, parent), slot.type, construction);
}

void construction_goods_tooltip(sys::state& state, text::layout_base& contents, dcon::state_instance_id s,
	dcon::factory_type_id t, bool clamped) {
	auto const& c = state.container;
	if(!s || !t || !c.state_instance_is_valid(s))
		return;
	for(auto k : c.state_building_construction_of_state(s)) {
		if(c.state_building_construction.type[k] != t)
			continue;
		auto const b = c.state_building_construction.nation[k];
		using nv = sys::national_mod_offsets;
		// Projects of the population use the owner cost modifier, held at 0.1 or more so the goods
		// never become free through it. Others use administrative efficiency: 0.6 gives 1.4, and
		// with no nation the factor is 2.
		float const m = c.state_building_construction.is_pop_project.get(k)
			? std::max(0.1f, b ? nations::national_modifier(state, b, nv::factory_owner_cost) : 0.0f)
			: 2.0f - (b ? c.nation.administrative_efficiency[b] : 0.0f);
		// A factory cost modifier of -0.1 with m = 1.4 gives 1.26, so a good listed with 100 units
		// needs 126.
		float const f = (1.0f + (b ? nations::national_modifier(state, b, nv::factory_cost) : 0.0f)) * m;
		auto const& costs = c.factory_type.construction_costs[t];
		auto const& bought = c.state_building_construction.purchased_goods[k];
		for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
			auto const g = dcon::commodity_id::from_value(costs.commodity_type[i]);
			if(!g)
				continue;
			float const needed = f * costs.commodity_amounts[i];
			// With 126 needed and 130 bought, the clamped form shows 126 and the other 130. The
			// upper bound is kept at zero or above, because std::clamp requires its bounds in
			// order.
			float const have = clamped ? std::clamp(bought.commodity_amounts[i], 0.0f, std::max(needed, 0.0f)) : bought.commodity_amounts[i];
			auto box = text::open_layout_box(contents, 0);
			text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, c.commodity.name[g]),
				contents.parameters.default_colour);
			text::add_string_to_box(state, contents, box, ": " + text::format_float(have, 1) + " / " + text::format_float(needed, 1),
				text::text_colour::white);
			contents.close_box(box);
		}
		// The first construction of the type in the state is the one described; later ones are not
		// listed.
		return;
	}
}

} // namespace ui
