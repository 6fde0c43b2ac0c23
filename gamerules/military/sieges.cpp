// Sieges: hostile armies standing idle in an owned land province raise its siege progress every day
// by their strength, siege and reconnaissance units, the fort, ownership and a roll; at 1 the province
// changes controller. Every province is computed first (each writing only its own province's results),
// then the completed sieges are applied in ascending province id.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/movement_internal.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"

namespace military {

namespace {

// Siege progress falls by this each day while no army besieges the province and no battle is fought there.
inline constexpr float unbesieged_siege_decay = 0.1f;
// The province's owner besieging it progresses this many times as fast ...
inline constexpr float owner_siege_factor = 1.25f;
// ... a nation holding a core on it this many times as fast.
inline constexpr float core_siege_factor = 1.1f;
// Daily siege progress: this x the strength factor x the reconnaissance factor x the roll's factor x the ownership
// factor / the fort's factor.
inline constexpr float siege_progress_base = 0.02f;

// Divides the siege's progress by the effective fort level 0 to 9.
constexpr std::array<float, 10> fort_factor = {1.0f, 2.0f, 2.8f, 3.4f, 3.8f, 4.2f, 4.5f, 4.8f, 5.0f, 5.2f};
// Multiplies the progress by the day's roll 0 to 9.
constexpr std::array<float, 10> roll_factor = {0.0f, 0.2f, 0.5f, 0.75f, 0.75f, 1.0f, 1.1f, 1.1f, 1.25f, 1.25f};

// The day's results: per land province the nation or the rebel faction that takes control of it
// (none for neither), and the provinces whose siege ended today in ascending id. Written by the
// province's own computation, read by the completion in province order.
struct siege_results {
	std::vector<dcon::nation_id> new_controller;
	std::vector<dcon::rebel_faction_id> new_rebel_controller;
	std::vector<dcon::province_id> ended;
};
siege_results& results() {
	thread_local siege_results r;
	return r;
}

// Whether the army besieges the province with controller k: idle, standing openly, and hostile.
bool besieges(sys::state const& ws, dcon::army_id a, dcon::nation_id k) noexcept {
	auto const& c = ws.container;
	if(c.army_battle_participation.battle[a] || c.army.black_flag.get(a) || c.army_transport.navy[a] ||
		c.army.arrival_time[a])
		return false;
	if(c.army_rebel_control.controller[a])
		return bool(k);
	auto const n = c.army_control.controller[a];
	// An army marked for removal (neither controller) besieges nothing.
	return n && (!k || are_at_war(ws, n, k));
}

void compute_siege(sys::state& ws, dcon::province_id p, siege_results& out) {
	auto& c = ws.container;
	auto const owner = c.province_ownership.nation[p];
	if(!owner)
		return;
	auto const controller = c.province_control.nation[p];

	dcon::army_id first;
	bool owner_present = false;
	bool core_present = false;
	float total = 0.0f;
	float siege_strength = 0.0f;
	float max_siege = 0.0f;
	float recon_strength = 0.0f;
	float max_recon = 0.0f;
	for(auto a : c.army_location_of_location(p)) {
		if(!besieges(ws, a, controller))
			continue;
		if(!first)
			first = a;
		auto const n = c.army_control.controller[a];
		auto const stats_nation = detail::army_stats_nation(ws, a);
		if(n && n == owner)
			owner_present = true;
		// Rebels count the cores of the nation they rise in.
		if(auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(stats_nation).value);
			stats_nation && identity && c.find_core(p, identity))
			core_present = true;
		for(auto r : c.army_membership_of_army(a)) {
			float const strength = c.regiment.strength[r];
			if(!(strength > 0.001f))
				continue;
			total += strength;
			auto const stats = detail::unit_stats(ws, stats_nation, c.regiment.type[r]);
			if(stats.siege_or_torpedo_attack > 0.0f) {
				siege_strength += strength;
				max_siege = std::max(max_siege, stats.siege_or_torpedo_attack);
			}
			if(stats.reconnaissance_or_fire_range > 0.0f) {
				recon_strength += strength;
				max_recon = std::max(max_recon, stats.reconnaissance_or_fire_range);
			}
		}
	}

