// The map's icon panels and the unit icons.
#include "gui/windows/military/unit_map_icons.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/military/units.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/elements/turned_bars.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/factory.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "mapview/map_tooltips/unit_tooltips.hpp"
#include "mapview/projections.hpp"
#include "mapview/unit_arrows.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "text/formats.hpp"

namespace ui {

// ---- the shared frame

hit_result province_map_icon::hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	if(!drawn || !shown)
		return hit_result{nullptr, xy_pair{0, 0}};
	return window::hit_test(state, x, y, probe);
}

void province_map_icon::update_icon(sys::state& state) {
	on_update(state);
	update_children(state);
}

void province_map_icon::update_children(sys::state& state) {
	if(!shown || children_current())
		return;
	for(auto& c : children)
		if(c->is_visible())
			c->dispatch_update(state);
}

void province_map_icon::dispatch_update(sys::state& state) {
	update_icon(state);
	if(auto* root = dynamic_cast<unit_icons_root*>(parent))
		root->invalidate();
}

glm::vec2 province_map_icon::anchor(sys::state const& state) const {
	return state.container.province.mid_point[province];
}

xy_pair map_icon_position(glm::vec2 screen, int16_t width, int16_t lift) noexcept {
	auto const clamp16 = [](float v) {
		return std::isfinite(v) ? int32_t(std::clamp(v, -32768.0f, 32767.0f)) : 0;
	};
	int32_t const x = clamp16(screen.x) - width / 2 + 7;
	int32_t const y = clamp16(screen.y) - lift;
	return xy_pair{int16_t(std::clamp(x, -32768, 32767)), int16_t(std::clamp(y, -32768, 32767))};
}

void province_map_icon::dispatch_render(sys::state& state, int32_t, int32_t) {
	if(!shown)
		return;
	auto const& d = state.world_map;
	if(d.size_x == 0 || d.size_y == 0) {
		drawn = false;
		return;
	}
	auto const at = anchor(state);
	glm::vec2 const map_pos(at.x / float(d.size_x), 1.0f - at.y / float(d.size_y));
	float const scale = ::window::interface_scale(state);
	glm::vec2 const size(float(state.window_size.x_size) / scale, float(state.window_size.y_size) / scale);
	glm::vec2 screen;
	if(!map::map_to_screen(state, map_pos, size, screen) || !state.map_view.map_data.visible_provinces.test(province)) {
		drawn = false;
		return;
	}
	drawn = true;
	if(!keeps_orientation())
		base_data.type = uint8_t(base_data.type & ~type_orientation_mask);
	auto const p = map_icon_position(screen, base_data.size_x, lift());
	base_data.position_x = p.x;
	base_data.position_y = p.y;
	window::dispatch_render(state, p.x, p.y);
}

// ---- the units root

