// The controls of a factory slot: the employment gauge, priority, upgrade (with its bulk forms),
// subsidy, delete, close and reopen, and a construction's progress bars and cancel button.
#include "gui/windows/production/factory_controls.hpp"

#include <algorithm>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/production/production_window.hpp"

namespace ui {

namespace {

constexpr uint32_t rule_destroy_factory = 0x8;
constexpr uint32_t rule_factory_priority = 0x10;
constexpr uint32_t rule_can_subsidise = 0x20;

dcon::factory_id factory_of(sys::state& state, element& self) {
	auto const f = query_up<dcon::factory_id>(state, self.parent);
	return state.container.factory_is_valid(f) ? f : dcon::factory_id{};
}
uint32_t player_rules(sys::state const& state) noexcept {
	auto const p = state.local_player_nation;
	return p ? state.container.nation.combined_issue_rules[p] : 0u;
}
bool player_owns(sys::state const& state, dcon::factory_id f) noexcept {
	return f && state.container.province_ownership.nation[state.container.factory_get_province(f)] == state.local_player_nation;
}
uint8_t priority_of(sys::state const& state, dcon::factory_id f) noexcept {
	auto const& c = state.container;
	return uint8_t((c.factory.priority_high.get(f) ? 2 : 0) + (c.factory.priority_low.get(f) ? 1 : 0));
}
dcon::state_instance_id state_of_factory(sys::state const& state, dcon::factory_id f) noexcept {
	return f ? state.container.province.state_membership[state.container.factory_get_province(f)] : dcon::state_instance_id{};
}
bool may_upgrade(sys::state const& state, dcon::state_instance_id s, dcon::factory_type_id t) {
	return s && t && command::can_begin_factory_building_construction(state, state.local_player_nation,
		command::factory_building_data{s, t, 1, 0});
}
void post_upgrade(sys::state& state, dcon::factory_id f) {
	auto const s = state_of_factory(state, f);
	auto const t = state.container.factory.building_type[f];
	if(may_upgrade(state, s, t))
		command::post::begin_factory_building_construction(state, state.local_player_nation, s, t, true);
}
bool busy(sys::state const& state, dcon::factory_id f) noexcept {
	auto const& c = state.container;
	return c.factory.primary_employment[f] >= 0.95f && c.factory.production_scale[f] > 0.8f;
}

} // namespace

void factory_employment_icon::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	float const e = f ? state.container.factory.primary_employment[f] : 0.0f;
	frame = std::clamp(int32_t(e * 10.0f), 0, 10);
}

void factory_priority_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	frame = f ? priority_of(state, f) : 0;
	disabled = !f || query_up<dcon::nation_id>(state, parent) != state.local_player_nation ||
		(player_rules(state) & rule_factory_priority) == 0;
}
void factory_priority_button::button_action(sys::state& state) {
	auto const f = factory_of(state, *this);
	if(f)
		command::post::change_factory_settings(state, state.local_player_nation, f, uint8_t((priority_of(state, f) + 1) % 4),
			state.container.factory.subsidized.get(f));
}

void factory_upgrade_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	auto const& c = state.container;
	auto const s = state_of_factory(state, f);
	auto const t = f ? c.factory.building_type[f] : dcon::factory_type_id{};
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
void factory_upgrade_button::button_right_action(sys::state&) { }
void factory_upgrade_button::upgrade_state(sys::state& state, bool only_busy) {
	auto const& c = state.container;
	auto const s = state_of_factory(state, factory_of(state, *this));
	if(!s)
		return;
	for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		for(auto fl : c.factory_location_of_province(dcon::province_id(m))) {
			auto const f = dcon::factory_id(fl);
			if(!only_busy || busy(state, f))
				post_upgrade(state, f);
		}
	}
}
void factory_upgrade_button::upgrade_nation(sys::state& state, bool only_busy) {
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
	frame = f && state.container.factory.subsidized.get(f) ? 1 : 0;
	disabled = !f || query_up<dcon::nation_id>(state, parent) != state.local_player_nation ||
		(player_rules(state) & rule_can_subsidise) == 0;
}
void factory_subsidise_button::button_action(sys::state& state) {
	auto const f = factory_of(state, *this);
	if(!f || !player_owns(state, f))
		return;
	bool const subsidised = state.container.factory.subsidized.get(f);
	if(!subsidised && (player_rules(state) & rule_can_subsidise) == 0)
		return;
	command::post::change_factory_settings(state, state.local_player_nation, f, priority_of(state, f), !subsidised);
}

void factory_delete_button::on_update(sys::state& state) {
	auto const f = factory_of(state, *this);
	disabled = !player_owns(state, f) || (player_rules(state) & rule_destroy_factory) == 0;
}
void factory_delete_button::button_action(sys::state& state) {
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
	disabled = !player_owns(state, f) || (player_rules(state) & rule_can_subsidise) == 0;
}
void factory_reopen_button::button_action(sys::state& state) {
	if(auto const f = factory_of(state, *this))
		command::post::change_factory_settings(state, state.local_player_nation, f, priority_of(state, f), true);
}

void factory_close_button::on_create(sys::state& state) {
	factory_delete_button::on_create(state);
	frame = 1;
}
void factory_close_button::on_update(sys::state& state) {
	factory_delete_button::on_update(state);
	auto const f = factory_of(state, *this);
	shown = f && state.container.factory.production_scale[f] >= 0.05f;
}
void factory_close_button::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		button::render(state, x, y);
}
message_result factory_close_button::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? button::test_mouse(state, x, y, probe) : message_result::unseen;
}

void slot_progress_bar::on_update(sys::state& state) {
	auto* info = dynamic_cast<factory_info*>(parent);
	progress = 0.0f;
	if(!info)
		return;
	auto const slot = info->slot(state);
	bool const mine = construction ? slot.kind == production_slot::construction_kind : slot.kind == production_slot::upgrade_kind;
	progress = mine ? slot.progress : 0.0f;
}

void cancel_factory_construction_button::on_update(sys::state& state) {
	auto* info = dynamic_cast<factory_info*>(parent);
	auto const slot = info ? info->slot(state) : production_slot{};
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	disabled = !s || slot.kind != production_slot::construction_kind ||
		!command::can_cancel_factory_building_construction(state, state.local_player_nation,
			command::factory_in_state_data{s, slot.type});
}
void cancel_factory_construction_button::button_action(sys::state& state) {
	auto* info = dynamic_cast<factory_info*>(parent);
	auto const slot = info ? info->slot(state) : production_slot{};
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	if(s && slot.kind == production_slot::construction_kind)
		command::post::cancel_factory_building_construction(state, state.local_player_nation, s, slot.type);
}

} // namespace ui
