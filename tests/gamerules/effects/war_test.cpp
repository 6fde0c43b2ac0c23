// The effects on military access and on the wars between two nations, run as stored effects on the
// war services' world.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/military/wars.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_war_test {

namespace {

using namespace war_test;
namespace ec = effect;

// The words are committed to the state's effect store first, and execute runs them by what the
// commit returns. Slots are zero-based indices, with -1 for an empty one.
uint32_t run(sys::state& s, std::vector<uint16_t> const& words, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, words), primary, this_slot, from_slot, 0, 0);
}

// The relationship is looked up with the target first and the source second, so swapping the two
// asks about the opposite direction. A pair without a row counts as no access.
bool access(world& w, int32_t source, int32_t target) {
	auto const rel = w.con().find_unilateral_relationship(nation(target), nation(source));
	return rel && w.con().unilateral_relationship.military_access.get(rel);
}

TEST(war_effects, military_access_given_and_ended_by_every_form) {
	struct row {
		char const* what;
		uint16_t give, end;
		std::vector<uint16_t> payload;
		int32_t this_slot, from_slot;
		int32_t target; // -1: no target, nothing changes
	};
	// A tag word is an id value, one above its index, while slots hold the index itself: word 2 is
	// identity 1, held by nation 1, but slot 2 is nation 2. A province slot leads to the owner, so
	// province 9 gives nation 4.
	row const rows[] = {
		{"tag", ec::military_access_tag, ec::end_military_access_tag, {uint16_t(2)}, -1, -1, 1},
		{"tag without holder", ec::military_access_tag, ec::end_military_access_tag, {uint16_t(7)}, -1, -1, -1},
		{"this nation", ec::military_access_this_nation, ec::end_military_access_this_nation, {}, 2, -1, 2},
		{"this province", ec::military_access_this_province, ec::end_military_access_this_province, {}, 9, -1, 4},
		{"this province without owner", ec::military_access_this_province, ec::end_military_access_this_province, {}, 11,
			-1, -1},
		{"from nation", ec::military_access_from_nation, ec::end_military_access_from_nation, {}, -1, 3, 3},
		{"from province", ec::military_access_from_province, ec::end_military_access_from_province, {}, -1, 6, 2},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		// A new world for each row keeps the size check below free of relationships made by
		// earlier rows.
		world w;
		auto& s = w.state();
		// A code that stands alone must carry the no_payload flag; the tag forms have a word after
		// the code and go without it.
		uint16_t const flag = r.payload.empty() ? ec::no_payload : 0;
		std::vector<uint16_t> give{uint16_t(flag | r.give)};
		give.insert(give.end(), r.payload.begin(), r.payload.end());
		EXPECT_EQ(run(s, give, 0, r.this_slot, r.from_slot), 0u);
		if(r.target < 0) {
			// A form that finds no target must not even create an empty relationship row.
			EXPECT_EQ(w.con().unilateral_relationship_size(), 0u);
			continue;
		}
		EXPECT_TRUE(access(w, 0, r.target));
		// Access runs one way: the primary's grant gives the target nothing in return.
		EXPECT_FALSE(access(w, r.target, 0));
		std::vector<uint16_t> end{uint16_t(flag | r.end)};
		end.insert(end.end(), r.payload.begin(), r.payload.end());
		EXPECT_EQ(run(s, end, 0, r.this_slot, r.from_slot), 0u);
		EXPECT_FALSE(access(w, 0, r.target));
	}
}

TEST(war_effects, end_war_takes_the_target_out_of_every_war_against_the_primary) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const first = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	auto const second = military::create_war(s, nation(4), nation(2), dcon::cb_type_id{}, {}, {}, {});
	// Nation 0 only joins this war, which nation 4 leads, so the effect is also tried where the
	// primary is not the war leader.
	military::add_to_war(s, second, nation(0), true, false);
	military::add_to_war(s, first, nation(4), true, false);
	// Nation 4 fights beside nation 0 everywhere: nothing changes.
	EXPECT_EQ(run(s, {uint16_t(ec::no_payload | ec::end_war_this_nation)}, 0, 4, -1), 0u);
	EXPECT_EQ(military::get_role(s, first, nation(4)), military::war_role::attacker);
	// Nation 2 (owner of province 6) leaves the second war, not as loser; nation 0 stays.
	EXPECT_EQ(run(s, {uint16_t(ec::no_payload | ec::end_war_from_province)}, 0, -1, 6), 0u);
	EXPECT_EQ(military::get_role(s, second, nation(2)), military::war_role::none);
	EXPECT_EQ(military::get_role(s, second, nation(3)), military::war_role::none); // its subject with it
	EXPECT_EQ(military::get_role(s, second, nation(0)), military::war_role::attacker);
	EXPECT_FALSE(c.nation.last_war_loss[nation(2)]);
	// Nation 1 by its tag.
	EXPECT_EQ(run(s, {ec::end_war_tag, uint16_t(2)}, 0, -1, -1), 0u);
	EXPECT_EQ(military::get_role(s, first, nation(1)), military::war_role::none);
}

} // namespace

} // namespace effects_war_test