namespace {
// What the update of a province's unit icon finds (below).
[[gnu::always_inline]] inline unit_map_icon::reading read_units(sys::state& state, dcon::province_id p, bool port,
	unit_icons_root* root, element* self);

// Hints only: fetch into the cache what read_units walks first for province p, its list of armies,
// and then (once that list is at hand) their lists of regiments.
void fetch_armies(sys::state const& state, dcon::province_id p) noexcept {
	__builtin_prefetch(state.container.army_location_of_location(p).data());
}
void fetch_regiments(sys::state const& state, dcon::province_id p) noexcept {
	for(auto l : state.container.army_location_of_location(p))
		__builtin_prefetch(state.container.army_membership_of_army(dcon::army_id(l)).data());
}

// The relation frame of a nation other than the player's, given whether the two are in a war
// together: in their first common war they are either enemies or allies; most nations share none.
int32_t frame_of_other_nation(sys::state const& state, dcon::nation_id n, bool in_a_war_together) noexcept {
	if(!in_a_war_together)
		return 2;
	return military::are_at_war(state, n, state.local_player_nation) ? 1 : 3;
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
	f.relation = n == state.local_player_nation ? 0 : frame_of_other_nation(state, n, f.war_pass == facts_pass);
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
			// The classes told apart by their type names' addresses, which needs no string compare: a
			// class whose name lies elsewhere only takes the general path.
			char const* const type = typeid(*panel).name();
			auto& slot = slots[i];
			slot.kind = type == typeid(unit_map_icon).name() ? 1 : (type == typeid(port_unit_map_icon).name() ? 2 : 0);
			if(slot.kind) {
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
			auto const r = read_units(state, slot.province, slot.kind == 2, this, icon);
			// A hidden icon is not updated and keeps what it holds, as a plain container leaves it.
			if(!r.same_as(slot.held) && icon->is_visible()) {
				// What a panel's update does, with the reading already made.
				icon->updating_root = this;
				icon->take(r, slot.kind == 2);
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

std::unique_ptr<container> make_unit_icons_root() {
	return std::make_unique<unit_icons_root>();
}

// ---- choosing the units

namespace {

bool transported(sys::state const& state, dcon::army_id a) {
	return bool(state.container.army_get_navy(a));
}

// The player's first army (navy) of the list, else the last one.
template<typename Range, typename Id, typename Skip>
Id pick(sys::state const& state, Range const& range, Skip&& skip) {
	Id chosen{};
	for(auto l : range) {
		auto const u = Id(l);
		if(skip(u))
			continue;
		chosen = u;
		dcon::nation_id controller;
		if constexpr(std::is_same_v<Id, dcon::army_id>)
			controller = state.container.army_control.controller[u];
		else
			controller = state.container.navy_control.controller[u];
		if(controller == state.local_player_nation)
			break;
	}
	return chosen;
}

} // namespace

bool unit_map_icon::figures::same_as(figures const& o) const noexcept {
	return background == o.background && relation == o.relation &&
		std::bit_cast<uint64_t>(strength) == std::bit_cast<uint64_t>(o.strength) &&
		std::bit_cast<uint32_t>(organisation) == std::bit_cast<uint32_t>(o.organisation) && flag == o.flag &&
		attrition == o.attrition;
}

bool unit_map_icon::reading::same_as(reading const& o) const noexcept {
	return army == o.army && navy == o.navy && shown == o.shown && (!shown || shows.same_as(o.shows));
}

namespace {

// What the update of a province's unit icon (a port's when `port`) finds. The root, when given,
// answers for the nations; `self` is the icon, asked only what its context says (never its own
// units). Inlined where it is called: the root's update calls it for every shown icon.
[[gnu::always_inline]] inline unit_map_icon::reading read_units(sys::state& state, dcon::province_id p, bool port,
		unit_icons_root* root, element* self) {
	using reading = unit_map_icon::reading;
	auto const& c = state.container;
	reading r;
	double s = 0.0;
	float sum = 0.0f;
	int32_t n = 0;
	// The strength of the armies there that count for attrition, summed as the attrition check does.
	float counted = 0.0f;
	if(port) {
		// The navies in port; armies count for nothing there.
		r.navy = pick<decltype(c.navy_location_of_location(p)), dcon::navy_id>(
			state, c.navy_location_of_location(p), [](dcon::navy_id) { return false; });
		r.shown = bool(r.navy);
		if(!r.shown)
			return r;
	} else {
		if(provinces::is_sea(state, p))
			r.navy = pick<decltype(c.navy_location_of_location(p)), dcon::navy_id>(
				state, c.navy_location_of_location(p), [](dcon::navy_id) { return false; });
		// One walk over the armies picks the army and sums them: the player's first army not aboard,
		// else the last one; the regiments count three for the strength unless a navy is shown.
		bool mine = false;
		bool const army_strength = !r.navy;
		for(auto l : c.army_location_of_location(p)) {
			auto const a = dcon::army_id(l);
			if(transported(state, a))
				continue;
			if(!mine) {
				r.army = a;
				mine = c.army_control.controller[a] == state.local_player_nation;
			}
			bool const counts = military::counts_for_attrition(state, a, true);
			for(auto m : c.army_membership_of_army(a)) {
				auto const reg = dcon::regiment_id(m);
				if(army_strength)
					s += double(c.regiment.strength[reg]) * 3.0;
				if(counts)
					counted += c.regiment.strength[reg];
				sum += c.regiment.org[reg];
				++n;
			}
		}
		r.shown = r.army || r.navy;
		if(!r.shown)
			return r;
	}
	if(r.navy && (p || !port)) {
		for(auto l : c.navy_location_of_location(p))
			for(auto m : c.navy_membership_of_navy(dcon::navy_id(l))) {
				s += c.ship.strength[dcon::ship_id(m)];
				sum += c.ship.org[dcon::ship_id(m)];
				++n;
			}
	}
	auto& f = r.shows;
	f.strength = s;
	f.organisation = n > 0 ? sum / float(n) : 0.0f;
	f.background = r.navy ? 1 : 0;
	// The nation whose flag and relation the icon shows: its navy's controller, else its army's.
	auto const controller = r.navy ? c.navy_control.controller[r.navy] : (r.army ? c.army_control.controller[r.army] : dcon::nation_id{});
	// A units root's update answers for the nation once; the rebels' relation needs no nation.
	auto const* facts = root ? root->facts_of(state, controller) : nullptr;
	bool const rebels = !r.navy && r.army && bool(c.army_rebel_control.controller[r.army]);
	f.relation = facts && !rebels ? facts->relation : unit_relation_frame(state, controller, rebels);
	if(facts)
		f.flag = facts->flag;
	else if(controller)
		f.flag = unit_flag_texture(state, dcon::national_identity_id(c.identity_holder_of_nation(controller).value),
			culture::get_flag_type_of_nation(state, controller));
	else if(auto const i = query_up<dcon::national_identity_id>(state, self)) // what the icon's context says
		f.flag = unit_flag_texture(state, i, culture::get_flag_type_of_identity(state, i));
	else
		f.flag = unit_flag_texture(state, dcon::national_identity_id{}, 0);
	if(r.army) {
		// The army's controller's attrition inputs, from the root's answers when it gives them.
		auto const n = c.army_control.controller[r.army];
		auto const* of = n == controller ? facts : (root ? root->facts_of(state, n) : nullptr);
		f.attrition = military::will_receive_attrition(state, n, p, counted,
			of ? of->attrition : military::attrition_inputs_of(state, n));
	}
	return r;
}

} // namespace

unit_map_icon::reading unit_map_icon::held() const noexcept {
	reading r;
	r.army = army;
	r.navy = navy;
	r.shown = shown;
	if(shown)
		r.shows = shown_figures;
	return r;
}

void unit_map_icon::take(reading const& r, bool port) noexcept {
	army = r.army;
	navy = r.navy;
	shown = r.shown;
	if(!shown) {
		if(!port) {
			strength = 0.0;
			organisation = 0.0f;
		}
		// Hidden: the next showing gives the children their figures.
		given_any = false;
		return;
	}
	strength = r.shows.strength;
	organisation = r.shows.organisation;
	shown_figures = r.shows;
}

bool unit_map_icon::children_current() noexcept {
	// Only within a units root's update: an icon updated on its own updates every child.
	bool const current = updating_root && given_any && shown_figures.same_as(given);
	given = shown_figures;
	given_any = true;
	return current;
}

void unit_map_icon::on_update(sys::state& state) {
	take(read_units(state, province, false, updating_root, this), false);
}

void port_unit_map_icon::on_update(sys::state& state) {
	take(read_units(state, province, true, updating_root, this), true);
}

glm::vec2 port_unit_map_icon::anchor(sys::state const& state) const {
	return map::get_port_location(state, province);
}

message_result unit_map_icon::on_message(sys::state& state, typed_payload& payload) {
	auto const& c = state.container;
	if(auto* p = payload.get<dcon::province_id>()) {
		*p = province;
		return message_result::consumed;
	}
	if(auto* a = payload.get<dcon::army_id>()) {
		*a = army;
		return message_result::consumed;
	}
	if(auto* v = payload.get<dcon::navy_id>()) {
		*v = navy;
		return message_result::consumed;
	}
	if(auto* f = payload.get<dcon::rebel_faction_id>()) {
		*f = army ? c.army_rebel_control.controller[army] : dcon::rebel_faction_id{};
		return message_result::consumed;
	}
	if(auto* n = payload.get<dcon::nation_id>()) {
		*n = navy ? c.navy_control.controller[navy] : (army ? c.army_control.controller[army] : dcon::nation_id{});
		return message_result::consumed;
	}
	(void)state;
	return message_result::unseen;
}

int32_t unit_relation_frame(sys::state const& state, dcon::nation_id controller, bool rebels) noexcept {
	auto const player = state.local_player_nation;
	if(!rebels && controller == player)
		return 0;
	if(rebels)
		return 1;
	return frame_of_other_nation(state, controller, military::are_in_same_war(state, controller, player));
}

// ---- the children

namespace {

// A number's text, formatted again only when the number changes (the format depends on it alone).
class number_text : public simple_text {
public:
	void show(sys::state& state, int64_t v) {
		if(has_value && v == value)
			return;
		value = v;
		has_value = true;
		set_text(state, text::format_large_number(v));
	}
	void show(sys::state& state, double v) {
		show(state, std::isfinite(v) ? int64_t(std::clamp(v, -9.0e18, 9.0e18)) : int64_t(0));
	}

private:
	int64_t value = 0;
	bool has_value = false;
};

class unit_icon_background : public button {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		frame = icon ? icon->shown_figures.background : 0;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		if(!p)
			return;
		auto const& c = state.container;
		for(auto l : c.army_location_of_location(p))
			map::unit_tooltip(state, contents, dcon::army_id(l));
		for(auto l : c.navy_location_of_location(p))
			map::unit_tooltip(state, contents, dcon::navy_id(l));
	}
	void button_action(sys::state& state) override {
		auto const& c = state.container;
		auto const p = query_up<dcon::province_id>(state, parent);
		state.selected_armies.clear();
		state.selected_navies.clear();
		if(!p)
			return;
		auto const player = state.local_player_nation;
		if(query_up<dcon::navy_id>(state, parent)) {
			for(auto l : c.navy_location_of_location(p))
				if(c.navy_control.controller[dcon::navy_id(l)] == player)
					select_navy(state, dcon::navy_id(l));
		}
		if(state.selected_navies.empty() && query_up<dcon::army_id>(state, parent)) {
			for(auto l : c.army_location_of_location(p)) {
				auto const a = dcon::army_id(l);
				if(!transported(state, a) && c.army_control.controller[a] == player)
					select_army(state, a);
			}
		}
		state.ui_refresh_requested.store(1);
	}
};

class unit_icon_relation : public image {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		frame = icon ? icon->shown_figures.relation : 0;
	}
};

class unit_icon_strength : public number_text {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state& state) override {
		show(state, icon ? icon->shown_figures.strength : 0.0);
	}
};

class unit_icon_org_bar : public turned_progress_bar {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		progress = icon ? icon->shown_figures.organisation : 0.0f;
	}
};

// Presses pass through to the background: only the tooltip probe finds it.
class unit_icon_flag : public unit_panel_flag {
public:
	unit_map_icon* icon = nullptr;
	void on_update(sys::state& state) override {
		if(icon)
			flag_texture_handle = icon->shown_figures.flag;
		else
			unit_panel_flag::on_update(state);
	}
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe != mouse_probe::tooltip)
			return hit_result{nullptr, xy_pair{0, 0}};
		return unit_panel_flag::hit_test(state, x, y, probe);
	}
};

