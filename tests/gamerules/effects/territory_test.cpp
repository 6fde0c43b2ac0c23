// The effects that move a nation's whole land (inherit, annex_to, annex_to = null), release identities
// and show another nation's flag, by every target form, run as stored effects on the war services' world.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_territory_test {

namespace {

using namespace war_test;
namespace ec = effect;
using words = std::vector<uint16_t>;

uint32_t run(sys::state& s, words const& w, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, this_slot, from_slot, 0, 0);
}
uint16_t tag(int32_t identity_index) {
	return dcon::national_identity_id::from_index(identity_index).value;
}
uint16_t bare(uint16_t code) {
	return uint16_t(code | ec::no_payload);
}

// The owner index of every land province (-1: nobody).
std::vector<int32_t> owners(dcon::data_container const& c) {
	std::vector<int32_t> out;
	for(int32_t p = 0; p < land_count; ++p)
		out.push_back(c.province_ownership.nation[prov(p)].index());
	return out;
}
std::vector<int32_t> const start_owners = {0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 4, -1};

// Nothing was owned by, or written into, the null rows.
void expect_null_rows_intact(dcon::data_container const& c) {
	EXPECT_TRUE(c.province_ownership_of_nation(dcon::nation_id{}).empty());
	EXPECT_FALSE(bool(c.nation.masquerade_identity[dcon::nation_id{}]));
	EXPECT_EQ(c.nation.plurality[dcon::nation_id{}], 0.0f);
}

// The world's extra objects: a pop in province 5 (nation 1) and a state without owner.
struct territory_world : world {
	int32_t pop = 0;
	int32_t ownerless_state = 0;
	territory_world() {
		auto& c = con();
		auto const q = c.create_pop();
		c.pop_location_set_province(q, prov(5));
		pop = q.index();
		ownerless_state = c.create_state_instance().index();
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.plurality[nation(n)] = float(10 * n + 1);
	}
};

// How a form names T: nation 1 (provinces 3, 4, 5), or none.
struct form_case {
	char const* what;
	int32_t form; // tag, this nation/state/province/pop, from nation/province
	uint16_t tag_word;
	int32_t this_slot, from_slot;
	bool names_nation_1;
};
std::vector<form_case> form_cases(territory_world const& w) {
	return {
		{"tag", 0, tag(1), -1, -1, true},
		{"tag beyond the identities", 0, 900, -1, -1, false},
		{"this nation", 1, 0, 1, -1, true},
		{"this nation is the primary", 1, 0, 0, -1, false},
		{"this nation empty", 1, 0, -1, 1, false},
		{"this state", 2, 0, 3, -1, true},
		{"this state without owner", 2, 0, w.ownerless_state, -1, false},
		{"this province", 3, 0, 4, -1, true},
		{"this province unowned", 3, 0, 11, -1, false},
		{"this pop", 4, 0, w.pop, -1, true},
		{"this pop beyond the pops", 4, 0, w.pop + 3, -1, false},
		{"from nation", 5, 0, -1, 1, true},
		{"from nation beyond the nations", 5, 0, -1, 900, false},
		{"from province", 6, 0, -1, 3, true},
		{"from province unowned", 6, 0, -1, 11, false},
	};
}
words form_effect(uint16_t family_tag, form_case const& r) {
	return r.form == 0 ? words{family_tag, r.tag_word} : words{bare(uint16_t(family_tag + r.form))};
}

