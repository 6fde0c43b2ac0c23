// Relations and their limits, the monthly drift of nation values and relations, and revanchism.
#include <gtest/gtest.h>

#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_relations_test {

namespace {

using namespace nations_test;

float relation(world& w, int32_t a, int32_t b) {
	auto const rel = w.c.find_diplomatic_relation(nation(a), nation(b));
	return rel ? w.c.diplomatic_relation.value[rel] : 0.0f;
}
void set_relation(world& w, int32_t a, int32_t b, float v) {
	auto rel = w.c.find_diplomatic_relation(nation(a), nation(b));
	if(!rel)
		rel = w.c.create_diplomatic_relation(nation(a), nation(b));
	w.c.diplomatic_relation.value[rel] = v;
}

TEST(Relations, ClampsOfBothAdjustments) {
	struct {
		float start, delta, plain, monthly;
	} const cases[] = {
		{99.9f, 0.25f, 100.15f, 100.0f},  // the drift stops at 100
		{150.0f, 0.25f, 150.25f, 150.0f}, // and never raises what is above it
		{150.0f, -0.15f, 149.85f, 149.85f},
		{199.0f, 5.0f, 200.0f, 199.0f},
		{-199.0f, -5.0f, -200.0f, -200.0f},
		{0.0f, 500.0f, 200.0f, 100.0f},
		{0.0f, -500.0f, -200.0f, -200.0f},
	};
	for(auto const& k : cases) {
		world w;
		w.give(0, 0);
		set_relation(w, 0, 1, k.start);
		nations::adjust_relationship(w.s, nation(0), nation(1), k.delta);
		EXPECT_FLOAT_EQ(relation(w, 1, 0), k.plain) << k.start << " + " << k.delta;
		set_relation(w, 0, 1, k.start);
		nations::adjust_relationship_monthly(w.s, nation(1), nation(0), k.delta);
		EXPECT_FLOAT_EQ(relation(w, 0, 1), k.monthly) << k.start << " + " << k.delta;
	}
}

TEST(Relations, ANationWithoutProvincesChangesNoRelationButTheDriftCreatesRows) {
	world w;
	nations::adjust_relationship(w.s, nation(2), nation(3), 10.0f);
	EXPECT_EQ(w.c.diplomatic_relation_size(), 0u);
	nations::adjust_relationship_monthly(w.s, nation(2), nation(3), 0.25f);
	EXPECT_EQ(w.c.diplomatic_relation_size(), 1u);
	EXPECT_FLOAT_EQ(relation(w, 2, 3), 0.25f);
	nations::adjust_relationship_monthly(w.s, nation(2), nation(2), 0.25f);
	EXPECT_EQ(w.c.diplomatic_relation_size(), 1u);
}

TEST(MonthlyUpdate, NationValuesByHand) {
	world w;
	auto& c = w.c;
	using off = sys::national_mod_offsets;
	w.s.culture_definitions.bureaucrats = nth<dcon::pop_type_id>(2);
	w.s.defines.base_monthly_diplopoints = 0.5f;
	w.s.defines.suppression_points_gain_base = 0.3f;
	w.s.defines.suppress_bureaucrat_factor = 2.0f;
	w.s.defines.max_suppression = 100.0f;

	auto const n = nation(1);
	c.nation.infamy[n] = 1.0f;
	w.modifier(1, off::badboy) = -0.25f;
	c.nation.war_exhaustion[n] = 4.0f;
	w.modifier(1, off::war_exhaustion) = 3.0f;
	w.modifier(1, off::max_war_exhaustion) = 5.0f;
	c.nation.plurality[n] = 10.0f;
	w.set_population(1, 10000.0f);
	c.nation.demographics.get(n, demographics::key(demographics::consciousness)) = 50000.0f;
	c.nation.demographics.get(n, demographics::to_key(w.s, nth<dcon::pop_type_id>(2))) = 100.0f;
	c.nation.diplomatic_points[n] = 8.8f;
	w.modifier(1, off::diplomatic_points) = 0.5f;
	c.nation.suppression_points[n] = 1.0f;
	w.modifier(1, off::suppression_points_modifier) = 1.0f;

	// Nation 2: negative cap on war exhaustion, no population at all.
	auto const m = nation(2);
	c.nation.war_exhaustion[m] = 4.0f;
	w.modifier(2, off::max_war_exhaustion) = -1.0f;
	c.nation.plurality[m] = 7.0f;
	c.nation.demographics.get(m, demographics::key(demographics::consciousness)) = 10.0f;
	c.nation.infamy[m] = 0.1f;
	w.modifier(2, off::badboy) = -1.0f;

	nations::monthly_update(w.s);
	EXPECT_FLOAT_EQ(c.nation.infamy[n], 0.75f);
	EXPECT_FLOAT_EQ(c.nation.war_exhaustion[n], 5.0f);
	// 0.0222 x 50000 / 10000 = 0.111.
	EXPECT_FLOAT_EQ(c.nation.plurality[n], 10.0f + 0.0222f * 50000.0f / 10000.0f);
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[n], 9.0f);
	// 0.3 x 2 x 2 x 100 / 10000 = 0.012.
	EXPECT_FLOAT_EQ(c.nation.suppression_points[n], 1.012f);

