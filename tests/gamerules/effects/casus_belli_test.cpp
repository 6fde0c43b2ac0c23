// The effects that grant and withdraw casus belli, by every target form, run as stored effects on the
// war services' world (today is day 1000).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_casus_belli_test {

namespace {

using namespace war_test;
namespace ec = effect;
using words = std::vector<uint16_t>;
// One held casus belli: (target index, cb id value, expiration day); sorted, since withdrawals do not
// keep the order.
using held = std::vector<std::tuple<int32_t, uint16_t, uint32_t>>;

uint32_t run(sys::state& s, words const& w, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, this_slot, from_slot, 0, 0);
}

held cbs_of(dcon::data_container const& c, dcon::nation_id n) {
	held out;
	for(auto const& e : c.nation.available_cbs.get(n))
		out.emplace_back(int32_t(e.target) - 1, e.cb_type, e.expiration.value);
	std::sort(out.begin(), out.end());
	return out;
}
void give(dcon::data_container& c, int32_t holder, int32_t target, dcon::cb_type_id cb) {
	military::available_cb e;
	e.target = nation(target).value;
	e.cb_type = cb.value;
	(void)c.nation.available_cbs.push_back(nation(holder), e);
}
// No entry anywhere is held by or aimed at the null nation.
void expect_null_rows_intact(dcon::data_container const& c) {
	EXPECT_EQ(c.nation.available_cbs.size(dcon::nation_id{}), 0u);
	for(int32_t n = 0; n < int32_t(c.nation_size()); ++n)
		for(auto const& e : c.nation.available_cbs.get(nation(n)))
			EXPECT_NE(e.target, 0u) << "nation " << n;
}

// The world's extra objects: a pop in province 9 (nation 4), a state without owner (state 7) and an
// identity nobody holds (id 7).
struct cb_world : world {
	int32_t pop = 0;
	int32_t ownerless_state = 0;
	cb_world() {
		auto& c = con();
		auto const q = c.create_pop();
		c.pop_location_set_province(q, prov(9));
		pop = q.index();
		ownerless_state = c.create_state_instance().index();
		(void)c.create_national_identity();
	}
};

// How a form names the second nation K, with the slots that make it K (-1: none).
struct form_case {
	char const* what;
	int32_t form;        // position in the family: tag, int, this nation/state/province/pop, from nation/province
	uint16_t word;       // the tag or province word of the first two forms
	int32_t this_slot, from_slot;
	int32_t k;           // the nation K, or -1 when the form names none and nothing may change
};
std::vector<form_case> form_cases(cb_world const& w) {
	return {
		{"tag", 0, dcon::national_identity_id::from_index(2).value, -1, -1, 2},
		{"tag nobody holds", 0, 7, -1, -1, -1},
		{"tag beyond the identities", 0, 900, -1, -1, -1},
		{"province id", 1, prov(9).value, -1, -1, 4},
		{"province id of an unowned province", 1, prov(11).value, -1, -1, -1},
		{"province id beyond the provinces", 1, 900, -1, -1, -1},
		{"this nation", 2, 0, 1, -1, 1},
		{"this nation is the primary", 2, 0, 0, -1, -1},
		{"this nation empty", 2, 0, -1, 3, -1},
		{"this nation beyond the nations", 2, 0, 900, -1, -1},
		{"this state", 3, 0, 5, -1, 3},
		{"this state without owner", 3, 0, w.ownerless_state, -1, -1},
		{"this province", 4, 0, 4, -1, 1},
		{"this province unowned", 4, 0, 11, -1, -1},
		{"this pop", 5, 0, w.pop, -1, 4},
		{"this pop beyond the pops", 5, 0, w.pop + 1, -1, -1},
		{"from nation", 6, 0, -1, 5, 5},
		{"from nation empty", 6, 0, 2, -1, -1},
		{"from province", 7, 0, -1, 6, 2},
		{"from province unowned", 7, 0, -1, 11, -1},
	};
}
uint16_t code_of(uint16_t family_tag, int32_t form) {
	return uint16_t(family_tag + form);
}

TEST(casus_belli_effects, grants_by_every_form) {
	static_assert(ec::casus_belli_from_province - ec::casus_belli_tag == 7);
	static_assert(ec::add_casus_belli_from_province - ec::add_casus_belli_tag == 7);
	cb_world w;
	auto& c = w.con();
	for(auto const& r : form_cases(w)) {
		SCOPED_TRACE(r.what);
		for(bool to_primary : {true, false}) {
			SCOPED_TRACE(to_primary ? "casus_belli" : "add_casus_belli");
			for(int32_t n = 0; n < nation_count; ++n)
				c.nation.available_cbs.resize(nation(n), 0);
			uint16_t const family = to_primary ? ec::casus_belli_tag : ec::add_casus_belli_tag;
			words effect{code_of(family, r.form), w.conquest.value, 12};
			if(r.form < 2)
				effect.push_back(r.word);
			EXPECT_EQ(run(w.state(), effect, 0, r.this_slot, r.from_slot), 0u);
			// 12 months of 31 days from day 1000.
			for(int32_t n = 0; n < nation_count; ++n) {
				held expected;
				if(r.k >= 0 && to_primary && n == 0)
					expected = {{r.k, w.conquest.value, 1372u}};
				if(r.k >= 0 && !to_primary && n == r.k)
					expected = {{0, w.conquest.value, 1372u}};
				EXPECT_EQ(cbs_of(c, nation(n)), expected) << "nation " << n;
			}
			expect_null_rows_intact(c);
		}
	}
}

