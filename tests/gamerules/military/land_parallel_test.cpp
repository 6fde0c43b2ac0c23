// The daily pass over all land battles gives the same bytes with one worker and with four, and ends
// the battles that produced a result.
#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <vector>

#include "gamerules/military/land_battles.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/military/land_world.hpp"

namespace military_land_parallel_test {

namespace {

using namespace land_test;
using military::crossing_type;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// Must be even and match the world's own split: nation 0 owns provinces 0 to 23 and nation 1 owns
// 24 to 47, which the choice of defender below relies on.
constexpr int32_t provinces = 48;

// One battle in every province: varied sides, sizes, strengths, generals, forts and dig-in; some
// against rebels. Battles near the end of the table are nearly over.
std::unique_ptr<world> make_battles() {
	auto w = std::make_unique<world>(provinces);
	auto& c = w->c;
	auto& t = c.leader_trait;
	t.attack[trait(bold)] = 1.0f;
	t.experience[trait(bold)] = 0.3f;
	t.defense[trait(veteran)] = 2.0f;
	t.organisation[trait(veteran)] = 0.4f;
	t.organisation[trait(no_personality)] = 0.1f;
	w->stats(0, artillery).attack_or_gun_power = 5.0f;
	w->stats(1, cavalry).attack_or_gun_power = 3.0f;
	w->stats(1, artillery).support = 0.7f;
	w->national(0, nmod::military_tactics) = 0.3f;
	w->national(1, nmod::land_organisation) = 0.15f;
	c.nation.has_gas_attack.set(nation(0), true);
	for(int32_t p = 0; p < provinces; ++p) {
		w->fort(p) = uint8_t(p % 4);
		w->provincial(p, pmod::defence) = float(p % 3);
		// Both sides walk this table from different offsets. For p = 7 the attacker gets 2 + 2 = 4
		// regiments from index 2 (artillery, engineers, infantry, infantry) and the defender 1 +
		// 49 % 6 = 2 from index 1 (cavalry, artillery).
		int32_t const mix[5] = {infantry, cavalry, artillery, engineers, infantry};
		std::vector<int32_t> own, other;
		for(int32_t i = 0; i < 2 + p % 5; ++i)
			own.push_back(mix[(p + i) % 5]);
		for(int32_t i = 0; i < 1 + (p * 7) % 6; ++i)
			other.push_back(mix[(p * 3 + i) % 5]);
		bool const rebels = p % 6 == 5;
		// The province's owner defends, and 1 - defender_nation picks the other of nations 0 and
		// 1. A controller of -1 makes world::army build a rebel army.
		int32_t const defender_nation = p < provinces / 2 ? 0 : 1;
		int32_t const attacker_nation = rebels ? -1 : 1 - defender_nation;
		// Applies to the defender only; attackers keep the default 1.0. It falls from 1.0 in
		// province 0 to 0.61 in province 39, then drops to 0.05 for provinces 40 to 47.
		float const strength = p >= provinces - 8 ? 0.05f : 1.0f - 0.01f * float(p);
		// The defender must already stand in p, with its dig-in set, before the attacker arrives:
		// the arrival creates the battle and takes the dig-in into defender_bonus.
		auto const defender = w->army(defender_nation, p, other, strength);
		c.army.dig_in[defender] = uint8_t(p % 3);
		if(p % 2 == 0)
			(void)w->general(defender_nation, defender, -1, veteran);
		auto const attacker = w->army(attacker_nation, p == 0 ? 1 : p - 1, own);
		if(p % 3 == 0 && !rebels)
			(void)w->general(attacker_nation, attacker, bold, -1);
		for(auto r : c.army_membership_of_army(attacker))
			c.regiment.experience[r] = 0.01f * float(p % 10);
		military::army_arrives_in_province(w->ws, attacker, prov(p), p % 4 == 1 ? crossing_type::river : crossing_type::none);
	}
	return w;
}

// Copies the object representation, so T must be trivially copyable. Floats are therefore compared
// bit by bit: a difference in the last bit counts, and so does 0.0 against -0.0.
template<typename T>
void append(std::vector<uint8_t>& out, T const& v) {
	auto const at = out.size();
	// Resizing may move the buffer, so the write position is kept as an offset and data() is read
	// only afterwards.
	out.resize(at + sizeof(T));
	std::memcpy(out.data() + at, &v, sizeof(T));
}

// Every value the battles read or write, as bytes.
std::vector<uint8_t> snapshot(world const& w) {
	auto const& c = w.c;
	std::vector<uint8_t> out;
	for(uint32_t i = 0; i < c.regiment_size(); ++i) {
		auto const r = dcon::regiment_id::from_index(int32_t(i));
		append(out, c.regiment.strength[r]);
		append(out, c.regiment.org[r]);
		append(out, c.regiment.experience[r]);
		append(out, c.regiment.pending_damage[r]);
		append(out, c.regiment_get_army(r));
	}
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		append(out, c.army_is_valid(a));
		append(out, c.army_get_location(a));
		append(out, c.army_get_battle(a));
		append(out, c.army_control.controller[a]);
		append(out, c.army_rebel_control.controller[a]);
		append(out, c.army.is_retreating.get(a));
		append(out, c.army.dig_in[a]);
		for(auto q : c.army.path.get(a))
			append(out, q);
	}
	auto const& lb = c.land_battle;
	for(uint32_t i = 0; i < c.land_battle_size(); ++i) {
		auto const b = dcon::land_battle_id::from_index(int32_t(i));
		// The validity flag is written even for an ended battle, so a battle that ends on a
		// different day changes the snapshot although its fields are skipped.
		append(out, c.land_battle_is_valid(b));
		if(!c.land_battle_is_valid(b))
			continue;
		append(out, lb.dice_rolls[b]);
		append(out, lb.defender_bonus[b]);
		append(out, lb.attacker_front_line[b]);
		append(out, lb.attacker_back_line[b]);
		append(out, lb.defender_front_line[b]);
		append(out, lb.defender_back_line[b]);
		for(float v : {lb.attacker_casualties[b], lb.defender_casualties[b], lb.attacker_infantry_lost[b],
				lb.attacker_cav_lost[b], lb.attacker_support_lost[b], lb.defender_infantry_lost[b], lb.defender_cav_lost[b],
				lb.defender_support_lost[b]})
			append(out, v);
		for(auto e : lb.reserves.get(b))
			append(out, e);
	}
	// These totals are shared by many battles, so they would show results being applied in a
	// different order or applied twice.
	append(out, c.war.number_of_battles[w.war]);
	append(out, c.war.attacker_battle_score[w.war]);
	append(out, c.war.defender_battle_score[w.war]);
	for(int32_t n = 0; n < nation_count; ++n)
		append(out, c.nation.prestige[nation(n)]);
	for(uint32_t i = 0; i < c.leader_size(); ++i)
		append(out, c.leader.prestige[dcon::leader_id::from_index(int32_t(i))]);
	return out;
}

// Runs the daily pass for 40 days; the snapshot after each day.
std::vector<std::vector<uint8_t>> run(uint32_t workers) {
	parallel::set_worker_count(workers);
	auto w = make_battles();
	w->ws.local_player_nation = nation(0);
	for(int32_t n = 0; n < 2; ++n)
		w->c.nation.prestige[nation(n)] = 50.0f;
	std::vector<std::vector<uint8_t>> days;
	for(int32_t day = 0; day < 40; ++day) {
		// Snapshot first, then advance the date: entry d holds the state after the pass made on
		// start date + d.
		military::update_land_combat(w->ws);
		days.push_back(snapshot(*w));
		w->ws.current_date += 1;
	}
	// The worker count is not part of the world, so it would otherwise carry over into later
	// tests.
	parallel::set_worker_count(0);
	return days;
}

uint32_t battle_count(world const& w) {
	uint32_t n = 0;
	for(uint32_t i = 0; i < w.c.land_battle_size(); ++i)
		n += w.c.land_battle_is_valid(dcon::land_battle_id::from_index(int32_t(i))) ? 1 : 0;
	return n;
}

TEST(land_battle_update, one_and_four_workers_give_the_same_bytes_every_day) {
	{
		// Checks in a separate world that all 48 battles really started; without them the two runs
		// could match trivially.
		auto w = make_battles();
		ASSERT_EQ(battle_count(*w), uint32_t(provinces));
	}
	auto const one = run(1);
	auto const four = run(4);
	ASSERT_EQ(one.size(), four.size());
	// Stops at the first differing day, the one where the runs part; later days would only repeat
	// the consequences.
	for(size_t d = 0; d < one.size(); ++d)
		ASSERT_EQ(one[d], four[d]) << "day " << d;
}

TEST(land_battle_update, battles_with_a_result_end_the_same_day_and_the_rest_go_on) {
	parallel::set_worker_count(4);
	auto w = make_battles();
	auto& c = w->c;
	// Day one only places the lines.
	military::update_land_combat(w->ws);
	// No battle can end yet for lack of fighters, since both sides have at least one regiment with
	// strength above zero.
	EXPECT_EQ(battle_count(*w), uint32_t(provinces));
	w->ws.current_date += 1;
	uint32_t previous = battle_count(*w);
	bool some_ended = false;
	for(int32_t day = 0; day < 60 && battle_count(*w) > 0; ++day) {
		military::update_land_combat(w->ws);
		w->ws.current_date += 1;
		uint32_t const now = battle_count(*w);
		// Nothing in this loop makes an army arrive, so the count may only fall or stay.
		EXPECT_LE(now, previous);
		some_ended = some_ended || now < previous;
		previous = now;
		// No battle left standing holds a side whose centre is empty.
		for(uint32_t i = 0; i < c.land_battle_size(); ++i) {
			auto const b = dcon::land_battle_id::from_index(int32_t(i));
			if(!c.land_battle_is_valid(b))
				continue;
			// Slot 0 is the centre. Compaction pulls even slots towards it and otherwise fills it
			// from slot 1, so {0, 0, 0, 2, 0, 3} becomes {2, 0, 0, 3, 0, 0}. An empty centre after
			// that means the front has nobody left.
			EXPECT_TRUE(c.land_battle.attacker_front_line[b][0]);
			EXPECT_TRUE(c.land_battle.defender_front_line[b][0]);
		}
	}
	// Guards against a loop whose other checks all hold because no battle ever finished.
	EXPECT_TRUE(some_ended);
	EXPECT_GT(c.war.number_of_battles[w->war], 0);
	parallel::set_worker_count(0);
}

} // namespace

} // namespace military_land_parallel_test