	auto& progress = c.province.siege_progress[p];
	if(total == 0.0f) {
		if(c.land_battle_location_of_location(p).empty())
			progress = std::max(0.0f, progress - unbesieged_siege_decay);
		return;
	}

	auto const& d = ws.defines;
	int64_t fort_level = detail::building_level(ws, p, economy::province_building_type::fort);
	if(detail::usable_divisor(d.engineer_unit_ratio)) {
		float const siege_share = std::min(siege_strength / total, d.engineer_unit_ratio);
		fort_level -= detail::saturate(siege_share * max_siege / d.engineer_unit_ratio, 0, 1 << 20);
	}
	fort_level = std::clamp<int64_t>(fort_level, 0, 9);

	float recon = 1.0f;
	if(detail::usable_divisor(d.recon_unit_ratio))
		recon = 1.0f + max_recon * d.recon_siege_effect * std::min(recon_strength / total, d.recon_unit_ratio) /
			d.recon_unit_ratio;

	float const brigades = detail::usable_divisor(d.pop_size_per_regiment)
		? std::min(total * 1000.0f / d.pop_size_per_regiment, d.siege_brigades_max)
		: d.siege_brigades_max;
	float strength_factor = 1.0f;
	if(brigades <= d.siege_brigades_min)
		strength_factor = detail::usable_divisor(d.siege_brigades_min) ? brigades / d.siege_brigades_min : 1.0f;
	else
		strength_factor = 1.0f + (brigades - d.siege_brigades_min) * d.siege_brigades_bonus;

	float const ownership = owner_present ? owner_siege_factor : core_present ? core_siege_factor : 1.0f;
	uint32_t const roll = uint32_t(rng::random64(ws, uint32_t(p.value)) % 10u);

	progress += siege_progress_base * strength_factor * recon * roll_factor[roll] * ownership / fort_factor[size_t(fort_level)];
	if(progress < 1.0f)
		return;

	progress = 0.0f;
	auto const rebels = c.province_rebel_control.rebel_faction[p];
	if(rebels && detail::usable_divisor(d.reduction_after_defeat)) {
		for(auto pop : c.pop_location_of_province(p))
			c.pop.militancy[pop] /= d.reduction_after_defeat;
	}
	c.province.former_controller[p] = controller;
	c.province.former_rebel_controller[p] = rebels;
	auto taker = c.army_control.controller[first];
	if(taker && !are_at_war(ws, taker, owner))
		taker = owner;
	out.new_controller[size_t(p.index())] = taker;
	out.new_rebel_controller[size_t(p.index())] = c.army_rebel_control.controller[first];
	out.ended.push_back(p);
}

uint16_t saturating_increment(uint16_t v) noexcept {
	return v == UINT16_MAX ? v : uint16_t(v + 1);
}
uint16_t saturating_decrement(uint16_t v) noexcept {
	return v == 0 ? v : uint16_t(v - 1);
}

void rebels_take_control(sys::state& ws, dcon::province_id p, dcon::rebel_faction_id r) {
	auto& c = ws.container;
	if(c.province_rebel_control.rebel_faction[p] != r) {
		c.province.last_control_change[p] = ws.current_date;
		if(auto const owner = c.province_ownership.nation[p]; owner) {
			bool const overseas = provinces::is_overseas(ws, p);
			if(!c.province_rebel_control.rebel_faction[p]) {
				c.nation.rebel_controlled_count[owner] = saturating_increment(c.nation.rebel_controlled_count[owner]);
				if(!overseas)
					c.nation.central_rebel_controlled[owner] =
						saturating_increment(c.nation.central_rebel_controlled[owner]);
			}
			if(c.province_control.nation[p] == owner) {
				c.nation.occupied_count[owner] = saturating_increment(c.nation.occupied_count[owner]);
				if(c.province.is_blockaded.get(p) && !overseas)
					c.nation.central_blockaded[owner] = saturating_decrement(c.nation.central_blockaded[owner]);
			}
		}
		c.province_rebel_control_set_rebel_faction(p, r);
		c.province_control_set_nation(p, dcon::nation_id{});
		ws.military_access_changed = 1;
	}
	eject_ships(ws, p);

	auto const type = c.rebel_faction.type[r];
	if(!type)
		return;
	// A rebel type without a condition wins its sieges unconditionally.
	auto const condition = c.rebel_type.siege_won_trigger[type];
	if(condition && !trigger::evaluate(ws, condition, p.index(), p.index(), r.index()))
		return;
	auto const rises_in = c.rebellion_within.ruler[r];
	uint32_t const first = (uint32_t(r.index()) * 16u) ^ uint32_t(rises_in.index());
	(void)effect::execute(ws, c.rebel_type.siege_won_effect[type], p.index(), p.index(), r.index(), first,
		ws.current_date.value);
}

} // namespace

