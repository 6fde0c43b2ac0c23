// The effects on a nation's primary and accepted cultures, run as stored effects on the war services'
// world with four cultures: group 0 holds cultures 0, 1 and 2, group 1 holds culture 3.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/container_sizing.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_accepted_cultures_test {

namespace {

using namespace war_test;
namespace ec = effect;
using words = std::vector<uint16_t>;

uint32_t run(sys::state& s, words const& w, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, this_slot, from_slot, 0, 0);
}
uint16_t bare(uint16_t code) {
	return uint16_t(code | ec::no_payload);
}
dcon::culture_id culture(int32_t i) {
	return dcon::culture_id::from_index(i);
}

// Nation 0 (primary culture 0) has one pop of each culture, pops 0-3; nation 1's primary culture is 3,
// nation 2's is 1, and pop 4 lives in province 6 of nation 2. Every pop starts marked as of no primary
// or accepted culture, so a mark shows that the pops were brought up to date.
struct culture_world : world {
	int32_t ownerless_state = 0;
	culture_world() {
		auto& c = con();
		(void)c.create_culture();
		(void)c.create_culture();
		auto const second_group = c.create_culture_group();
		c.culture_set_group(culture(1), dcon::culture_group_id::from_index(0));
		c.culture_set_group(culture(2), dcon::culture_group_id::from_index(0));
		c.culture_set_group(culture(3), second_group);
		dcon::size_all_arrays(*ws);
		int32_t const home[4] = {0, 1, 2, 0};
		for(int32_t k = 0; k < 4; ++k) {
			auto const q = c.create_pop();
			c.pop_location_set_province(q, prov(home[k]));
			c.pop.culture[q] = culture(k);
		}
		auto const abroad = c.create_pop();
		c.pop_location_set_province(abroad, prov(6));
		c.nation.primary_culture[nation(1)] = culture(3);
		c.nation.primary_culture[nation(2)] = culture(1);
		ownerless_state = c.create_state_instance().index();
	}
	std::set<int32_t> accepted(int32_t n) const {
		std::set<int32_t> out;
		for(int32_t k = 0; k < 4; ++k)
			if(ws->container.nation.accepted_cultures.get(nation(n), culture(k)))
				out.insert(k);
		return out;
	}
	std::vector<bool> marks() const {
		std::vector<bool> out;
		for(int32_t q = 0; q < 4; ++q)
			out.push_back(ws->container.pop.is_primary_or_accepted_culture.get(dcon::pop_id::from_index(q)));
		return out;
	}
};

TEST(accepted_culture_effects, accept_and_stop_accepting) {
	struct row {
		char const* what;
		words effect;
		int32_t this_slot, from_slot;
		std::set<int32_t> accepted; // nation 0's accepted cultures afterwards (it starts with culture 1)
		bool updated;               // the pops were brought up to date
	};
	std::vector<row> const rows = {
		{"a culture", {ec::add_accepted_culture_name, culture(2).value}, -1, -1, {1, 2}, true},
		{"the primary culture: nothing", {ec::add_accepted_culture_name, culture(0).value}, -1, -1, {1}, false},
		{"culture 0: nothing", {ec::add_accepted_culture_name, 0}, -1, -1, {1}, false},
		{"a culture beyond the cultures: nothing", {ec::add_accepted_culture_name, 9}, -1, -1, {1}, false},
		{"the this nation's primary culture", {bare(ec::add_accepted_culture_this)}, 1, -1, {1, 3}, true},
		{"the this nation empty", {bare(ec::add_accepted_culture_this)}, -1, 1, {1}, false},
		{"the from nation's primary culture", {bare(ec::add_accepted_culture_from)}, -1, 2, {1}, true},
		{"the own group but the primary culture", {bare(ec::add_accepted_culture_union)}, -1, -1, {1, 2}, true},
		{"the this nation's group", {bare(ec::add_accepted_culture_this_union)}, 1, -1, {1, 3}, true},
		{"the from nation's group", {bare(ec::add_accepted_culture_from_union)}, -1, 2, {1, 2}, true},
		{"the group of a nation without primary culture", {bare(ec::add_accepted_culture_from_union)}, -1, 5, {1},
			false},
		{"stop accepting", {ec::remove_accepted_culture, culture(1).value}, -1, -1, {}, true},
		{"stop accepting one not accepted", {ec::remove_accepted_culture, culture(3).value}, -1, -1, {1}, true},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		culture_world w;
		auto& c = w.con();
		c.nation.primary_culture[nation(5)] = dcon::culture_id{};
		c.nation.accepted_cultures.set(nation(0), culture(1), true);
		EXPECT_EQ(run(w.state(), r.effect, 0, r.this_slot, r.from_slot), 0u);
		EXPECT_EQ(w.accepted(0), r.accepted);
		// Pops of cultures 0 to 3 in nation 0's land: the primary culture and the accepted ones count.
		std::vector<bool> expected(4, false);
		if(r.updated)
			for(int32_t k = 0; k < 4; ++k)
				expected[size_t(k)] = k == 0 || r.accepted.count(k) != 0;
		EXPECT_EQ(w.marks(), expected);
		for(int32_t n = 1; n < nation_count; ++n)
			EXPECT_TRUE(w.accepted(n).empty()) << "nation " << n;
		EXPECT_EQ(c.nation.primary_culture[nation(0)], culture(0));
	}
}