class unit_icon_attrition : public image {
public:
	bool active = false;
	unit_map_icon* icon = nullptr;
	void on_update(sys::state&) override {
		active = icon && icon->shown_figures.attrition;
	}
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override {
		if(active)
			image::dispatch_render(state, x, y);
	}
};

} // namespace

namespace {

// A child that reads its icon's figures directly.
template<typename T>
owned_element child_of(sys::state& state, element_definition_id id, unit_map_icon* icon) {
	auto made = make_element<T>(state, id);
	if(made)
		made->icon = icon;
	return made;
}

} // namespace

owned_element unit_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "unit_panel_bg")
		return child_of<unit_icon_background>(state, id, this);
	if(name == "unit_panel_color")
		return child_of<unit_icon_relation>(state, id, this);
	if(name == "unit_strength")
		return child_of<unit_icon_strength>(state, id, this);
	if(name == "unit_panel_org_bar")
		return child_of<unit_icon_org_bar>(state, id, this);
	if(name == "unit_panel_country_flag") {
		auto made = child_of<unit_icon_flag>(state, id, this);
		if(made)
			made->base_data.position_y = int16_t(made->base_data.position_y - 1);
		return made;
	}
	if(name == "unit_panel_attr")
		return child_of<unit_icon_attrition>(state, id, this);
	return nullptr;
}