TEST(territory_effects, inherit_and_annex_by_every_form) {
	static_assert(ec::inherit_from_province - ec::inherit_tag == 6 && ec::annex_to_from_province - ec::annex_to_tag == 6);
	for(auto const& r : form_cases(territory_world())) {
		SCOPED_TRACE(r.what);
		{
			SCOPED_TRACE("nation 0 inherits T");
			territory_world w;
			EXPECT_EQ(run(w.state(), form_effect(ec::inherit_tag, r), 0, r.this_slot, r.from_slot), 0u);
			auto expected = start_owners;
			if(r.names_nation_1)
				expected = {0, 0, 0, 0, 0, 0, 2, 2, 3, 4, 4, -1};
			EXPECT_EQ(owners(w.con()), expected);
			EXPECT_EQ(w.con().nation.plurality[nation(0)], 1.0f); // it owned land: no attributes taken
			expect_null_rows_intact(w.con());
		}
		{
			SCOPED_TRACE("T annexes nation 0");
			territory_world w;
			EXPECT_EQ(run(w.state(), form_effect(ec::annex_to_tag, r), 0, r.this_slot, r.from_slot), 0u);
			auto expected = start_owners;
			if(r.names_nation_1)
				expected = {1, 1, 1, 1, 1, 1, 2, 2, 3, 4, 4, -1};
			EXPECT_EQ(owners(w.con()), expected);
			EXPECT_EQ(w.con().nation.plurality[nation(1)], 11.0f);
			expect_null_rows_intact(w.con());
		}
	}
}

TEST(territory_effects, a_landless_receiver_takes_the_giver_attributes_first) {
	{
		territory_world w;
		// Nation 5 owns nothing and inherits nation 4.
		run(w.state(), {bare(ec::inherit_this_nation)}, 5, 4, -1);
		EXPECT_EQ(owners(w.con()), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 3, 5, 5, -1}));
		EXPECT_EQ(w.con().nation.plurality[nation(5)], 41.0f);
		EXPECT_TRUE(w.con().province_ownership_of_nation(nation(4)).empty());
	}
	{
		territory_world w;
		// Nation 4 is annexed by nation 5, who owns nothing.
		run(w.state(), {ec::annex_to_tag, tag(5)}, 4, -1, -1);
		EXPECT_EQ(owners(w.con()), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 3, 5, 5, -1}));
		EXPECT_EQ(w.con().nation.plurality[nation(5)], 41.0f);
	}
}

TEST(territory_effects, a_move_refused_for_want_of_a_state_row_leaves_that_province) {
	territory_world w;
	auto& c = w.con();
	while(c.create_state_instance()) {
	}
	// Nation 1 inherits nation 0: provinces 0 and 1 (definition A) would need a new state and stay;
	// province 2 joins nation 1's state of definition B. Each province is offered once, so the walk
	// ends although the move of province 2 frees a state row.
	run(w.state(), {bare(ec::inherit_this_nation)}, 1, 0, -1);
	EXPECT_EQ(owners(c), (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 2, 2, 3, 4, 4, -1}));
	// Giving land to nobody needs no state.
	run(w.state(), {bare(ec::annex_to_null)}, 0, -1, -1);
	EXPECT_EQ(owners(c), (std::vector<int32_t>{-1, -1, 1, 1, 1, 1, 2, 2, 3, 4, 4, -1}));
	expect_null_rows_intact(c);
}

TEST(territory_effects, annex_to_nobody) {
	territory_world w;
	auto& c = w.con();
	run(w.state(), {bare(ec::annex_to_null)}, 1, -1, -1);
	EXPECT_EQ(owners(c), (std::vector<int32_t>{0, 0, 0, -1, -1, -1, 2, 2, 3, 4, 4, -1}));
	EXPECT_TRUE(c.province_ownership_of_nation(nation(1)).empty());
	// A nation without land, an empty or foreign slot: nothing.
	run(w.state(), {bare(ec::annex_to_null)}, 5, -1, -1);
	run(w.state(), {bare(ec::annex_to_null)}, -1, -1, -1);
	run(w.state(), {bare(ec::annex_to_null)}, 900, -1, -1);
	EXPECT_EQ(owners(c), (std::vector<int32_t>{0, 0, 0, -1, -1, -1, 2, 2, 3, 4, 4, -1}));
	// One province in province scope.
	run(w.state(), {bare(ec::annex_to_province_null)}, 9, -1, -1);
	run(w.state(), {bare(ec::annex_to_province_null)}, 11, -1, -1);
	run(w.state(), {bare(ec::annex_to_province_null)}, -1, -1, -1);
	EXPECT_EQ(owners(c), (std::vector<int32_t>{0, 0, 0, -1, -1, -1, 2, 2, 3, -1, 4, -1}));
	expect_null_rows_intact(c);
}

