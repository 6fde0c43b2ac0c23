// Strength estimates shared by the computer players, and who runs an army.
#include "gamerules/ai/ai.hpp"
#include "gamerules/military/wars.hpp"

namespace ai {

namespace {

// The threat factor within four years of the nation's last lost war ...
inline constexpr float recent_loss_threat_factor = 1.8f;
// ... and otherwise.
inline constexpr float threat_factor_base = 1.2f;

// Calls f(ally) for each nation allied with n, in the order of n's relation list.
template<typename F>
void for_each_ally(sys::state const& ws, dcon::nation_id n, F&& f) {
	for(auto rel : ws.container.diplomatic_relation_of_related_nations(n)) {
		if(auto const ally = ally_of(ws, rel, n))
			f(ally);
	}
}

} // namespace

// Adds the scores of n's direct subjects only; a subject's own subjects are not followed. A score
// of 40 with subjects at 10 and 5 gives 55.
float military_strength(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	float total = float(con.nation.military_score[n]);
	for(auto subject : con.overlord_of_ruler(n))
		total += float(con.nation.military_score[subject]);
	return total;
}

float estimate_defensive_strength(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	float total = military_strength(ws, n);
	for_each_ally(ws, n, [&](dcon::nation_id ally) {
		// An ally that is also n's subject is already in the starting total, so adding it here
		// would count it twice.
		if(con.overlord.ruler[ally] != n)
			total += military_strength(ws, ally);
	});
	if(auto const leader = con.nation.in_sphere_of[n])
		total += military_strength(ws, leader);
	return total;
}

// Sums the allies' strength only: n's own is left out, and with no qualifying ally the result is
// 0.
float estimate_allied_offensive_strength(sys::state const& ws, dcon::nation_id n, dcon::nation_id target) {
	auto const& con = ws.container;
	float total = 0.0f;
	for_each_ally(ws, n, [&](dcon::nation_id ally) {
		if(con.overlord.ruler[ally] != n && military::has_usable_cb_against(ws, ally, target) &&
			!military::has_truce_with(ws, ally, target))
			total += military_strength(ws, ally);
	});
	return ws.defines.bramo_ai_offensive_strength_overestimate * total;
}

float threat_factor(sys::state const& ws, dcon::nation_id n) {
	auto const lost = ws.container.nation.last_war_loss[n];
	// 1460 days is four years of 365. The comparison is strict, so day 1460 after the loss already
	// gives the base factor, as does an unset date.
	return lost && ws.current_date < lost + 1460 ? recent_loss_threat_factor : threat_factor_base;
}

bool stronger_first::operator()(dcon::nation_id a, dcon::nation_id b) const {
	float const sa = military_strength(*ws, a);
	float const sb = military_strength(*ws, b);
	if(sa != sb)
		return sa > sb;
	// Equal strengths fall back to the higher index, which keeps the order strict and repeatable.
	// weaker_first breaks ties the same way, so it is not the exact reverse of this order.
	return a.index() > b.index();
}

bool weaker_first::operator()(dcon::nation_id a, dcon::nation_id b) const {
	float const sa = military_strength(*ws, a);
	float const sb = military_strength(*ws, b);
	if(sa != sb)
		return sa < sb;
	return a.index() > b.index();
}

bool army_is_ai_controlled(sys::state const& ws, dcon::army_id a) {
	auto const& con = ws.container;
	auto const controller = con.army_control.controller[a];
	// The army's own flag decides when the controller is a player or there is none.
	return (controller && !con.nation.is_player_controlled.get(controller)) || con.army.is_ai_controlled.get(a);
}

// Finds units through n's control lists, so it reaches only those n still controls when it is
// called. The armies' is_ai_controlled flag stays as it was.
void remove_ai_data(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	for(auto a : con.army_control_of_controller(n)) {
		con.army.ai_activity[a] = 0;
		con.army.ai_province[a] = dcon::province_id{};
	}
	for(auto v : con.navy_control_of_controller(n))
		con.navy.ai_activity[v] = 0;
}

} // namespace ai