TEST(casus_belli_effects, grant_expiry_and_repeats) {
	cb_world w;
	auto& c = w.con();
	auto& s = w.state();
	// No months, and negative months, never expire; one month is 31 days.
	run(s, {ec::casus_belli_this_nation, w.annex.value, 0}, 0, 1, -1);
	run(s, {ec::casus_belli_this_nation, w.annex.value, uint16_t(int16_t(-3))}, 0, 1, -1);
	run(s, {ec::casus_belli_this_nation, w.plain.value, 1}, 0, 1, -1);
	EXPECT_EQ(cbs_of(c, nation(0)), (held{{1, w.plain.value, 1031u}, {1, w.annex.value, 0u}, {1, w.annex.value, 0u}}));
	// A cb type of 0 or beyond the cb types grants nothing.
	run(s, {ec::casus_belli_this_nation, 0, 1}, 0, 2, -1);
	run(s, {ec::add_casus_belli_this_nation, 900, 1}, 0, 2, -1);
	EXPECT_TRUE(cbs_of(c, nation(2)).empty());
	EXPECT_EQ(cbs_of(c, nation(0)).size(), 3u);
}

TEST(casus_belli_effects, a_full_list_takes_no_more) {
	cb_world w;
	auto& c = w.con();
	// 8-byte entries: the pool's largest block (65535 slots of 8 bytes) holds 32768 of them.
	std::vector<military::available_cb> full(32768);
	for(auto& e : full) {
		e.target = nation(1).value;
		e.cb_type = w.plain.value;
	}
	c.nation.available_cbs.assign(nation(0), full);
	run(w.state(), {ec::casus_belli_this_nation, w.conquest.value, 1}, 0, 2, -1);
	run(w.state(), {ec::add_casus_belli_this_nation, w.conquest.value, 1}, 2, 0, -1);
	EXPECT_EQ(c.nation.available_cbs.size(nation(0)), 32768u);
	// One entry fewer leaves room for one more.
	c.nation.available_cbs.resize(nation(0), 32767);
	run(w.state(), {ec::casus_belli_this_nation, w.conquest.value, 1}, 0, 2, -1);
	EXPECT_EQ(c.nation.available_cbs.size(nation(0)), 32768u);
	EXPECT_EQ(c.nation.available_cbs.get(nation(0)).back().cb_type, w.conquest.value);
}

TEST(casus_belli_effects, withdrawals_by_every_form) {
	static_assert(ec::remove_casus_belli_from_province - ec::remove_casus_belli_tag == 7);
	static_assert(ec::this_remove_casus_belli_from_province - ec::this_remove_casus_belli_tag == 7);
	cb_world w;
	auto& c = w.con();
	for(auto const& r : form_cases(w)) {
		SCOPED_TRACE(r.what);
		for(bool from_primary : {true, false}) {
			SCOPED_TRACE(from_primary ? "remove_casus_belli" : "this_remove_casus_belli");
			for(int32_t n = 0; n < nation_count; ++n)
				c.nation.available_cbs.resize(nation(n), 0);
			// Nation 0 holds two equal conquest cbs and an annexation cb against every other nation; each
			// other nation holds the same against nation 0 and a conquest cb against nation 1 or 2.
			for(int32_t n = 1; n < nation_count; ++n) {
				for(int32_t holder : {0, n}) {
					int32_t const target = holder == 0 ? n : 0;
					give(c, holder, target, w.conquest);
					give(c, holder, target, w.annex);
					give(c, holder, target, w.conquest);
				}
				give(c, n, n == 1 ? 2 : 1, w.conquest);
			}
			std::vector<held> before;
			for(int32_t n = 0; n < nation_count; ++n)
				before.push_back(cbs_of(c, nation(n)));

			uint16_t const family = from_primary ? ec::remove_casus_belli_tag : ec::this_remove_casus_belli_tag;
			words effect{code_of(family, r.form), w.conquest.value};
			if(r.form < 2)
				effect.push_back(r.word);
			EXPECT_EQ(run(w.state(), effect, 0, r.this_slot, r.from_slot), 0u);

			auto expected = before;
			if(r.k >= 0) {
				int32_t const holder = from_primary ? 0 : r.k;
				int32_t const target = from_primary ? r.k : 0;
				std::erase(expected[size_t(holder)], std::make_tuple(target, w.conquest.value, 0u));
			}
			for(int32_t n = 0; n < nation_count; ++n)
				EXPECT_EQ(cbs_of(c, nation(n)), expected[size_t(n)]) << "nation " << n;
			expect_null_rows_intact(c);
		}
	}
}

TEST(casus_belli_effects, withdrawal_from_an_empty_list) {
	cb_world w;
	run(w.state(), {ec::remove_casus_belli_this_nation, w.conquest.value}, 0, 1, -1);
	run(w.state(), {ec::this_remove_casus_belli_this_nation, w.conquest.value}, 0, 1, -1);
	EXPECT_TRUE(cbs_of(w.con(), nation(0)).empty());
	EXPECT_TRUE(cbs_of(w.con(), nation(1)).empty());
}

} // namespace

} // namespace effects_casus_belli_test