// ---- the combat icon

battle_side side_in_battle(sys::state const& state, dcon::war_id war, bool attacker_flag, dcon::nation_id controller,
		bool no_role_defends) noexcept {
	if(!war)
		return (!controller) == attacker_flag ? battle_side::attacking : battle_side::defending;
	auto const role = military::get_role(state, war, controller);
	if(role == military::war_role::none)
		return no_role_defends ? battle_side::defending : battle_side::none;
	return (role == military::war_role::attacker) == attacker_flag ? battle_side::attacking : battle_side::defending;
}

void combat_map_icon::on_update(sys::state& state) {
	auto const& c = state.container;
	land_battle = dcon::land_battle_id{};
	for(auto b : c.land_battle_location_of_location(province))
		land_battle = dcon::land_battle_id(b);
	naval_battle = dcon::naval_battle_id{};
	for(auto b : c.naval_battle_location_of_location(province))
		naval_battle = dcon::naval_battle_id(b);
	shown = land_battle || naval_battle;
}

message_result combat_map_icon::on_message(sys::state&, typed_payload& payload) {
	if(auto* p = payload.get<dcon::province_id>()) {
		*p = province;
		return message_result::consumed;
	}
	if(auto* b = payload.get<dcon::land_battle_id>()) {
		*b = land_battle;
		return message_result::consumed;
	}
	if(auto* b = payload.get<dcon::naval_battle_id>()) {
		*b = naval_battle;
		return message_result::consumed;
	}
	return message_result::unseen;
}