TEST(accepted_culture_effects, a_new_primary_culture_by_every_form) {
	struct row {
		char const* what;
		words effect;
		int32_t this_slot, from_slot;
		int32_t primary; // nation 0's primary culture afterwards; -1: unchanged (culture 0, no update)
	};
	culture_world const sizes;
	std::vector<row> const rows = {
		{"a culture", {ec::primary_culture_name, culture(2).value}, -1, -1, 2},
		{"culture 0: nothing", {ec::primary_culture_name, 0}, -1, -1, -1},
		{"the this nation's", {bare(ec::primary_culture_this_nation)}, 1, -1, 3},
		{"the this nation empty", {bare(ec::primary_culture_this_nation)}, -1, 1, -1},
		{"the this state owner's", {bare(ec::primary_culture_this_state)}, 4, -1, 1},
		{"a this state without owner", {bare(ec::primary_culture_this_state)}, sizes.ownerless_state, -1, -1},
		{"the this province owner's", {bare(ec::primary_culture_this_province)}, 4, -1, 3},
		{"an unowned this province", {bare(ec::primary_culture_this_province)}, 11, -1, -1},
		{"the this pop's owner's", {bare(ec::primary_culture_this_pop)}, 4, -1, 1},
		{"a this pop beyond the pops", {bare(ec::primary_culture_this_pop)}, 40, -1, -1},
		{"the from nation's", {bare(ec::primary_culture_from_nation)}, -1, 1, 3},
		{"the from nation empty", {bare(ec::primary_culture_from_nation)}, 1, -1, -1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		culture_world w;
		auto& c = w.con();
		// Nation 0 accepts cultures 1, 2 and 3; the new primary culture is no longer accepted, the old one
		// is not accepted either.
		for(int32_t k = 1; k < 4; ++k)
			c.nation.accepted_cultures.set(nation(0), culture(k), true);
		EXPECT_EQ(run(w.state(), r.effect, 0, r.this_slot, r.from_slot), 0u);
		if(r.primary < 0) {
			EXPECT_EQ(c.nation.primary_culture[nation(0)], culture(0));
			EXPECT_EQ(w.accepted(0), (std::set<int32_t>{1, 2, 3}));
			EXPECT_EQ(w.marks(), std::vector<bool>(4, false));
			continue;
		}
		EXPECT_EQ(c.nation.primary_culture[nation(0)], culture(r.primary));
		std::set<int32_t> accepted{1, 2, 3};
		accepted.erase(r.primary);
		EXPECT_EQ(w.accepted(0), accepted);
		EXPECT_EQ(w.marks(), (std::vector<bool>{false, true, true, true}));
	}
}

} // namespace

} // namespace effects_accepted_cultures_test
