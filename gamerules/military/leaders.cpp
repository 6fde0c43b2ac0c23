// Generals and admirals: creation with drawn traits, name and prestige, death of age, the monthly
// leadership points and the automatic recruitment of leaders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/rng.hpp"
#include "gamerules/military/unit_order_checks.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/units_common.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/demographics.hpp"
#include "platform/parallel.hpp"
#include "text/lines.hpp"

namespace military {

namespace {

// A leader whose unit is in a battle is this many times as likely to die of age.
inline constexpr float battle_death_factor = 2.0f;
// A leader's daily chance to die of age is (years of age) / the age death factor / this.
inline constexpr float leader_death_divisor = 11000.0f;
// A nation recruits leaders while its leadership points exceed this many times the recruit cost.
inline constexpr float leader_recruit_reserve = 3.0f;

// Leaders older than this many days may die of age.
constexpr int32_t leader_death_age = 9490;

// ⌊count × word / 2^32⌋: a uniform index below count from one 32-bit word.
uint32_t scaled_index(uint32_t count, uint32_t word) noexcept {
	return uint32_t((uint64_t(count) * word) >> 32);
}

// The first army (navy) of the nation, in its list, that has no leader.
dcon::army_id first_army_without_general(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	for(auto a : c.army_control_of_controller(n))
		if(!c.army_leadership.general[a])
			return a;
	return {};
}
dcon::navy_id first_navy_without_admiral(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	for(auto v : c.navy_control_of_controller(n))
		if(!c.navy_leadership.admiral[v])
			return v;
	return {};
}

// Whether a nation that no person plays recruits a general (else an admiral): generals while it
// has fewer than armies, then admirals while fewer than navies, then whichever keeps the ratio.
bool computer_wants_general(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	int32_t generals = 0;
	int32_t admirals = 0;
	for(auto l : c.leader_loyalty_of_nation(n)) {
		if(c.leader.is_admiral.get(l))
			++admirals;
		else
			++generals;
	}
	int32_t const armies = int32_t(c.army_control_of_controller(n).size());
	int32_t const navies = int32_t(c.navy_control_of_controller(n).size());
	if(generals < armies)
		return true;
	if(admirals < navies)
		return false;
	if(admirals > 0 && navies > 0 && float(generals) / float(admirals) > float(armies) / float(navies))
		return false;
	return true;
}

// Monthly leadership points of one nation.
void update_leadership_points(sys::state& ws, dcon::nation_id n) noexcept {
	auto& c = ws.container;
	if(c.nation.owned_province_count[n] == 0) {
		c.nation.leadership_points[n] = 0.0f;
		return;
	}
	auto const officers = ws.culture_definitions.officers;
	float ratio = 0.0f;
	if(officers) {
		float const officer_population = c.nation.demographics.get(n, demographics::to_key(ws, officers));
		float const total = c.nation.demographics.get(n, demographics::key(demographics::total));
		float const share = officer_population / std::max(total, 1.0f);
		float const optimum = c.pop_type.research_optimum[officers];
		// Without a usable optimum any officer population counts as enough.
		ratio = optimum > 0.0f ? std::min(1.0f, share / optimum) : (officer_population > 0.0f ? 1.0f : 0.0f);
	}
	float const leadership = nations::national_modifier(ws, n, sys::national_mod_offsets::leadership);
	float const modifier = nations::national_modifier(ws, n, sys::national_mod_offsets::leadership_modifier);
	float const amount = float(ws.culture_definitions.officer_leadership_points);
	float const gained = (1.0f + modifier) * leadership + amount * ratio;
	if(std::isfinite(gained))
		c.nation.leadership_points[n] = c.nation.leadership_points[n] + gained;
}

} // namespace

dcon::leader_id create_leader(sys::state& ws, dcon::nation_id n, bool is_general) {
	auto& c = ws.container;
	auto const l = c.create_leader();
	if(!l)
		return l;
	c.leader.is_admiral.set(l, !is_general);

	uint32_t const g = uint32_t(l.index()) ^ (uint32_t(n.index()) * 64u);
	auto const traits = rng::random128(ws, g);
	uint32_t const w0 = uint32_t(traits.first >> 32);
	uint32_t const w2 = uint32_t(traits.second >> 32);
	// Personalities are the traits below the first background, backgrounds the rest; the first of
	// each group (no_personality, no_background) is never drawn.
	uint32_t const first_background = ws.military_definitions.first_background_trait.value;
	uint32_t const trait_count = c.leader_trait_size();
	if(first_background > 2)
		c.leader.personality[l] = dcon::leader_trait_id(uint16_t(2 + scaled_index(first_background - 2, w0)));
	if(first_background > 0 && trait_count > first_background)
		c.leader.background[l] =
			dcon::leader_trait_id(uint16_t(first_background + 1 + scaled_index(trait_count - first_background, w2)));

	auto const names = rng::random128(ws, g + 1);
	if(auto const culture = n ? c.nation.primary_culture[n] : dcon::culture_id{}) {
		auto const last_names = c.culture.last_names.get(culture);
		if(!last_names.empty())
			c.leader.name[l] = last_names[scaled_index(uint32_t(last_names.size()), uint32_t(names.first >> 32))];
	}
	c.leader.since[l] = ws.current_date;
	uint32_t const u = uint32_t(rng::random64(ws, g + 1));
	c.leader.prestige[l] = float(scaled_index(100, u)) / 100.0f * ws.defines.leader_max_random_prestige;
	if(n) {
		c.leader_set_nation(l, n);
		c.nation.leadership_points[n] -= ws.defines.leader_recruit_cost;
	}
	return l;
}

void kill_leader(sys::state& ws, dcon::leader_id l) {
	auto& c = ws.container;
	if(!c.leader_is_valid(l))
		return;
	auto const n = c.leader_get_nation(l);
	auto const army = c.army_leadership_of_general(l);
	auto const navy = c.navy_leadership_of_admiral(l);
	if(n && n == ws.local_player_nation && (army || navy)) {
		// The leader's name and where its unit stands, taken before the leader goes.
		notification::post(ws, notification::message_type::leader_dies, "msg_leader_died_title",
			[general = bool(army), name = c.leader.name[l],
				where = army ? c.army_get_location(army) : c.navy_get_location(navy)](sys::state& st, text::layout_base& lw) {
				text::add_line_with_two_variables(st, lw, general ? "msg_leader_died_1" : "msg_leader_died_2",
					text::variable::x, st.to_string_view(name), text::variable::y, where);
			},
			n);
	}
	c.delete_leader(l);
}

void update_leader_deaths(sys::state& ws) {
	auto& c = ws.container;
	float const factor = ws.defines.leader_age_death_factor;
	if(!detail::usable_divisor(factor))
		return;
	for(uint32_t i = c.leader_size(); i-- > 0;) {
		auto const l = dcon::leader_id::from_index(int32_t(i));
		if(!c.leader_is_valid(l))
			continue;
		int32_t const age = ws.current_date - c.leader.since[l];
		if(age <= leader_death_age)
			continue;
		auto const army = c.army_leadership_of_general(l);
		auto const navy = c.navy_leadership_of_admiral(l);
		bool const in_battle = (army && c.army_battle_participation.battle[army]) ||
			(navy && c.navy_battle_participation.battle[navy]);
		float const f = in_battle ? battle_death_factor : 1.0f;
		float const chance = f * (float(age) / 365.0f) / factor / leader_death_divisor * 4294967296.0f;
		auto const threshold = uint32_t(detail::saturate(chance, 0, UINT32_MAX));
		if(uint32_t(rng::random64(ws, i)) < threshold)
			kill_leader(ws, l);
	}
}

void update_leaders(sys::state& ws) {
	auto& c = ws.container;
	parallel::for_each_block_range(0, c.nation_size(), parallel::ids_per_line, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			update_leadership_points(ws, dcon::nation_id::from_index(int32_t(i)));
	});