namespace {

struct side_totals {
	double strength = 0.0;
	float org = 0.0f;
	int32_t members = 0;
};

// The strength (regiments count three) and organisation of one side of the icon's battle.
side_totals totals_of_side(sys::state& state, element* start, bool attacking) {
	auto const& c = state.container;
	side_totals t;
	auto const want = attacking ? battle_side::attacking : battle_side::defending;
	if(auto const b = query_up<dcon::land_battle_id>(state, start); b && c.land_battle_is_valid(b)) {
		auto const war = c.land_battle_get_war(b);
		bool const flag = c.land_battle.war_attacker_is_attacker.get(b);
		for(auto p : c.army_battle_participation_of_battle(b)) {
			auto const a = dcon::army_id(p);
			if(side_in_battle(state, war, flag, c.army_control.controller[a], false) != want)
				continue;
			for(auto m : c.army_membership_of_army(a)) {
				t.strength += double(c.regiment.strength[dcon::regiment_id(m)]) * 3.0;
				t.org += c.regiment.org[dcon::regiment_id(m)];
				++t.members;
			}
		}
	} else if(auto const v = query_up<dcon::naval_battle_id>(state, start); v && c.naval_battle_is_valid(v)) {
		auto const war = c.naval_battle_get_war(v);
		bool const flag = c.naval_battle.war_attacker_is_attacker.get(v);
		for(auto p : c.navy_battle_participation_of_battle(v)) {
			auto const n = dcon::navy_id(p);
			if(!war || side_in_battle(state, war, flag, c.navy_control.controller[n], false) != want)
				continue;
			for(auto m : c.navy_membership_of_navy(n)) {
				t.strength += c.ship.strength[dcon::ship_id(m)];
				t.org += c.ship.org[dcon::ship_id(m)];
				++t.members;
			}
		}
	}
	return t;
}

template<bool Attacking>
class combat_icon_strength : public number_text {
public:
	void on_update(sys::state& state) override {
		show(state, totals_of_side(state, parent, Attacking).strength);
	}
};

// Presses pass through to the background, which opens the battle: the bars lie over its middle.
template<bool Attacking>
class combat_icon_org_bar : public turned_progress_bar {
public:
	void on_update(sys::state& state) override {
		auto const t = totals_of_side(state, parent, Attacking);
		progress = t.members > 0 ? t.org / float(t.members) : 0.0f;
	}
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe != mouse_probe::tooltip)
			return hit_result{nullptr, xy_pair{0, 0}};
		return turned_progress_bar::hit_test(state, x, y, probe);
	}
};

template<bool Attacking>
class combat_icon_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override {
		auto const& c = state.container;
		dcon::nation_id lead;
		if(auto const b = query_up<dcon::land_battle_id>(state, parent); b && c.land_battle_is_valid(b))
			lead = Attacking ? military::get_land_battle_lead_attacker(state, b) : military::get_land_battle_lead_defender(state, b);
		else if(auto const v = query_up<dcon::naval_battle_id>(state, parent); v && c.naval_battle_is_valid(v))
			lead = Attacking ? military::get_naval_battle_lead_attacker(state, v) : military::get_naval_battle_lead_defender(state, v);
		else
			return state.national_definitions.rebel_id;
		if(!lead || uint32_t(lead.index()) >= c.nation_size())
			return {};
		return dcon::national_identity_id(c.identity_holder_of_nation(lead).value);
	}
	void on_update(sys::state& state) override {
		set_current_nation(state, get_current_nation(state));
	}
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe != mouse_probe::tooltip)
			return hit_result{nullptr, xy_pair{0, 0}};
		return flag_button::hit_test(state, x, y, probe);
	}
};

