// The effects on prestige, relations, influence, alliances, subjects and their release, run on the
// nation rules' world.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace effects_diplomacy_test {

namespace {

using namespace nations_test;
using words = std::vector<uint16_t>;
namespace ec = effect;

// A negative amount is stored as its two's complement bits: -20 becomes the word 65516.
uint16_t amount(int16_t v) {
	return uint16_t(v);
}
// Ids are stored as the index plus 1, so identity 2 is the word 3.
uint16_t tag(int32_t identity) {
	return uint16_t(identity + 1);
}
// For forms that take their nation from a slot and need no amount, leaving the code as the only
// word.
uint16_t bare(uint16_t code) {
	return uint16_t(ec::no_payload | code);
}

// Nations 0-3 own three provinces each (0-2, 3-5, 6-8, 9-11); nation 4 owns nothing. Nation 0 is a
// great power.
void prepare(world& w) {
	// Whole division gives the owner: province 7 belongs to nation 7 / 3 = 2. Provinces from 12 on
	// get no owner here, and the cases use 13 as an unowned one.
	for(int32_t p = 0; p < 12; ++p)
		w.give(p, p / 3);
	w.c.nation.is_great_power.set(nation(0), true);
	w.s.defines.max_influence = 100.0f;
	w.s.local_player_nation = nation(4);
}

struct diplomacy : ::testing::Test {
	world w;
	void SetUp() override {
		prepare(w);
	}
	// Slots a test does not name stay empty. The call must return 0 even when the effect refuses
	// to act.
	void run(words const& effect, int32_t primary, int32_t this_slot = -1, int32_t from_slot = -1) {
		EXPECT_EQ(ec::execute(w.s, sys::commit_effect_data(w.s, effect), primary, this_slot, from_slot, 7, 11), 0u);
	}
	// The -999 keeps a missing row apart from a row whose value is 0.
	float relation(int32_t a, int32_t b) {
		auto const rel = w.c.find_diplomatic_relation(nation(a), nation(b));
		return rel ? w.c.diplomatic_relation.value[rel] : -999.0f; // -999: no row
	}
	// A negative identity gives a faction without a target. Tests pass the faction's index in the
	// from slot, where the rebel forms look for it.
	dcon::rebel_faction_id rebels_for(int32_t identity) {
		auto const r = w.c.create_rebel_faction();
		w.c.rebel_faction.defection_target[r] = identity < 0 ? dcon::national_identity_id{} : nth<dcon::national_identity_id>(identity);
		return r;
	}
};

TEST_F(diplomacy, PrestigeGoesThroughItsService) {
	// The modifier raises the gain by half: 10 * (1 + 0.5) = 15. Adding the plain amount would
	// give 10.
	w.modifier(1, sys::national_mod_offsets::prestige) = 0.5f;
	// A float takes two words, the low half first: 10.0f is 0x41200000, stored as 0x0000 and then
	// 0x4120.
	uint32_t const bits = std::bit_cast<uint32_t>(10.0f);
	run({ec::prestige, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)}, 1);
	EXPECT_FLOAT_EQ(w.c.nation.prestige[nation(1)], 15.0f);
}

