// Naval battles: a month of many battles gives the same bytes with one worker and with four.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/parallel.hpp"
#include "tests/gamerules/military/naval_world.hpp"

namespace military_naval_parallel_test {

namespace {

using namespace naval_test;

template<typename T>
void append(std::vector<uint8_t>& out, T const& v) {
	uint8_t bytes[sizeof(T)];
	std::memcpy(bytes, &v, sizeof(T));
	out.insert(out.end(), bytes, bytes + sizeof(T));
}

struct outcome {
	std::vector<uint8_t> bytes;
	uint16_t battles_ended = 0;
	uint32_t ships_left = 0;
};

// Thirty days of a dozen battles, then every byte the battles could have written.
outcome run(uint32_t workers) {
	parallel::set_worker_count(workers);
	world w;
	auto& s = w.state();
	auto& c = w.con();
	w.set_stats(0, cruiser, 0.4f, 10.0f, 5.0f, 4.0f, 0.5f);
	w.set_stats(1, cruiser, 0.5f, 12.0f, 4.0f, 5.0f, 0.4f);
	w.set_stats(0, battleship, 0.2f, 30.0f, 20.0f, 0.0f, 1.0f);
	w.set_stats(1, battleship, 0.25f, 28.0f, 22.0f, 0.0f, 0.9f);
	for(int32_t k = 0; k < 12; ++k) {
		auto const b = w.make_battle(k % 2 == 0, uint8_t((k * 37) & 0x77), k % 7);
		std::initializer_list<int32_t> const small = {cruiser, battleship};
		std::initializer_list<int32_t> const large = {cruiser, cruiser, battleship, transport};
		auto const a = w.add_navy(0, sea, k % 3 == 0 ? large : small);
		auto const d = w.add_navy(1, sea, k % 3 == 1 ? large : small);
		for(auto v : {a, d}) {
			float x = 0.1f * float(k);
			for(auto ship : c.navy_membership_of_navy(v)) {
				c.ship.experience[ship] = x;
				c.ship.org[ship] = 0.6f + x;
				x = x * 0.5f + 0.05f;
			}
		}
		military::add_navy_to_battle(s, a, b, military::war_role::attacker);
		military::add_navy_to_battle(s, d, b, military::war_role::defender);
	}
	for(int32_t day = 0; day < 30; ++day) {
		military::update_naval_combat(s);
		s.current_date += 1;
	}

	outcome result;
	auto& out = result.bytes;
	result.battles_ended = c.war.number_of_battles[w.war];
	for(auto ship : c.ship_range())
		result.ships_left += c.ship_is_valid(ship) ? 1 : 0;
	for(uint32_t i = 0; i < c.ship_size(); ++i) {
		auto const ship = dcon::ship_id::from_index(int32_t(i));
		append(out, c.ship_is_valid(ship));
		append(out, c.ship.strength[ship]);
		append(out, c.ship.org[ship]);
		append(out, c.ship.experience[ship]);
	}
	for(uint32_t i = 0; i < c.naval_battle_size(); ++i) {
		auto const b = dcon::naval_battle_id::from_index(int32_t(i));
		append(out, c.naval_battle_is_valid(b));
		append(out, c.naval_battle.dice_rolls[b]);
		append(out, c.naval_battle.attacker_loss_value[b]);
		append(out, c.naval_battle.defender_loss_value[b]);
		append(out, c.naval_battle.attacker_big_ships_lost[b]);
		append(out, c.naval_battle.attacker_small_ships_lost[b]);
		append(out, c.naval_battle.defender_big_ships_lost[b]);
		append(out, c.naval_battle.defender_small_ships_lost[b]);
		for(auto const& slot : c.naval_battle.slots.get(b))
			append(out, slot);
	}
	for(uint32_t i = 0; i < c.navy_size(); ++i) {
		auto const v = dcon::navy_id::from_index(int32_t(i));
		append(out, c.navy_get_battle(v));
		append(out, c.navy_get_controller(v));
	}
	append(out, c.war.number_of_battles[w.war]);
	append(out, c.war.attacker_battle_score[w.war]);
	append(out, c.war.defender_battle_score[w.war]);
	append(out, c.nation.prestige[nation(0)]);
	append(out, c.nation.prestige[nation(1)]);
	return result;
}

TEST(naval_parallel, one_and_four_workers_give_the_same_bytes) {
	auto const one = run(1);
	auto const four = run(4);
	parallel::set_worker_count(0);
	// The month saw battles won and ships sunk, so the comparison covers fought battles.
	EXPECT_GT(one.battles_ended, 0);
	EXPECT_LT(one.ships_left, 12u * 2u * 2u + 4u * 4u);
	ASSERT_EQ(one.bytes.size(), four.bytes.size());
	EXPECT_TRUE(one.bytes == four.bytes);
}

} // namespace

} // namespace military_naval_parallel_test