	// Idle leaders of player-controlled nations that ask for it go to the first army (navy) without a
	// leader that the player could give them.
	for(auto n : c.nation_range()) {
		if(!c.nation.is_player_controlled.get(n) || !c.nation.auto_assign_leaders.get(n))
			continue;
		for(auto l : c.leader_loyalty_of_nation(n)) {
			if(c.army_leadership_of_general(l) || c.navy_leadership_of_admiral(l))
				continue;
			if(c.leader.is_admiral.get(l)) {
				for(auto v : c.navy_control_of_controller(n)) {
					if(!c.navy_leadership.admiral[v] && command::can_change_admiral(ws, n, v, dcon::leader_id{})) {
						c.navy_set_admiral(v, l);
						break;
					}
				}
			} else {
				for(auto a : c.army_control_of_controller(n)) {
					if(!c.army_leadership.general[a] && command::can_change_general(ws, n, a, dcon::leader_id{})) {
						c.army_set_general(a, l);
						break;
					}
				}
			}
		}
	}

	float const threshold = leader_recruit_reserve * ws.defines.leader_recruit_cost;
	for(auto n : c.nation_range()) {
		if(!(c.nation.leadership_points[n] > threshold))
			continue;
		bool const general = c.nation.is_player_controlled.get(n) ? !c.nation.auto_create_admirals.get(n)
			: computer_wants_general(ws, n);
		auto const l = create_leader(ws, n, general);
		if(!l)
			continue;
		if(general) {
			if(auto const a = first_army_without_general(ws, n))
				c.army_set_general(a, l);
		} else {
			if(auto const v = first_navy_without_admiral(ws, n))
				c.navy_set_admiral(v, l);
		}
	}
}

} // namespace military