TEST_F(diplomacy, RelationsWithTheNationsTheyName) {
	struct {
		char const* name;
		words effect;
		int32_t primary, this_slot, from_slot;
		// The pair whose relation is looked up afterwards. In the province scope forms the primary
		// slot is a province, so a is its owner: province 1 gives nation 0.
		int32_t a, b;
		float expected; // -999: no row
	} const cases[] = {
		{"tag", {ec::relation_tag, tag(2), amount(30)}, 0, -1, -1, 0, 2, 30.0f},
		{"tag nobody holds", {ec::relation_tag, tag(5), amount(30)}, 0, -1, -1, 0, 4, -999.0f},
		{"this nation", {ec::relation_this_nation, amount(-20)}, 1, 3, -1, 1, 3, -20.0f},
		{"this province's owner", {ec::relation_this_province, amount(5)}, 1, 7, -1, 1, 2, 5.0f},
		{"this province unowned", {ec::relation_this_province, amount(5)}, 1, 13, -1, 1, 4, -999.0f},
		{"from nation", {ec::relation_from_nation, amount(8)}, 2, -1, 3, 2, 3, 8.0f},
		{"from province's owner", {ec::relation_from_province, amount(9)}, 2, -1, 0, 2, 0, 9.0f},
		{"by a nation without provinces", {ec::relation_this_nation, amount(9)}, 4, 1, -1, 4, 1, -999.0f},
		{"province scope: its owner with a tag", {ec::relation_province_tag, tag(3), amount(4)}, 1, -1, -1, 0, 3, 4.0f},
		{"province scope: with the this province's owner", {ec::relation_province_this_province, amount(6)}, 4, 10, -1, 1,
			3, 6.0f},
		{"province scope: an unowned province", {ec::relation_province_this_nation, amount(6)}, 13, 1, -1, 1, 4, -999.0f},
	};
	for(auto const& k : cases) {
		// Each case gets its own world, so a row found afterwards can only come from that case.
		world v;
		prepare(v);
		EXPECT_EQ(ec::execute(v.s, sys::commit_effect_data(v.s, k.effect), k.primary, k.this_slot, k.from_slot, 7, 11), 0u);
		auto const rel = v.c.find_diplomatic_relation(nation(k.a), nation(k.b));
		EXPECT_EQ(rel ? v.c.diplomatic_relation.value[rel] : -999.0f, k.expected) << k.name;
		// Where no relation is expected the table must be empty, which also rules out a row
		// between two other nations.
		if(k.expected == -999.0f) {
			EXPECT_EQ(v.c.diplomatic_relation_size(), 0u) << k.name;
		}
	}
}

TEST_F(diplomacy, RelationsClampAndFollowTheRebels) {
	// 190 and 50 would add up to 240, but the value stops at 200.
	run({ec::relation_tag, tag(1), amount(190)}, 0);
	run({ec::relation_tag, tag(1), amount(50)}, 0);
	EXPECT_EQ(relation(0, 1), 200.0f);
	// The rebels want identity 2, so the relation changes with the nation that holds it, nation 2.
	auto const rebels = rebels_for(2);
	run({ec::relation_reb, amount(-40)}, 0, -1, rebels.index());
	EXPECT_EQ(relation(0, 2), -40.0f);
	auto const aimless = rebels_for(-1);
	run({ec::relation_reb, amount(-40)}, 0, -1, aimless.index());
	// In the province form the first nation is the owner of province 9, which is 9 / 3 = 3.
	run({ec::relation_province_reb, amount(15)}, 9, -1, rebels.index());
	EXPECT_EQ(relation(3, 2), 15.0f);
	// The rows are 0-1, 0-2 and 3-2; the faction without a target added none.
	EXPECT_EQ(w.c.diplomatic_relation_size(), 3u);
}

TEST_F(diplomacy, InfluenceOnlyFromAGreatPower) {
	run({ec::diplomatic_influence_this_nation, amount(10)}, 0, 1);
	EXPECT_EQ(nations::get_influence_level(w.s, nation(0), nation(1)), nations::influence::level_neutral);
	// The row is looked up with the influenced nation first and the great power second, the
	// reverse of get_influence_level above.
	auto const r = w.c.find_gp_relationship(nation(1), nation(0));
	ASSERT_TRUE(r);
	EXPECT_EQ(w.c.gp_relationship.influence[r], 10.0f);
	run({ec::diplomatic_influence_tag, tag(2), amount(10)}, 1); // nation 1 is no great power
	run({ec::diplomatic_influence_from_province, amount(10)}, 0, -1, 13); // an unowned province
	EXPECT_EQ(w.c.gp_relationship_size(), 1u);
}