void update_sieges(sys::state& ws) {
	uint32_t const land = provinces::land_province_count(ws);
	auto& out = results();
	out.new_controller.assign(land, dcon::nation_id{});
	out.new_rebel_controller.assign(land, dcon::rebel_faction_id{});
	out.ended.clear();
	// On the game thread: most provinces hold no siege, and the loop over them costs less than
	// starting a parallel loop and reading on other processors what this one just wrote. A province
	// without armies whose progress is +0 keeps it (the decay stops at +0) and takes no roll, so it
	// is passed over; any other bits of its progress (-0, a NaN) are computed.
	auto& c = ws.container;
	float const* const progress = c.province.siege_progress.rows();
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		if(std::bit_cast<uint32_t>(progress[i]) != 0u || !c.army_location_of_location(p).empty())
			compute_siege(ws, p, out);
	}
	// The ended sieges were listed in ascending id; a completion adds none.
	for(size_t k = 0; k < out.ended.size(); ++k)
		complete_siege(ws, out.ended[k]);
}

void complete_siege(sys::state& ws, dcon::province_id p) {
	auto& out = results();
	size_t const i = size_t(p.index());
	if(!p || i >= out.new_controller.size())
		return;
	if(auto const taker = out.new_controller[i]; taker) {
		out.new_controller[i] = dcon::nation_id{};
		out.new_rebel_controller[i] = dcon::rebel_faction_id{};
		provinces::set_province_controller(ws, p, taker);
		eject_ships(ws, p);
		auto const former = ws.container.province.former_controller[p];
		if(notification::wanted(ws)) {
			// The former controller, or the rebels who held the province when there was none.
			auto const rebels = ws.container.province.former_rebel_controller[p];
			auto const rebel_type = rebels ? ws.container.rebel_faction.type[rebels] : dcon::rebel_type_id{};
			notification::post(ws, notification::message_type::siegeover, "msg_siegeover_title",
				[p, was = notification::identity_at_posting(ws, former),
					rebel_name = rebel_type ? ws.container.rebel_type.name[rebel_type] : dcon::text_key{},
					now = notification::identity_at_posting(ws, taker)](sys::state& st, text::layout_base& lw) {
					text::add_line_with_variable(st, lw, "msg_siegeover_1", text::variable::x, p);
					if(was)
						text::add_line_with_variable(st, lw, "msg_siegeover_2", text::variable::x, was);
					else
						text::add_line_with_variable(st, lw, "msg_siegeover_3", text::variable::x, rebel_name);
					text::add_line_with_variable(st, lw, "msg_siegeover_4", text::variable::x, now);
				},
				taker, former);
		}
		// Idle rebel hunters of players in the province look for their next target.
		auto& c = ws.container;
		for(auto a : c.army_location_of_location(p)) {
			auto const owner = c.army_control.controller[a];
			if(c.army.is_rebel_hunter.get(a) && owner && c.nation.is_player_controlled.get(owner) &&
				!c.army_get_battle(a) && !c.army_get_navy(a) && !c.army.arrival_time[a])
				send_rebel_hunter(ws, a, p);
		}
	} else if(auto const rebels = out.new_rebel_controller[i]; rebels) {
		out.new_rebel_controller[i] = dcon::rebel_faction_id{};
		rebels_take_control(ws, p, rebels);
	}
}

bool rebels_in_province(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	for(auto a : c.army_location_of_location(p))
		if(c.army_rebel_control.controller[a])
			return true;
	return false;
}

} // namespace military