class combat_icon_background : public button {
public:
	void button_action(sys::state& state) override {
		open_battle_window(state, query_up<dcon::land_battle_id>(state, parent), query_up<dcon::naval_battle_id>(state, parent));
	}
};

template<typename T>
owned_element lowered(sys::state& state, element_definition_id id) {
	auto made = make_element<T>(state, id);
	if(made)
		made->base_data.position_y = int16_t(made->base_data.position_y - 1);
	return made;
}

} // namespace

owned_element combat_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "combat_panel_bg")
		return make_element<combat_icon_background>(state, id);
	if(name == "unit_strengthl")
		return make_element<combat_icon_strength<false>>(state, id);
	if(name == "unit_strengthr")
		return make_element<combat_icon_strength<true>>(state, id);
	if(name == "combat_country_flagl")
		return lowered<combat_icon_flag<false>>(state, id);
	if(name == "combat_country_flagr")
		return lowered<combat_icon_flag<true>>(state, id);
	if(name == "unit_panel_org_barl")
		return make_element<combat_icon_org_bar<false>>(state, id);
	if(name == "unit_panel_org_barr")
		return make_element<combat_icon_org_bar<true>>(state, id);
	return nullptr;
}

// ---- the siege and mobilisation icons

namespace {

message_result answer_province(dcon::province_id province, typed_payload& payload) {
	if(auto* p = payload.get<dcon::province_id>()) {
		*p = province;
		return message_result::consumed;
	}
	return message_result::unseen;
}

class province_siege_bar : public progress_bar {
public:
	void on_update(sys::state& state) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		progress = p ? state.container.province.siege_progress[p] : 0.0f;
	}
};

class mobilization_icon_progress : public turned_progress_bar {
public:
	void on_update(sys::state& state) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		int32_t const possible = p ? military::mobilized_regiments_possible_from_province(state, p) : 0;
		progress = possible > 0 ? float(pending_mobilization(state, p)) / float(possible) : 0.0f;
	}
};

class mobilization_icon_units_left : public number_text {
public:
	void on_update(sys::state& state) override {
		auto const p = query_up<dcon::province_id>(state, parent);
		show(state, int64_t(p ? pending_mobilization(state, p) : 0));
	}
};

} // namespace

int32_t pending_mobilization(sys::state const& state, dcon::province_id p) noexcept {
	auto const player = state.local_player_nation;
	auto const& c = state.container;
	if(!p || !player || !c.nation_is_valid(player))
		return 0;
	int32_t n = 0;
	for(auto const& order : c.nation.mobilization_schedule.get(player))
		if(order.where == p.value)
			++n;
	return n;
}

message_result siege_map_icon::on_message(sys::state&, typed_payload& payload) {
	return answer_province(province, payload);
}
void siege_map_icon::on_update(sys::state& state) {
	shown = state.container.province.siege_progress[province] > 0.0f;
}
owned_element siege_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "siege_progress_bar") {
		auto made = make_element<province_siege_bar>(state, id);
		if(made)
			made->base_data.position_y = int16_t(made->base_data.position_y - 1);
		return made;
	}
	return nullptr;
}

message_result mobilization_map_icon::on_message(sys::state&, typed_payload& payload) {
	return answer_province(province, payload);
}
void mobilization_map_icon::on_update(sys::state& state) {
	shown = pending_mobilization(state, province) > 0;
}
owned_element mobilization_map_icon::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "mobilization_progress_bar")
		return make_element<mobilization_icon_progress>(state, id);
	if(name == "units_left")
		return make_element<mobilization_icon_units_left>(state, id);
	return nullptr;
}

owned_element make_mobilization_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<mobilization_map_icon>(s, d, p);
}
owned_element make_army_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<unit_map_icon>(s, d, p);
}
owned_element make_port_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<port_unit_map_icon>(s, d, p);
}
owned_element make_siege_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<siege_map_icon>(s, d, p);
}
owned_element make_combat_map_icon(sys::state& s, element_definition_id d, dcon::province_id p) {
	return make_element<combat_map_icon>(s, d, p);
}

void make_unit_map_icons(sys::state& state) {
	auto* root = state.ui_data.units_root.get();
	if(!root || root->child_at(0))
		return;
	std::vector<map_icon_row> rows;
	for(auto const& row : map_icon_rows())
		if(row.root == icon_root::units)
			rows.push_back(row);
	create_map_icons(state, rows);
	root->dispatch_update(state);
}

} // namespace ui
