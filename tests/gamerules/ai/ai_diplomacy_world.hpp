// The war world prepared for the computer players' diplomacy: every nation computer-run, military
// scores, borders, continents, alliances and spheres set by the tests. The fixture's casus belli types
// that need no fabrication lose that bit, so that only what a test gives a nation makes a casus belli
// usable.
//
//   nation 0 borders 1, 2 and 4 (the hub of most tests); nation 3 is a vassal of nation 2;
//   nation 5 owns nothing. Every capital lies on continent A.
#pragma once
#include <cstdint>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_test {

using war_test::nation;

struct diplomacy_world : war_test::world {
	dcon::modifier_id continent_a;
	dcon::modifier_id continent_b;

	diplomacy_world() {
		auto& c = con();
		continent_a = c.create_modifier();
		continent_b = c.create_modifier();
		for(int32_t p = 0; p < war_test::province_count; ++p)
			c.province.continent[war_test::prov(p)] = continent_a;
		for(auto cb : {plain, status_quo, colony})
			c.cb_type.type_bits[cb] &= ~military::cb_flag::always;
		border(0, 1);
		border(0, 2);
		border(0, 4);
	}

	void border(int32_t a, int32_t b) {
		(void)con().create_nation_adjacency(nation(a), nation(b));
	}
	void score(int32_t n, uint16_t v) {
		con().nation.military_score[nation(n)] = v;
	}
	// Every nation's score at once, nations 0 to 5.
	void scores(std::array<uint16_t, war_test::nation_count> const& v) {
		for(int32_t n = 0; n < war_test::nation_count; ++n)
			score(n, v[size_t(n)]);
	}
	void ally(int32_t a, int32_t b) {
		nations::make_alliance(state(), nation(a), nation(b));
	}
	bool allied(int32_t a, int32_t b) {
		return nations::are_allied(state(), nation(a), nation(b));
	}
	float relation(int32_t a, int32_t b) {
		auto const rel = con().find_diplomatic_relation(nation(a), nation(b));
		return rel ? con().diplomatic_relation.value[rel] : 0.0f;
	}
	void set_relation(int32_t a, int32_t b, float v) {
		auto rel = con().find_diplomatic_relation(nation(a), nation(b));
		if(!rel)
			rel = con().create_diplomatic_relation(nation(a), nation(b));
		con().diplomatic_relation.value[rel] = v;
	}
	void player(int32_t n, bool on = true) {
		con().nation.is_player_controlled.set(nation(n), on);
	}
	void threatened(int32_t n, bool on = true) {
		con().nation.ai_is_threatened.set(nation(n), on);
	}
	void rival(int32_t n, int32_t r) {
		con().nation.ai_rival[nation(n)] = r < 0 ? dcon::nation_id{} : nation(r);
	}
	// -1 for none.
	int32_t rival_of(int32_t n) {
		auto const r = con().nation.ai_rival[nation(n)];
		return r ? r.index() : -1;
	}
	void sphere(int32_t member, int32_t leader) {
		con().nation.in_sphere_of[nation(member)] = leader < 0 ? dcon::nation_id{} : nation(leader);
	}
	void move_capital_to(int32_t n, dcon::modifier_id continent) {
		con().province.continent[con().nation.capital[nation(n)]] = continent;
	}
	// A war of attacker against defender (with their subjects) over the plain cb.
	dcon::war_id war(int32_t attacker, int32_t defender) {
		return military::create_war(state(), nation(attacker), nation(defender), plain, {}, {}, {});
	}
	// n holds a fabricated casus belli of type cb against target.
	void give_cb(int32_t n, int32_t target, dcon::cb_type_id cb) {
		military::available_cb const held[] = {{sys::date{}, uint16_t(nation(target).value), cb.value}};
		con().nation.available_cbs.assign(nation(n), held);
	}
};

} // namespace ai_test