TEST(territory_effects, release_by_every_form) {
	static_assert(ec::release_from_province - ec::release_tag == 6);
	for(auto const& r : form_cases(territory_world())) {
		SCOPED_TRACE(r.what);
		territory_world w;
		auto& c = w.con();
		// Nation 1's identity has cores on provinces 1 and 2 of nation 0 and on province 9 of nation 4.
		for(int32_t p : {1, 2, 9})
			(void)c.create_core(prov(p), dcon::national_identity_id::from_index(1));
		EXPECT_EQ(run(w.state(), form_effect(ec::release_tag, r), 0, r.this_slot, r.from_slot), 0u);
		auto expected = start_owners;
		if(r.names_nation_1)
			expected = {0, 1, 1, 1, 1, 1, 2, 2, 3, 4, 4, -1};
		EXPECT_EQ(owners(c), expected);
		expect_null_rows_intact(c);
	}
}

TEST(territory_effects, releasing_an_identity_nobody_holds_makes_its_nation) {
	territory_world w;
	auto& c = w.con();
	auto const identity = c.create_national_identity();
	(void)c.create_core(prov(2), identity);
	auto const rows = c.nation_size();
	run(w.state(), {ec::release_tag, identity.value}, 0, -1, -1);
	auto const released = c.identity_holder.nation[identity];
	ASSERT_TRUE(bool(released));
	EXPECT_GE(uint32_t(released.index()), uint32_t(nation_count));
	EXPECT_LE(uint32_t(released.index()), rows);
	EXPECT_EQ(c.province_ownership.nation[prov(2)], released);
	EXPECT_EQ(c.province_ownership.nation[prov(1)], nation(0));
	// The empty primary releases nothing.
	(void)c.create_core(prov(1), identity);
	run(w.state(), {ec::release_tag, identity.value}, -1, -1, -1);
	EXPECT_EQ(c.province_ownership.nation[prov(1)], nation(0));
	expect_null_rows_intact(c);
}

TEST(territory_effects, masquerade_shows_the_identity_the_slot_nation_holds) {
	territory_world w;
	auto& c = w.con();
	auto& s = w.state();
	run(s, {bare(ec::masquerade_as_nation_this)}, 0, 2, -1);
	EXPECT_EQ(c.nation.masquerade_identity[nation(0)], dcon::national_identity_id::from_index(2));
	run(s, {bare(ec::masquerade_as_nation_from)}, 0, -1, 3);
	EXPECT_EQ(c.nation.masquerade_identity[nation(0)], dcon::national_identity_id::from_index(3));
	// An empty or foreign slot changes nothing; a nation holding no identity clears the flag shown.
	run(s, {bare(ec::masquerade_as_nation_this)}, 0, -1, 2);
	run(s, {bare(ec::masquerade_as_nation_from)}, 0, 2, 900);
	EXPECT_EQ(c.nation.masquerade_identity[nation(0)], dcon::national_identity_id::from_index(3));
	auto const without_identity = c.create_nation();
	run(s, {bare(ec::masquerade_as_nation_this)}, 0, without_identity.index(), -1);
	EXPECT_FALSE(bool(c.nation.masquerade_identity[nation(0)]));
	// The empty primary shows nothing.
	run(s, {bare(ec::masquerade_as_nation_this)}, -1, 2, -1);
	expect_null_rows_intact(c);
}

} // namespace

} // namespace effects_territory_test
