// The units root, made by its registry row: the update that keeps the map's icon panels in step with
// the armies, navies, battles, sieges and mobilisation each frame, and its drawing and hit tests of the
// shown panels.
#include "gui/windows/military/unit_map_icons.hpp"

#include <algorithm>
#include <bit>
#include <memory>
#include <typeinfo>

#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/military/attrition_check.hpp"
#include "gui/elements/flags.hpp"
#include "gui/windows/military/unit_map_icons_reading.hpp"

namespace ui {

namespace {
// Hints only: fetch into the cache what read_units walks first for province p, its list of armies,
// and then (once that list is at hand) their lists of regiments.
void fetch_armies(sys::state const& state, dcon::province_id p) noexcept {
	__builtin_prefetch(state.container.army_location_of_location(p).data());
}
void fetch_regiments(sys::state const& state, dcon::province_id p) noexcept {
	for(auto l : state.container.army_location_of_location(p))
		__builtin_prefetch(state.container.army_membership_of_army(dcon::army_id(l)).data());
}
} // namespace

bool unit_icons_root::in_step() const noexcept {
	return indexed && children.data() == seen_data && children.size() == seen_size;
}

void unit_icons_root::begin_facts(sys::state const& state) noexcept {
	auto const nations = state.container.nation_size();
	if(facts.size() != nations || facts_pass == UINT32_MAX) {
		facts.assign(nations, nation_facts{});
		facts_pass = 0;
	}
	++facts_pass;
	// The nations in a war with the player: only theirs are asked which side they are on.
	auto const& c = state.container;
	if(auto const player = state.local_player_nation; player && c.nation_is_valid(player))
		for(auto const mine : c.war_participant_of_nation(player))
			for(auto const other : c.war_participant_of_war(c.war_participant.war[mine]))
				if(auto const n = c.war_participant.nation[other]; n && uint32_t(n.index()) < nations)
					facts[size_t(n.index())].war_pass = facts_pass;
}

void unit_icons_root::read_facts(sys::state& state, dcon::nation_id n, nation_facts& f) {
	f.pass = facts_pass;
	f.relation = n == state.local_player_nation ? 0 : unit_reading::frame_of_other_nation(state, n, f.war_pass == facts_pass);
	f.flag = unit_flag_texture(state, dcon::national_identity_id(state.container.identity_holder_of_nation(n).value),
		culture::get_flag_type_of_nation(state, n));
	f.attrition = military::attrition_inputs_of(state, n);
}

void unit_icons_root::update_panel(sys::state& state, province_map_icon& panel) {
	panel.updating_root = this;
	panel.update_icon(state);
	panel.updating_root = nullptr;
}

void unit_icons_root::hold(uint32_t i) noexcept {
	if(auto* icon = slots[i].icon)
		slots[i].held = icon->held();
}

void unit_icons_root::rebuild(sys::state& state) {
	begin_facts(state);
	auto const provinces = state.container.province_size();
	size_t const n = children.size();
	panel_of.assign(n, nullptr);
	slots.resize(n); // each set afresh below, in the one pass over the children
	candidates.assign((n + 63) / 64, 0);
	always.clear();
	live.clear();
	// For the index, each panel's province and causes (0 for a child that is no panel of a province).
	std::vector<uint32_t> province_of(n, 0);
	std::vector<uint8_t> named_causes(n, 0);
	for(size_t i = 0; i < n; ++i) {
		auto& c = children[i];
		auto* panel = dynamic_cast<province_map_icon*>(c.get());
		auto const p = panel ? panel->province : dcon::province_id{};
		panel_of[i] = panel;
		slots[i] = child_slot{};
		if(panel && p && uint32_t(p.index()) < provinces) {
			province_of[i] = uint32_t(p.index());
			named_causes[i] = panel->causes();
			// Exactly these two classes: a class derived from them may update otherwise, and takes the
			// general path.
			auto const& type = typeid(*panel);
			auto& slot = slots[i];
			slot.kind = type == typeid(unit_map_icon)
				? slot_kind::unit_icon
				: (type == typeid(port_unit_map_icon) ? slot_kind::port_icon : slot_kind::other);
			if(slot.kind != slot_kind::other) {
				slot.province = p;
				slot.icon = static_cast<unit_map_icon*>(panel);
			}
		} else {
			always.push_back(uint32_t(i));
		}
		// The walk a plain container does.
		if(c->is_visible()) {
			if(panel)
				update_panel(state, *panel);
			else
				c->dispatch_update(state);
		}
		hold(uint32_t(i));
		if(!panel_of[i] || panel_of[i]->shown)
			live.push_back(uint32_t(i));
	}
	// The index by province and cause: each panel under every cause it names.
	cause_start.assign(size_t(provinces) * icon_cause::count + 1, 0);
	auto const each_cause = [&](auto&& use) {
		for(size_t i = 0; i < n; ++i)
			for(uint32_t b = 0; b < icon_cause::count; ++b)
				if(named_causes[i] & (1u << b))
					use(size_t(province_of[i]) * icon_cause::count + b, uint32_t(i));
	};
	each_cause([&](size_t key, uint32_t) { ++cause_start[key + 1]; });
	for(size_t k = 1; k < cause_start.size(); ++k)
		cause_start[k] += cause_start[k - 1];
	cause_children.assign(cause_start.back(), 0);
	std::vector<uint32_t> next(cause_start.begin(), cause_start.end() - 1);
	each_cause([&](size_t key, uint32_t i) { cause_children[next[key]++] = i; });
	seen_data = children.data();
	seen_size = n;
	indexed = true;
}

void unit_icons_root::dispatch_update(sys::state& state) {
	on_update(state);
	if(!in_step()) {
		rebuild(state);
		return;
	}
	begin_facts(state);
	auto const candidate = [&](uint32_t i) {
		candidates[i / 64] |= uint64_t(1) << (i % 64);
	};
	// What was shown may have to go; what is no panel is always updated.
	for(auto const i : live)
		candidate(i);
	for(auto const i : always)
		candidate(i);
	auto const& c = state.container;
	uint32_t const provinces = uint32_t((cause_start.size() - 1) / icon_cause::count);
	// What shows for a cause in province p: the panels naming it there.
	auto const note = [&](dcon::province_id p, uint8_t cause) {
		if(!p || uint32_t(p.index()) >= provinces)
			return;
		auto const key = size_t(p.index()) * icon_cause::count + size_t(std::countr_zero(cause));
		for(uint32_t k = cause_start[key]; k < cause_start[key + 1]; ++k)
			candidate(cause_children[k]);
	};
	// Every province where some kind of panel can show, with what can show it.
	for(uint32_t i = 0; i < c.army_size(); ++i)
		note(c.army_get_location(dcon::army_id::from_index(int32_t(i))), icon_cause::army);
	for(uint32_t i = 0; i < c.navy_size(); ++i)
		note(c.navy_get_location(dcon::navy_id::from_index(int32_t(i))), icon_cause::navy);
	for(uint32_t i = 0; i < c.land_battle_size(); ++i)
		note(c.land_battle_get_location(dcon::land_battle_id::from_index(int32_t(i))), icon_cause::battle);
	for(uint32_t i = 0; i < c.naval_battle_size(); ++i)
		note(c.naval_battle_get_location(dcon::naval_battle_id::from_index(int32_t(i))), icon_cause::battle);
	uint32_t const with_siege = std::min(provinces, c.province_size());
	// Sieges are rare: a block of provinces is looked at one by one only when some progress in it has
	// a bit set, as every progress above 0 has (other values with bits set only cost that look).
	constexpr uint32_t block = 64;
	float const* const siege = c.province.siege_progress.rows();
	for(uint32_t first = 0; first < with_siege; first += block) {
		uint32_t const last = std::min(with_siege, first + block);
		uint32_t any = 0;
		for(uint32_t i = first; i < last; ++i)
			any |= std::bit_cast<uint32_t>(siege[i]);
		if(!any)
			continue;
		for(uint32_t i = first; i < last; ++i)
			if(siege[i] > 0.0f)
				note(dcon::province_id::from_index(int32_t(i)), icon_cause::siege);
	}
	if(auto const player = state.local_player_nation; player && c.nation_is_valid(player))
		for(auto const& order : c.nation.mobilization_schedule.get(player))
			note(dcon::province_id(order.where), icon_cause::mobilization);
	// The candidates in the children's order, as a plain container updates them.
	order.clear();
	for(size_t w = 0; w < candidates.size(); ++w) {
		for(uint64_t bits = candidates[w]; bits; bits &= bits - 1)
			order.push_back(uint32_t(w * 64 + size_t(std::countr_zero(bits))));
		candidates[w] = 0;
	}
	// A unit icon is read first and updated only when that differs from what it holds; any other
	// child is updated. What the reads look at lies far apart: the slots are fetched a few candidates
	// ahead, then the provinces' lists of armies, then their regiment lists.
	live.clear();
	size_t const count = order.size();
	for(size_t j = 0; j < count; ++j) {
		if(j + 8 < count)
			__builtin_prefetch(&slots[order[j + 8]]);
		if(j + 2 < count)
			if(auto const& ahead = slots[order[j + 2]]; ahead.icon)
				fetch_armies(state, ahead.province);
		if(j + 1 < count)
			if(auto const& ahead = slots[order[j + 1]]; ahead.icon)
				fetch_regiments(state, ahead.province);
		auto const i = order[j];
		auto& slot = slots[i];
		bool shown;
		if(auto* const icon = slot.icon) {
			auto const r = unit_reading::read_units(state, slot.province, slot.kind == slot_kind::port_icon, this, icon);
			// A hidden icon is not updated and keeps what it holds, as a plain container leaves it.
			if(!r.same_as(slot.held) && icon->is_visible()) {
				// What a panel's update does, with the reading already made.
				icon->updating_root = this;
				icon->take(r, slot.kind == slot_kind::port_icon);
				icon->update_children(state);
				icon->updating_root = nullptr;
				slot.held = r;
			}
			shown = slot.held.shown;
		} else {
			auto* const panel = panel_of[i];
			auto& child = children[i];
			if(child->is_visible()) {
				if(panel)
					update_panel(state, *panel);
				else
					child->dispatch_update(state);
			}
			shown = !panel || panel->shown;
		}
		if(shown)
			live.push_back(i);
	}
}

void unit_icons_root::dispatch_render(sys::state& state, int32_t x, int32_t y) {
	if(!in_step()) {
		container::dispatch_render(state, x, y);
		return;
	}
	render(state, x, y);
	// Back to front, as a container draws.
	for(auto it = live.rbegin(); it != live.rend(); ++it) {
		auto& c = children[*it];
		if(!c->is_visible())
			continue;
		auto const offset = child_position(state, *this, *c);
		c->dispatch_render(state, x + offset.x, y + offset.y);
	}
}

hit_result unit_icons_root::hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	if(!in_step())
		return container::hit_test(state, x, y, probe);
	for(auto const i : live) {
		auto& c = children[i];
		if(!c->is_visible())
			continue;
		auto const offset = child_position(state, *this, *c);
		auto const r = c->hit_test(state, x - offset.x, y - offset.y, probe);
		if(r.under_mouse)
			return r;
	}
	return element::hit_test(state, x, y, probe);
}

owned_element unit_icons_root::remove_child(element* child) noexcept {
	invalidate();
	return container::remove_child(child);
}
void unit_icons_root::move_child_to_front(element* child) noexcept {
	invalidate();
	container::move_child_to_front(child);
}
void unit_icons_root::move_child_to_back(element* child) noexcept {
	invalidate();
	container::move_child_to_back(child);
}
void unit_icons_root::add_child_to_front(owned_element child) noexcept {
	invalidate();
	container::add_child_to_front(std::move(child));
}
void unit_icons_root::add_child_to_back(owned_element child) noexcept {
	invalidate();
	container::add_child_to_back(std::move(child));
}

owned_element make_units_root(sys::state&, element_definition_id) {
	return std::make_unique<unit_icons_root>();
}

} // namespace ui