	EXPECT_EQ(c.nation.war_exhaustion[m], 0.0f);
	EXPECT_EQ(c.nation.infamy[m], 0.0f);
	// A population of 0 divides by 1: 0.0222 x 10.
	EXPECT_FLOAT_EQ(c.nation.plurality[m], 7.0f + 0.222f);
	EXPECT_FLOAT_EQ(nations::plurality_gain(10.0f, 0.0f), 0.0222f * 10.0f);
	// The gain reads left to right: (0.0222 x c) / T.
	EXPECT_EQ(nations::plurality_gain(3.0f, 7.0f), 0.0222f * 3.0f / 7.0f);
	for(int32_t i = 0; i < nation_count; ++i)
		EXPECT_GE(c.nation.plurality[nation(i)], 0.0f);
}

TEST(MonthlyUpdate, RelationsDrift) {
	world w;
	auto& c = w.c;
	for(int32_t n = 0; n < 5; ++n)
		w.give(n, n);
	// 1 is a vassal of 0; 2 and 3 are neighbours at peace; 3 and 4 neighbours, 4 at war; 0 grants 2
	// access; 0 and 4 fight each other in a war.
	c.nation_set_ruler(nation(1), nation(0));
	auto const adj = [&](int32_t a, int32_t b) {
		auto const row = c.create_nation_adjacency(nation(a), nation(b));
		ASSERT_TRUE(row);
	};
	adj(2, 3);
	adj(3, 4);
	c.nation.is_at_war.set(nation(4), true);
	auto const access = c.create_unilateral_relationship(nation(0), nation(2));
	c.unilateral_relationship.military_access.set(access, true);
	auto const war = c.create_war();
	for(int32_t n : {0, 4}) {
		auto const p = c.create_war_participant(war, nation(n));
		c.war_participant.is_attacker.set(p, n == 0);
	}
	set_relation(w, 1, 0, 99.9f);

	nations::monthly_update(w.s);
	EXPECT_FLOAT_EQ(relation(w, 1, 0), 100.0f);
	EXPECT_FLOAT_EQ(relation(w, 2, 3), 0.05f);
	EXPECT_EQ(relation(w, 3, 4), 0.0f);
	EXPECT_FLOAT_EQ(relation(w, 0, 2), 0.025f);
	EXPECT_FLOAT_EQ(relation(w, 0, 4), -0.01f);
}

TEST(MonthlyUpdate, RevanchismFromLostCores) {
	world w;
	auto& c = w.c;
	// Nation 0 (culture 0) holds identity 0 with four cores: its own province 0, provinces 1 and 2
	// held by nation 1 with culture 0 dominant, province 3 held by nation 1 with culture 2.
	w.give(0, 0);
	for(int32_t p : {1, 2, 3})
		w.give(p, 1);
	for(int32_t p : {0, 1, 2, 3})
		(void)c.create_core_if_absent(prov(p), nth<dcon::national_identity_id>(0));
	c.province.dominant_culture[prov(1)] = nth<dcon::culture_id>(0);
	c.province.dominant_culture[prov(2)] = nth<dcon::culture_id>(0);
	c.province.dominant_culture[prov(3)] = nth<dcon::culture_id>(2);
	c.nation.revanchism[nation(2)] = 3.0f; // owns nothing: keeps its value
	nations::update_revanchism(w.s);
	EXPECT_FLOAT_EQ(c.nation.revanchism[nation(0)], 0.5625f);
	EXPECT_EQ(c.nation.revanchism[nation(1)], 0.0f); // its identity has no cores
	EXPECT_EQ(c.nation.revanchism[nation(2)], 3.0f);
}

} // namespace

} // namespace nations_relations_test