TEST_F(diplomacy, AlliancesAndSubjects) {
	run({ec::create_alliance_tag, tag(4)}, 0); // nation 4 owns nothing
	// A refused alliance must leave no trace: neither an empty relation row nor a notification.
	EXPECT_EQ(w.c.diplomatic_relation_size(), 0u);
	EXPECT_EQ(w.s.notification_queue.read_available(), 0u);
	run({bare(ec::create_alliance_this_nation)}, 0, 1);
	EXPECT_TRUE(nations::are_allied(w.s, nation(0), nation(1)));
	EXPECT_EQ(w.s.notification_queue.read_available(), 1u);
	// Nation 1 leaves here although nation 0 made the alliance; province 0 stands for its owner.
	// The alliance must end for both sides, the allies count included.
	run({bare(ec::leave_alliance_from_province)}, 1, -1, 0);
	EXPECT_FALSE(nations::are_allied(w.s, nation(0), nation(1)));
	EXPECT_EQ(w.c.nation.allies_count[nation(0)], 0);

	run({bare(ec::create_vassal_this_province)}, 0, 6);
	EXPECT_EQ(w.c.nation_get_ruler(nation(2)), nation(0));
	// Nation 2 is already the subject of nation 0, so accepting this would make each the overlord
	// of the other.
	run({ec::create_vassal_tag, tag(0)}, 2); // its own overlord: refused
	EXPECT_FALSE(w.c.nation_get_ruler(nation(0)));

	// A subject that owns provinces goes free, whoever its overlord.
	run({ec::release_vassal_tag, tag(2)}, 3);
	// Nation 3 ran the effect, yet the count that drops is that of nation 0, the actual overlord.
	EXPECT_FALSE(w.c.nation_get_ruler(nation(2)));
	EXPECT_EQ(w.c.nation.vassals_count[nation(0)], 0);
}

TEST_F(diplomacy, ReleasingADeadNationMakesItASubjectInTheSphere) {
	auto& c = w.c;
	// Nation 4 is dead, so its release needs land: these cores decide which of nation 0's
	// provinces it receives.
	for(int32_t p : {1, 2})
		(void)c.create_core_if_absent(prov(p), nth<dcon::national_identity_id>(4));
	run({ec::release_vassal_tag, tag(4)}, 0);
	EXPECT_EQ(c.province_ownership.nation[prov(1)], nation(4));
	EXPECT_EQ(c.province_ownership.nation[prov(2)], nation(4));
	EXPECT_EQ(c.nation_get_ruler(nation(4)), nation(0));
	EXPECT_EQ(c.nation.in_sphere_of[nation(4)], nation(0));
	EXPECT_EQ(nations::get_influence_level(w.s, nation(0), nation(4)), nations::influence::level_in_sphere);
	EXPECT_EQ(w.s.relation_counts_dirty, 1);
	// The release only flags the stored counts as out of date, so vassals_count can be relied on
	// only after this call.
	nations::update_relation_counts(w.s);
	EXPECT_EQ(c.nation.vassals_count[nation(0)], 1);
}

TEST_F(diplomacy, ReleasingADeadNationWithoutCoresLeavesItDead) {
	// No province carries a core of identity 4 in this world, so there is nothing to hand over and
	// no subject is made.
	run({ec::release_vassal_tag, tag(4)}, 1);
	EXPECT_TRUE(w.c.province_ownership_of_nation(nation(4)).empty());
	EXPECT_FALSE(w.c.nation_get_ruler(nation(4)));
	// The rebels' form with a target nobody holds does nothing either.
	auto const rebels = rebels_for(5);
	run({bare(ec::release_vassal_reb)}, 1, -1, rebels.index());
	// The attempt must not create a holder for the identity either.
	EXPECT_FALSE(w.c.identity_holder.nation[nth<dcon::national_identity_id>(5)]);
}

TEST_F(diplomacy, NeutralityCutsTies) {
	// One tie of each kind, an ally and a subject, so that both can be seen to end with the single
	// effect.
	run({bare(ec::create_alliance_this_nation)}, 0, 1);
	run({bare(ec::create_vassal_this_nation)}, 0, 2);
	run({bare(ec::neutrality)}, 0);
	EXPECT_FALSE(nations::are_allied(w.s, nation(0), nation(1)));
	EXPECT_FALSE(w.c.nation_get_ruler(nation(2)));
}

} // namespace

} // namespace effects_diplomacy_test
