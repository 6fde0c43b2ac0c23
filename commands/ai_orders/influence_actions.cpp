// The computer great powers spend their influence each month: raising opinion up to friendly, then
// taking the nation into their sphere or out of another's; in their own sphere they work against the
// other great powers that have influence there.
#include "commands/ai_orders/orders.hpp"
#include "gamerules/ai/influence.hpp"
#include "gamerules/ai/ai.hpp"

#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "commands/commands.hpp"
#include "commands/influence.hpp"
#include "platform/assertion.hpp"

#include <algorithm>
#include <vector>

namespace ai {

namespace inf = nations::influence;

namespace {

struct scratch {
	std::vector<dcon::gp_relationship_id> rivals;
	bool in_use = false;
};
thread_local scratch buffers;

// The great powers other than p whose influence at t would let them pull t out of p's sphere, told
// through the decrease_opinion command. It travels as a real command so that every machine of a network
// game runs it once: a client's posts would be refused by the host, so only the single player and the
// host post.
void undermine_rivals(sys::state& ws, dcon::nation_id p, dcon::nation_id t) {
	auto const& con = ws.container;
	if(ws.network_mode == sys::network_mode_type::client)
		return;
	float const threshold = 0.75f * ws.defines.removefromsphere_influence_cost;
	auto& rows = buffers.rivals;
	auto const list = con.gp_relationship_of_influence_target(t);
	rows.assign(list.begin(), list.end());
	std::sort(rows.begin(), rows.end(), [](auto a, auto b) { return a.index() < b.index(); });
	for(auto r : rows) {
		if(!con.nation.in_sphere_of[t])
			break;
		auto const g = con.gp_relationship.great_power[r];
		if(g == p || !con.nation.is_great_power.get(g) || !(con.gp_relationship.influence[r] >= threshold))
			continue;
		if(!command::can_decrease_opinion(ws, p, { t, g }))
			continue;
		command::influence_action_data d;
		d.target = t;
		d.rival = g;
		command::post_from_game_thread(ws, command::make_record(command::command_type::decrease_opinion, p, d));
	}
}

} // namespace

void perform_influence_actions(sys::state& ws) {
	auto& con = ws.container;
	scratch_use const hold(buffers.in_use, "the influence action step is not re-entered");
	float const increase_cost = ws.defines.increaseopinion_influence_cost;
	float const remove_cost = ws.defines.removefromsphere_influence_cost;
	float const add_cost = ws.defines.addtosphere_influence_cost;
	for(uint32_t i = 0; i < con.gp_relationship_size(); ++i) {
		auto const r = dcon::gp_relationship_id::from_index(int32_t(i));
		auto const p = con.gp_relationship.great_power[r];
		auto const t = con.gp_relationship.influence_target[r];
		if(!p || !t)
			continue;
		uint8_t const status = con.gp_relationship.status[r];
		if(con.nation.is_player_controlled.get(p) || (status & inf::is_banned) != 0 || military::are_at_war(ws, p, t))
			continue;
		uint8_t const level = uint8_t(status & inf::level_mask);
		float const influence = con.gp_relationship.influence[r];
		if(level == inf::level_in_sphere) {
			undermine_rivals(ws, p, t);
			continue;
		}
		// Each execution runs only where its command would be accepted from this great power.
		if(influence >= increase_cost && level != inf::level_friendly) {
			if(command::can_increase_opinion(ws, p, { t }))
				command::execute_increase_opinion(ws, p, { t });
		} else if(auto const leader = con.nation.in_sphere_of[t];
				  influence >= remove_cost && leader && level == inf::level_friendly) {
			if(command::can_remove_from_sphere(ws, p, { t, leader }))
				command::execute_remove_from_sphere(ws, p, { t, leader });
		} else if(influence >= add_cost && !leader && level == inf::level_friendly) {
			if(command::can_add_to_sphere(ws, p, { t }))
				command::execute_add_to_sphere(ws, p, { t });
		}
	}
}

} // namespace ai
