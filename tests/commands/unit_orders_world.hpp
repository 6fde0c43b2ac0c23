// The movement tests' small world (four nations, eight land provinces in a chain, two seas) made
// ready for commands: the scene takes orders, the ports are coastal, the leader traits score, and
// helpers run records through the one dispatch the game loop uses.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "commands/commands.hpp"
#include "tests/gamerules/military/movement_world.hpp"

namespace orders_test {

using movement_test::add_army;
using movement_test::add_navy;
using movement_test::nation;
using movement_test::prov;

// Leader traits of the movement world: 1 a fast personality (speed 0.25), 3 a slow background
// (speed -0.5). A leader's score is the sum of its traits' values times (1 + prestige).
inline constexpr int32_t fast_personality = 1;

inline std::unique_ptr<sys::state> make_world() {
	auto ws = movement_test::make_world();
	ws->current_scene.id = ui::scene_id::in_game;
	for(int32_t p : {0, 1, 5})
		ws->container.province.is_coast.set(prov(p), true);
	ws->game_seed = 0x0badc0deu;
	return ws;
}

// A general (admiral) of nation n with a fast personality and the given prestige: score
// 0.25 × (1 + prestige).
inline dcon::leader_id add_leader(sys::state& ws, int32_t n, float prestige) {
	auto& c = ws.container;
	auto const l = c.create_leader();
	c.leader_set_nation(l, nation(n));
	c.leader.personality[l] = dcon::leader_trait_id::from_index(fast_personality);
	c.leader.prestige[l] = prestige;
	return l;
}

// Runs one record through validation and execution, as the game loop does.
template<typename Payload>
void run(sys::state& ws, command::command_type type, int32_t source, Payload const& payload) {
	command::execute_command(ws, command::make_record(type, nation(source), payload));
}
inline void run(sys::state& ws, command::command_type type, int32_t source) {
	command::execute_command(ws, command::make_record(type, nation(source)));
}

// The regiments (ships) of a unit in list order.
inline std::vector<dcon::regiment_id> regiments_of(sys::state const& ws, dcon::army_id a) {
	auto const list = ws.container.army_membership_of_army(a);
	return std::vector<dcon::regiment_id>(list.begin(), list.end());
}
inline std::vector<dcon::ship_id> ships_of(sys::state const& ws, dcon::navy_id v) {
	auto const list = ws.container.navy_membership_of_navy(v);
	return std::vector<dcon::ship_id>(list.begin(), list.end());
}

// Every live army (navy) id, in id order.
inline std::vector<dcon::army_id> live_armies(sys::state const& ws) {
	std::vector<dcon::army_id> out;
	for(auto a : ws.container.army_range())
		out.push_back(a);
	return out;
}
inline std::vector<dcon::navy_id> live_navies(sys::state const& ws) {
	std::vector<dcon::navy_id> out;
	for(auto v : ws.container.navy_range())
		out.push_back(v);
	return out;
}

} // namespace orders_test
