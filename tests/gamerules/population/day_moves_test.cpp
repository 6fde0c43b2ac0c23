// The monthly movements of people between pops: each plan against amounts and targets worked by hand,
// the promotion draw as golden draws, the apply steps, and the plans on 1 and 4 workers.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/population/pop_day.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/population/day_world.hpp"

namespace population_day_moves_test {

namespace {

using namespace day_test;
using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;
using demographics::pop_move_plan;

struct moves_day_world : day_world {
	dcon::religion_id other_religion;

	moves_day_world() {
		other_religion = con().create_religion();
		dcon::size_all_arrays(*ws);
		for(int32_t n = 0; n < nation_count; ++n)
			con().nation.administrative_efficiency[nation(n)] = 0.5f;
	}
	dcon::value_modifier_key additive(float v) {
		return constant_modifier(1.0f, v);
	}
	dcon::value_modifier_key multiplicative(float v) {
		return constant_modifier(v, 0.0f);
	}
	void set_promotion(dcon::pop_type_id from, dcon::pop_type_id to, float v) {
		con().pop_type.promotion.get(from, to) = additive(v);
	}
	void set_focus(int32_t state, dcon::pop_type_id type, float amount) {
		auto& c = con();
		auto const f = c.create_national_focus();
		c.national_focus.promotion_type[f] = type;
		c.national_focus.promotion_amount[f] = amount;
		c.state_instance.owner_focus[state_of[state]] = f;
	}
};

using plan_body = void (*)(sys::state const&, pop_move_plan&, uint32_t, uint32_t);

struct planned {
	float amount;
	dcon::pop_type_id type;
	dcon::province_id province;
};
planned plan_one(moves_day_world& w, plan_body body, dcon::pop_id p) {
	pop_move_plan plan;
	body(w.state(), plan, 0, day_world::all);
	EXPECT_GE(plan.amount.size(), size_t(w.con().pop_size()));
	EXPECT_EQ(plan.amount.size() % 64, 0u);
	EXPECT_EQ(plan.pop_count, w.con().pop_size());
	auto const r = size_t(p.index());
	return { plan.amount[r], plan.type[r], plan.province[r] };
}

// A plan grows by an eighth more than the pops asked for, in whole multiples of 64 rows: the pops
// that the next days make fit without new memory, and a growth zero-fills every row.
TEST(pop_move_plan_rows, a_plan_grows_by_an_eighth_in_whole_blocks) {
	struct row {
		uint32_t pops;
		size_t rows; // after the fit
		bool grows;
	};
	row const rows[] = {
		{ 1000, 1152, true },  // 1000 + 125 = 1125, to 1152
		{ 1152, 1152, false }, // fits
		{ 1100, 1152, false }, // never shrinks
		{ 1153, 1344, true },  // 1153 + 144 = 1297, to 1344
	};
	pop_move_plan plan;
	for(auto const& r : rows) {
		float const* const before = plan.amount.data();
		if(!plan.amount.empty())
			plan.amount[0] = 7.0f;
		plan.fit(r.pops);
		EXPECT_EQ(plan.amount.size(), r.rows) << r.pops;
		EXPECT_EQ(plan.type.size(), r.rows) << r.pops;
		EXPECT_EQ(plan.province.size(), r.rows) << r.pops;
		if(before) {
			EXPECT_EQ(plan.amount.data() == before && plan.amount[0] == 7.0f, !r.grows) << r.pops;
		} else {
			EXPECT_TRUE(r.grows);
		}
		if(r.grows) {
			EXPECT_TRUE(std::all_of(plan.amount.begin(), plan.amount.end(), [](float v) { return v == 0.0f; })) << r.pops;
		}
	}
}

TEST(day_moves, promotion_plan) {
	struct promotion_case {
		char const* name;
		int32_t province;
		int32_t type;  // 0 farmers, 1 laborers (the artisans here), 2 clergy (middle), 3 aristocrats (rich)
		float size, up, down;
		int32_t focus; // -1 none, else the pop type of state 0's focus (amount 0.5)
		float amount;
		int32_t target; // -1 none
	};
	// Promotion entries: farmers -> clergy 1; clergy -> farmers 1; laborers -> farmers 1; aristocrats ->
	// farmers 1; farmers -> aristocrats 0. Administrative efficiency 0.5, promotion scale 0.01.
	promotion_case const cases[] = {
		{ "promotes: ceil(0.25 x 0.5 x 0.01 x 1000)", 0, 0, 1000.0f, 0.25f, 0.0f, -1, 2.0f, 2 },
		{ "demotes: ceil(0.25 x 0.01 x 1000)", 0, 2, 1000.0f, 0.0f, 0.25f, -1, 3.0f, 0 },
		{ "an artisan demotes ten times as many", 0, 1, 1000.0f, 0.0f, 0.25f, -1, 30.0f, 0 },
		{ "never more than the pop", 0, 0, 1.0f, 500.0f, 0.0f, -1, 1.0f, 2 },
		{ "no chance, no move", 0, 0, 1000.0f, 0.0f, 0.0f, -1, 0.0f, -1 },
		{ "all weights 0: nothing", 0, 3, 1000.0f, 0.25f, 0.0f, -1, 0.0f, -1 },
		{ "the focus type takes the movers", 0, 0, 1000.0f, 0.25f, 0.0f, 3, 4.0f, 3 },
		{ "a pop of the focus type does not promote", 0, 3, 1000.0f, 0.25f, 0.0f, 3, 0.0f, -1 },
		{ "a pop of the focus type may demote", 0, 3, 1000.0f, 0.25f, 0.1f, 3, 1.0f, 0 },
		{ "a capital-only type outside the state capital", 1, 0, 1000.0f, 0.25f, 0.0f, -1, 0.0f, -1 },
		{ "an unowned pop", 8, 0, 1000.0f, 0.25f, 0.0f, -1, 0.0f, -1 },
	};
	for(auto const& k : cases) {
		moves_day_world w;
		auto& c = w.con();
		dcon::pop_type_id const types[] = { w.farmers, w.laborers, w.clergy, w.aristocrats };
		w.state().culture_definitions.artisans = w.laborers;
		w.state().culture_definitions.promotion_chance = w.additive(k.up);
		w.state().culture_definitions.demotion_chance = w.additive(k.down);
		w.set_promotion(w.farmers, w.clergy, 1.0f);
		w.set_promotion(w.clergy, w.farmers, 1.0f);
		w.set_promotion(w.laborers, w.farmers, 1.0f);
		w.set_promotion(w.aristocrats, w.farmers, 1.0f);
		w.set_promotion(w.farmers, w.aristocrats, 0.0f);
		c.pop_type.state_capital_only.set(w.clergy, k.province == 1);
		if(k.focus >= 0)
			w.set_focus(0, types[k.focus], 0.5f);
		auto const p = w.add_pop(k.province, types[k.type], k.size);
		auto const got = plan_one(w, demographics::plan_promotion, p);
		EXPECT_EQ(got.amount, k.amount) << k.name;
		if(k.amount > 0.0f) {
			EXPECT_EQ(got.type, k.target >= 0 ? types[k.target] : dcon::pop_type_id{}) << k.name;
		}
	}
}

// Two equal weights: the draw of the pop's row picks aristocrats (walked first) below 0.5, else clergy.
TEST(day_moves, promotion_golden_draws) {
	moves_day_world w;
	w.state().culture_definitions.promotion_chance = w.additive(1.0f);
	w.set_promotion(w.farmers, w.clergy, 1.0f);
	w.set_promotion(w.farmers, w.aristocrats, 1.0f);
	for(int32_t i = 0; i < 12; ++i)
		(void)w.add_pop(0, w.farmers, 1000.0f);
	pop_move_plan plan;
	demographics::plan_promotion(w.state(), plan, 0, day_world::all);
	std::string drawn;
	for(uint32_t r = 0; r < 12; ++r)
		drawn += plan.type[r] == w.aristocrats ? 'A' : (plan.type[r] == w.clergy ? 'C' : '-');
	EXPECT_EQ(drawn, "ACACAACAAAAA");
	// The same from the rule: the low 16 bits of the draw with the row index, over 65536, below 0.5.
	std::string by_rule;
	for(uint32_t r = 0; r < 12; ++r)
		by_rule += float(rng::random64(w.state(), r) & 0xFFFF) / 65536.0f < 0.5f ? 'A' : 'C';
	EXPECT_EQ(drawn, by_rule);
}

// The plan counts the rows of its slice that move as it is made. Rows 0-15 and 48-55 are farmers,
// who promote to clergy; the clergy between them promote to nothing. Slice s of S holds the blocks of
// rows from 16 s on, every 16 S rows. A counted plan moves what the same plan counted on applying
// moves, and a slice counted empty moves nobody.
TEST(day_moves, a_plan_counts_the_rows_it_moves) {
	struct counted_case {
		uint32_t slice, slices, planned;
	};
	counted_case const cases[] = { { 0, 1, 24 }, { 0, 2, 16 }, { 1, 2, 8 }, { 1, 4, 0 }, { 2, 4, 0 }, { 3, 4, 8 } };
	for(auto const& k : cases) {
		moves_day_world counted;
		moves_day_world recounted;
		pop_move_plan plans[2];
		moves_day_world* worlds[2] = { &counted, &recounted };
		for(size_t v = 0; v < 2; ++v) {
			auto& w = *worlds[v];
			w.state().culture_definitions.promotion_chance = w.additive(1.0f);
			w.set_promotion(w.farmers, w.clergy, 1.0f);
			for(int32_t i = 0; i < 64; ++i)
				(void)w.add_pop(0, i < 16 || (i >= 48 && i < 56) ? w.farmers : w.clergy, 1000.0f);
			demographics::plan_promotion(w.state(), plans[v], k.slice, k.slices);
		}
		EXPECT_EQ(plans[0].planned, k.planned) << k.slice << " of " << k.slices;
		plans[1].planned = pop_move_plan::unknown_planned;
		for(size_t v = 0; v < 2; ++v)
			demographics::apply_promotion(worlds[v]->state(), plans[v], k.slice, k.slices);
		auto& a = counted.con();
		auto& b = recounted.con();
		ASSERT_EQ(a.pop_size(), b.pop_size()) << k.slice << " of " << k.slices;
		uint32_t changed = 0;
		for(uint32_t r = 0; r < a.pop_size(); ++r) {
			auto const p = dcon::pop_id::from_index(int32_t(r));
			EXPECT_EQ(a.pop.size[p], b.pop.size[p]) << r;
			EXPECT_EQ(a.pop.poptype[p], b.pop.poptype[p]) << r;
			changed += a.pop.size[p] != 1000.0f ? 1u : 0u;
		}
		// Each farmer that moves gives people to the clergy of its province.
		EXPECT_EQ(changed > 0, k.planned > 0) << k.slice << " of " << k.slices;
	}
}

TEST(day_moves, assimilation_plan) {
	struct assimilation_case {
		char const* name;
		int32_t province;
		bool overseas_culture; // of the group marked overseas; else the home culture
		bool accepted, slave;
		int32_t cores;         // cores of the province whose primary culture is the pop's
		float amount;
	};
	// size 1000 x scale 0.01 x chance 0.5 = 5; not overseas / 10; each core / 100.
	assimilation_case const cases[] = {
		{ "an overseas culture group", 5, true, false, false, 0, 5.0f },
		{ "another group: a tenth", 5, false, false, false, 0, 1.0f },      // ceil(0.5)
		{ "one core of its culture", 5, true, false, false, 1, 1.0f },      // ceil(0.05)
		{ "two cores: below 0.001", 5, true, false, false, 2, 0.0f },       // 0.0005
		{ "the province's dominant culture", 1, false, false, false, 0, 0.0f },
		{ "an accepted culture", 5, true, true, false, 0, 0.0f },
		{ "slaves", 5, true, false, true, 0, 0.0f },
		{ "an overseas colony", 3, true, false, false, 0, 0.0f },
		{ "an unowned pop", 8, true, false, false, 0, 0.0f },
	};
	for(auto const& k : cases) {
		moves_day_world w;
		auto& c = w.con();
		w.state().culture_definitions.assimilation_chance = w.additive(0.5f);
		for(int32_t i = 0; i < province_count; ++i)
			c.province.dominant_culture[prov(i)] = i == 1 ? w.home : w.overseas;
		if(k.province != 1)
			c.province.dominant_culture[prov(k.province)] = k.overseas_culture ? w.home : w.overseas;
		auto const culture = k.overseas_culture ? w.overseas : w.home;
		for(int32_t i = 0; i < k.cores; ++i) {
			auto const identity = dcon::national_identity_id::from_index(i + 1);
			c.national_identity.primary_culture[identity] = culture;
			(void)c.create_core(prov(k.province), identity);
		}
		auto const p = w.add_pop(k.province, k.slave ? w.slaves : w.farmers, 1000.0f, culture);
		c.pop.is_primary_or_accepted_culture.set(p, k.accepted);
		EXPECT_EQ(plan_one(w, demographics::plan_assimilation, p).amount, k.amount) << k.name;
	}
}

TEST(day_moves, conversion_plan) {
	struct conversion_case {
		char const* name;
		int32_t province;
		bool of_owner_religion;
		float believers;
		float amount;
	};
	// size 1000 x scale 0.01 x chance 0.3 x (1 + 0.5) provincial x (1 + 0) national = 4.5 -> 5
	conversion_case const cases[] = {
		{ "converts", 1, false, 5.0f, 5.0f },
		{ "already of the owner's religion", 1, true, 5.0f, 0.0f },
		{ "fewer than one believer in the province", 1, false, 0.5f, 0.0f },
		{ "an unowned pop", 8, false, 5.0f, 0.0f },
	};
	for(auto const& k : cases) {
		moves_day_world w;
		auto& c = w.con();
		w.state().culture_definitions.conversion_chance = w.additive(0.3f);
		c.nation.religion[nation(0)] = w.other_religion;
		w.set_provincial(k.province, pm::conversion_rate, 0.5f);
		c.province.demographics.get(prov(k.province), demographics::to_key(w.state(), w.other_religion)) = k.believers;
		auto const p = w.add_pop(k.province, w.farmers, 1000.0f);
		if(k.of_owner_religion)
			c.pop.religion[p] = w.other_religion;
		EXPECT_EQ(plan_one(w, demographics::plan_conversion, p).amount, k.amount) << k.name;
	}
}

// Migration plans: the destination draws have one candidate each, so the targets are fixed.
struct migration_world : moves_day_world {
	migration_world() {
		auto& c = con();
		auto& cd = state().culture_definitions;
		cd.migration_chance = additive(0.5f);
		cd.colonialmigration_chance = additive(0.5f);
		cd.emigration_chance = additive(0.2f);
		for(auto t : { farmers, laborers, clergy, aristocrats, slaves, craftsmen }) {
			c.pop_type.migration_target[t] = multiplicative(1.0f);
			c.pop_type.country_migration_target[t] = multiplicative(1.0f);
		}
		// Internal migrants of nation 0 can only go to province 2; emigrants only to nation 1.
		set_provincial(0, pm::immigrant_attract, -1.0f);
		set_provincial(1, pm::immigrant_attract, -1.0f);
		set_national(2, nm::global_immigrant_attract, -1.0f);
		set_national(0, nm::colonial_migration, 1.0f);
	}
	// Promotion, demotion, assimilation and conversion as well, for the plays of every kind of move.
	void allow_every_move() {
		auto& cd = state().culture_definitions;
		cd.promotion_chance = additive(0.3f);
		cd.demotion_chance = additive(0.1f);
		cd.assimilation_chance = additive(0.5f);
		cd.conversion_chance = additive(0.5f);
		set_promotion(farmers, clergy, 1.0f);
		set_promotion(farmers, aristocrats, 2.0f);
		set_promotion(clergy, farmers, 1.0f);
	}
};

TEST(day_moves, migration_plans) {
	struct migration_case {
		char const* name;
		plan_body body;
		int32_t province, type; // type: 0 farmers, 3 aristocrats, 4 slaves, 5 craftsmen
		bool overseas_culture;
		float amount;
		int32_t target;         // -1: none
	};
	// Internal: 1000 x 0.5 x 0.01 = 5. Colonial: 1000 x 0.5 x (1 + 1) x 0.01 = 10. Emigration with a
	// push of 0.5: 0.01 x 0.2 x 1000 x 1.5 x 1.5 = 4.5 -> 5.
	migration_case const cases[] = {
		{ "internal", demographics::plan_internal_migration, 0, 0, false, 5.0f, 2 },
		{ "internal: slaves stay", demographics::plan_internal_migration, 0, 4, false, 0.0f, -1 },
		{ "internal: not from a colony", demographics::plan_internal_migration, 3, 0, false, 0.0f, -1 },
		{ "internal: not when unowned", demographics::plan_internal_migration, 8, 0, false, 0.0f, -1 },
		{ "colonial", demographics::plan_colonial_migration, 0, 0, false, 10.0f, 3 },
		{ "colonial: not the rich", demographics::plan_colonial_migration, 0, 3, false, 0.0f, -1 },
		{ "colonial: not factory workers", demographics::plan_colonial_migration, 0, 5, false, 0.0f, -1 },
		{ "colonial: not from a non-colonial nation", demographics::plan_colonial_migration, 5, 0, false, 0.0f, -1 },
		{ "emigration", demographics::plan_emigration, 1, 0, true, 5.0f, 4 },
		{ "emigration: a culture group not overseas", demographics::plan_emigration, 1, 0, false, 0.0f, -1 },
		{ "emigration: not from an uncivilised nation", demographics::plan_emigration, 7, 0, true, 0.0f, -1 },
	};
	for(auto const& k : cases) {
		migration_world w;
		w.set_provincial(k.province, pm::immigrant_push, k.body == demographics::plan_emigration ? 0.5f : 0.0f);
		dcon::pop_type_id const types[] = { w.farmers, w.laborers, w.clergy, w.aristocrats, w.slaves, w.craftsmen };
		auto const p = w.add_pop(k.province, types[k.type], 1000.0f, k.overseas_culture ? w.overseas : w.home);
		auto const got = plan_one(w, k.body, p);
		EXPECT_EQ(got.amount, k.amount) << k.name;
		if(k.amount > 0.0f) {
			EXPECT_EQ(got.province, k.target >= 0 ? prov(k.target) : dcon::province_id{}) << k.name;
		}
	}
}

// Two equally attractive destinations (provinces 1 and 2): the draw of pop id p uses 4p - 3.
TEST(day_moves, internal_migration_golden_draws) {
	migration_world w;
	w.set_provincial(1, pm::immigrant_attract, 0.0f);
	for(int32_t i = 0; i < 12; ++i)
		(void)w.add_pop(0, w.farmers, 1000.0f);
	pop_move_plan plan;
	demographics::plan_internal_migration(w.state(), plan, 0, day_world::all);
	std::string drawn;
	for(uint32_t r = 0; r < 12; ++r)
		drawn += plan.amount[r] == 5.0f ? char('0' + plan.province[r].index()) : '-';
	EXPECT_EQ(drawn, "211212212112");
}

// A plan made by hand for the first `rows` rows.
pop_move_plan plan_of(uint32_t rows) {
	pop_move_plan plan;
	plan.fit(rows);
	plan.pop_count = rows;
	return plan;
}

TEST(day_moves, apply_promotion_and_conversion) {
	moves_day_world w;
	auto& c = w.con();
	auto const farmers = w.add_pop(0, w.farmers, 1000.0f);
	auto const clergy = w.add_pop(0, w.clergy, 50.0f);
	auto const converts = w.add_pop(2, w.farmers, 300.0f);
	c.pop.literacy[farmers] = 0.4f;
	auto plan = plan_of(3);
	plan.amount[0] = 20.0f;
	plan.type[0] = w.aristocrats;  // a new pop
	plan.amount[1] = 5.0f;
	plan.type[1] = w.farmers;      // an existing one
	plan.amount[2] = 7.0f;
	plan.type[2] = dcon::pop_type_id{}; // no target: nobody moves
	demographics::apply_promotion(w.state(), plan, 0, day_world::all);
	ASSERT_EQ(c.pop_size(), 4u);
	auto const made = dcon::pop_id::from_index(3);
	EXPECT_EQ(c.pop.poptype[made], w.aristocrats);
	EXPECT_EQ(c.pop_get_province(made), prov(0));
	EXPECT_EQ(c.pop.literacy[made], 0.4f);
	EXPECT_EQ(c.pop.size[made], 20.0f);
	EXPECT_EQ(c.pop.size[farmers], 1000.0f - 20.0f + 5.0f);
	EXPECT_EQ(c.pop.size[clergy], 45.0f);
	EXPECT_EQ(c.pop.size[converts], 300.0f);

	// Conversion: to the owner's religion, else to the province's dominant religion.
	struct conversion_case {
		bool owner_religion;
		dcon::religion_id expected;
	};
	for(auto const k : { conversion_case{ true, w.other_religion }, conversion_case{ false, w.religion } }) {
		moves_day_world v;
		auto& vc = v.con();
		vc.nation.religion[nation(0)] = k.owner_religion ? v.other_religion : dcon::religion_id{};
		vc.province.dominant_religion[prov(2)] = v.religion;
		auto const p = v.add_pop(2, v.farmers, 300.0f);
		vc.pop.religion[p] = k.owner_religion ? v.religion : v.other_religion;
		auto conversion = plan_of(1);
		conversion.amount[0] = 30.0f;
		demographics::apply_conversion(v.state(), conversion, 0, day_world::all);
		ASSERT_EQ(vc.pop_size(), 2u);
		auto const into = dcon::pop_id::from_index(1);
		EXPECT_EQ(vc.pop.religion[into], k.expected);
		EXPECT_EQ(vc.pop.size[into], 30.0f);
		EXPECT_EQ(vc.pop.size[p], 270.0f);
	}
}

TEST(day_moves, apply_assimilation) {
	struct assimilation_case {
		char const* name;
		bool with_religion, accepted_culture;
		bool expect_owner_religion;
	};
	// Nation 2 (province 5) believes in the other religion; the province's dominant religion is the
	// pop's own. The dominant accepted culture, where there is one, is the overseas culture.
	assimilation_case const cases[] = {
		{ "own religion", false, true, false },
		{ "owner's religion with an accepted culture", true, true, true },
		{ "dominant religion without an accepted culture", true, false, false },
	};
	for(auto const& k : cases) {
		moves_day_world w;
		auto& c = w.con();
		c.nation.religion[nation(2)] = w.other_religion;
		c.province.dominant_religion[prov(5)] = w.religion;
		c.province.dominant_culture[prov(5)] = w.overseas;
		c.province.dominant_accepted_culture[prov(5)] = k.accepted_culture ? w.overseas : dcon::culture_id{};
		auto const p = w.add_pop(5, w.clergy, 200.0f, w.home);
		auto plan = plan_of(1);
		plan.amount[0] = 8.0f;
		if(k.with_religion)
			demographics::apply_assimilation_with_religion(w.state(), plan, 0, day_world::all);
		else
			demographics::apply_assimilation(w.state(), plan, 0, day_world::all);
		ASSERT_EQ(c.pop_size(), 2u) << k.name;
		auto const into = dcon::pop_id::from_index(1);
		EXPECT_EQ(c.pop.culture[into], w.overseas) << k.name;
		EXPECT_EQ(c.pop.poptype[into], w.clergy) << k.name;
		EXPECT_EQ(c.pop.religion[into], k.expect_owner_religion ? w.other_religion : w.religion) << k.name;
		EXPECT_EQ(c.pop.size[into], 8.0f) << k.name;
		EXPECT_EQ(c.pop.size[p], 192.0f) << k.name;
	}
}

TEST(day_moves, apply_migration_and_emigration) {
	migration_world w;
	auto& c = w.con();
	w.state().current_date = sys::date(uint32_t(1234));
	auto const movers = w.add_pop(0, w.farmers, 1000.0f);
	auto const leavers = w.add_pop(1, w.farmers, 600.0f, w.overseas);
	auto internal = plan_of(2);
	internal.amount[0] = 5.0f;
	internal.province[0] = prov(2);
	internal.amount[1] = 9.0f; // no target: nobody moves
	demographics::apply_migration(w.state(), internal, 0, day_world::all);
	auto emigration = plan_of(2);
	emigration.amount[1] = 6.0f;
	emigration.province[1] = prov(4);
	demographics::apply_emigration(w.state(), emigration, 0, day_world::all);

	ASSERT_EQ(c.pop_size(), 4u);
	auto const arrived = dcon::pop_id::from_index(2);
	auto const abroad = dcon::pop_id::from_index(3);
	EXPECT_EQ(c.pop_get_province(arrived), prov(2));
	EXPECT_EQ(c.pop.size[arrived], 5.0f);
	EXPECT_EQ(c.pop_get_province(abroad), prov(4));
	EXPECT_EQ(c.pop.culture[abroad], w.overseas);
	EXPECT_EQ(c.pop.size[abroad], 6.0f);
	EXPECT_EQ(c.pop.size[movers], 995.0f);
	EXPECT_EQ(c.pop.size[leavers], 594.0f);
	EXPECT_EQ(c.province.daily_net_migration[prov(0)], -5.0f);
	EXPECT_EQ(c.province.daily_net_migration[prov(2)], 5.0f);
	EXPECT_EQ(c.province.daily_net_migration[prov(1)], 0.0f);
	EXPECT_EQ(c.province.daily_net_immigration[prov(1)], -6.0f);
	EXPECT_EQ(c.province.daily_net_immigration[prov(4)], 6.0f);
	EXPECT_EQ(c.province.last_immigration[prov(4)], sys::date(uint32_t(1234)));
	EXPECT_EQ(c.province.last_immigration[prov(2)], sys::date{});
}

// A pop smaller than its plan (it lost people since the plan was made) gives what it has, no more.
TEST(day_moves, a_shrunken_pop_gives_what_it_has) {
	migration_world w;
	auto& c = w.con();
	auto const movers = w.add_pop(0, w.farmers, 12.0f);
	auto plan = plan_of(1);
	plan.amount[0] = 20.0f;
	plan.province[0] = prov(2);
	demographics::apply_migration(w.state(), plan, 0, day_world::all);
	ASSERT_EQ(c.pop_size(), 2u);
	EXPECT_EQ(c.pop.size[movers], 0.0f);
	EXPECT_EQ(c.pop.size[dcon::pop_id::from_index(1)], 12.0f);
	EXPECT_EQ(c.province.daily_net_migration[prov(0)], -12.0f);
	EXPECT_EQ(c.province.daily_net_migration[prov(2)], 12.0f);
}

TEST(day_moves, a_full_pop_table_moves_nobody) {
	moves_day_world w;
	auto& c = w.con();
	auto const farmers = w.add_pop(0, w.farmers, 1000.0f);
	ASSERT_TRUE(c.pop_resize(300000));
	auto plan = plan_of(1);
	plan.amount[0] = 20.0f;
	plan.type[0] = w.clergy;
	demographics::apply_promotion(w.state(), plan, 0, day_world::all);
	EXPECT_EQ(c.pop.size[farmers], 1000.0f);
	EXPECT_EQ(c.pop_location_of_province(prov(0)).size(), 1u);
}

// With room for one more pop, the first receiver to be made is made and every row that needs it
// moves into it; a second one is not made, and its row moves nobody, on one worker as on four.
TEST(day_moves, a_table_with_room_for_one_pop_makes_the_first_needed) {
	for(uint32_t workers : { 1u, 4u }) {
		moves_day_world w;
		auto& c = w.con();
		auto const first = w.add_pop(0, w.farmers, 1000.0f);
		auto const second = w.add_pop(0, w.farmers, 800.0f);
		auto const third = w.add_pop(0, w.farmers, 600.0f);
		ASSERT_TRUE(c.pop_resize(300000 - 1));
		auto plan = plan_of(3);
		plan.amount[0] = 20.0f;
		plan.type[0] = w.clergy;
		plan.amount[1] = 10.0f;
		plan.type[1] = w.aristocrats;
		plan.amount[2] = 5.0f;
		plan.type[2] = w.clergy;
		parallel::set_worker_count(workers);
		demographics::apply_promotion(w.state(), plan, 0, day_world::all);
		parallel::set_worker_count(0);
		ASSERT_EQ(c.pop_size(), 300000u) << workers;
		auto const made = dcon::pop_id::from_index(300000 - 1);
		EXPECT_EQ(c.pop.poptype[made], w.clergy) << workers;
		EXPECT_EQ(c.pop.size[made], 25.0f) << workers;
		EXPECT_EQ(c.pop.size[first], 980.0f) << workers;
		EXPECT_EQ(c.pop.size[second], 800.0f) << workers;
		EXPECT_EQ(c.pop.size[third], 595.0f) << workers;
		EXPECT_EQ(c.pop_location_of_province(prov(0)).size(), 4u) << workers;
	}
}

// Slice 1 of 2 holds rows 16-31, 48-63 and 80-95: its one planned row lies in its last block, past
// rows that plan nothing, and a row of slice 0 moves nobody on this step.
TEST(day_moves, a_slice_moves_its_rows_planned_in_its_last_block_alone) {
	moves_day_world w;
	auto& c = w.con();
	for(int32_t i = 0; i < 96; ++i)
		(void)w.add_pop(0, w.farmers, 100.0f);
	auto plan = plan_of(96);
	plan.amount[5] = 10.0f;
	plan.type[5] = w.clergy;
	plan.amount[85] = 30.0f;
	plan.type[85] = w.clergy;
	demographics::apply_promotion(w.state(), plan, 1, 2);
	ASSERT_EQ(c.pop_size(), 97u);
	auto const made = dcon::pop_id::from_index(96);
	EXPECT_EQ(c.pop.poptype[made], w.clergy);
	EXPECT_EQ(c.pop.size[made], 30.0f);
	EXPECT_EQ(c.pop.size[dcon::pop_id::from_index(85)], 70.0f);
	EXPECT_EQ(c.pop.size[dcon::pop_id::from_index(5)], 100.0f);
}

// A pop made by an apply step lies beyond the planned rows: neither that step nor a later one of the
// same day reads what a plan holds there.
TEST(day_moves, new_pops_beyond_the_planned_rows_are_not_visited) {
	moves_day_world w;
	auto& c = w.con();
	c.nation.religion[nation(0)] = w.other_religion;
	auto const farmers = w.add_pop(0, w.farmers, 1000.0f);
	auto promotion = plan_of(1);
	promotion.amount[0] = 20.0f;
	promotion.type[0] = w.clergy;
	promotion.amount[1] = 7.0f; // left over from an earlier, larger day
	promotion.type[1] = w.aristocrats;
	demographics::apply_promotion(w.state(), promotion, 0, day_world::all);
	ASSERT_EQ(c.pop_size(), 2u);
	auto conversion = plan_of(1);
	conversion.amount[1] = 3.0f; // also stale
	demographics::apply_conversion(w.state(), conversion, 0, day_world::all);
	EXPECT_EQ(c.pop_size(), 2u);
	EXPECT_EQ(c.pop.size[dcon::pop_id::from_index(1)], 20.0f);
	EXPECT_EQ(c.pop.size[farmers], 980.0f);
}

// The batched apply against the plain one, row by row: three days of all six plans and moves on a
// world where few pops share a province, culture and type, so that most moves need a new pop, several
// rows need the same one (migrants of two provinces into one), farm workers arriving in a mine province
// become its workers, and every source pop has its own literacy. The batch (on 4 workers) must make the
// same pops with the same ids, literacy and support, and leave every size and net migration the same.
TEST(day_moves, batched_moves_equal_the_plain_order) {
	struct kind {
		void (*plan)(sys::state const&, pop_move_plan&, uint32_t, uint32_t);
		void (*apply)(sys::state&, pop_move_plan const&, uint32_t, uint32_t, demographics::move_order);
	};
	kind const kinds[] = {
		{ demographics::plan_promotion, demographics::apply_promotion },
		{ demographics::plan_assimilation, demographics::apply_assimilation },
		{ demographics::plan_internal_migration, demographics::apply_migration },
		{ demographics::plan_colonial_migration, demographics::apply_migration },
		{ demographics::plan_emigration, demographics::apply_emigration },
		{ demographics::plan_conversion, demographics::apply_conversion },
	};
	struct outcome {
		std::vector<float> sizes, literacy, support, net;
		std::vector<int32_t> keys;
		std::vector<int32_t> lists; // each province's pops in list order
		uint32_t pops = 0;
		uint32_t most_planned = 0; // the most moves one step planned
	};
	// Day d takes slice d mod slice_count, as the month's rotation does.
	auto play = [&](demographics::move_order order, uint32_t workers, uint32_t pop_count, uint32_t slice_count) {
		migration_world w;
		auto& c = w.con();
		w.allow_every_move();
		w.set_provincial(1, pm::immigrant_attract, 0.0f);
		c.province.rgo[prov(2)] = w.coal;
		c.nation.religion[nation(0)] = w.other_religion;
		for(auto i : { w.conservative, w.liberal })
			c.ideology.enabled.set(i, true);
		dcon::pop_type_id const types[] = { w.farmers, w.clergy, w.aristocrats, w.laborers };
		for(int32_t t = 0; t < 4; ++t) {
			c.pop_type.ideology.get(types[t], w.conservative) = w.multiplicative(1.0f + float(t));
			c.pop_type.ideology.get(types[t], w.liberal) = w.multiplicative(2.0f);
		}
		for(int32_t i = 0; i < province_count; ++i) {
			c.province.dominant_culture[prov(i)] = w.home;
			c.province.demographics.get(prov(i), demographics::to_key(w.state(), w.other_religion)) = 10.0f;
			w.set_provincial(i, pm::immigrant_push, 0.25f);
		}
		for(uint32_t i = 0; i < pop_count; ++i) {
			auto const p = w.add_pop(int32_t(i % 9), types[i % 3], 500.0f + float(i * 37 % 900), i % 4 ? w.home : w.overseas);
			c.pop.literacy[p] = 0.01f * float(i);
		}
		parallel::set_worker_count(workers);
		uint32_t most_planned = 0;
		for(int32_t day = 0; day < 3; ++day) {
			uint32_t const slice = uint32_t(day) % slice_count;
			for(auto const& k : kinds) {
				pop_move_plan plan;
				k.plan(w.state(), plan, slice, slice_count);
				most_planned = std::max(most_planned,
					uint32_t(std::count_if(plan.amount.begin(), plan.amount.end(), [](float a) { return a > 0.0f; })));
				k.apply(w.state(), plan, slice, slice_count, order);
			}
			w.state().current_date += 1;
		}
		parallel::set_worker_count(0);
		outcome o;
		o.pops = c.pop_size();
		o.most_planned = most_planned;
		for(uint32_t i = 0; i < o.pops; ++i) {
			auto const p = dcon::pop_id::from_index(int32_t(i));
			o.sizes.push_back(c.pop.size[p]);
			o.literacy.push_back(c.pop.literacy[p]);
			o.keys.insert(o.keys.end(), { c.pop_get_province(p).index(), c.pop.culture[p].index(), c.pop.religion[p].index(),
				c.pop.poptype[p].index(), int32_t(c.pop.is_primary_or_accepted_culture.get(p)),
				int32_t(c.pop.ideology_support_changed.get(p)) });
			for(auto i : { w.conservative, w.liberal })
				o.support.push_back(c.pop.demographics.get(p, demographics::pop_key(w.state(), i)));
		}
		for(int32_t i = 0; i < province_count; ++i) {
			o.net.insert(o.net.end(), { c.province.daily_net_migration[prov(i)], c.province.daily_net_immigration[prov(i)] });
			for(auto p : c.pop_location_of_province(prov(i)))
				o.lists.push_back(p.index());
			o.lists.push_back(-1);
		}
		return o;
	};
	// A step of fewer than 64 planned moves (the first days of 40 pops) has its receivers looked up on
	// the calling thread, one of more (400 pops) on the workers. A slice of three holds every third
	// block of rows, whose movers' places in the batch's lists are not their rows.
	struct played {
		uint32_t pops;
		uint32_t slices;
	};
	for(auto const [pop_count, slice_count] : { played{ 40, 1 }, played{ 400, 1 }, played{ 1200, 3 } }) {
		SCOPED_TRACE(pop_count);
		auto const plain = play(demographics::move_order::one_by_one, 1, pop_count, slice_count);
		auto const batched = play(demographics::move_order::batched, 4, pop_count, slice_count);
		if(pop_count == 40)
			EXPECT_GT(plain.pops, 60u); // most moves made a pop
		else
			EXPECT_GE(plain.most_planned, 64u); // a step's receivers looked up on the workers
		EXPECT_EQ(batched.pops, plain.pops);
		EXPECT_EQ(batched.keys, plain.keys);
		EXPECT_EQ(batched.sizes, plain.sizes);
		EXPECT_EQ(batched.literacy, plain.literacy);
		EXPECT_EQ(batched.support, plain.support);
		EXPECT_EQ(batched.net, plain.net);
		EXPECT_EQ(batched.lists, plain.lists);
	}
}

// Every plan, for every slice of a month, gives the same bytes on 1 and 4 workers.
TEST(day_moves, plans_on_one_and_four_workers) {
	plan_body const bodies[] = { demographics::plan_promotion, demographics::plan_assimilation,
		demographics::plan_internal_migration, demographics::plan_colonial_migration, demographics::plan_emigration,
		demographics::plan_conversion };
	std::vector<char> bytes[2];
	uint32_t const workers[2] = { 1, 4 };
	for(int32_t run = 0; run < 2; ++run) {
		migration_world w;
		auto& c = w.con();
		w.allow_every_move();
		w.set_provincial(1, pm::immigrant_attract, 0.0f); // two internal destinations: real draws
		c.nation.religion[nation(0)] = w.other_religion;
		for(int32_t i = 0; i < province_count; ++i) {
			c.province.dominant_culture[prov(i)] = w.home;
			c.province.demographics.get(prov(i), demographics::to_key(w.state(), w.other_religion)) = 10.0f;
			w.set_provincial(i, pm::immigrant_push, 0.25f);
		}
		dcon::pop_type_id const types[] = { w.farmers, w.clergy, w.aristocrats, w.slaves };
		for(uint32_t i = 0; i < 1500; ++i)
			(void)w.add_pop(int32_t(i % 9), types[i % 4], 100.0f + float(i * 7 % 3000), i % 3 ? w.home : w.overseas);
		parallel::set_worker_count(workers[run]);
		for(auto body : bodies) {
			pop_move_plan plan;
			for(uint32_t s = 0; s < 30; ++s)
				body(w.state(), plan, s, 30);
			auto append = [&](void const* data, size_t n) {
				auto const* b = static_cast<char const*>(data);
				bytes[run].insert(bytes[run].end(), b, b + n);
			};
			append(plan.amount.data(), plan.amount.size() * sizeof(float));
			append(plan.type.data(), plan.type.size() * sizeof(dcon::pop_type_id));
			append(plan.province.data(), plan.province.size() * sizeof(dcon::province_id));
		}
		parallel::set_worker_count(0);
	}
	ASSERT_EQ(bytes[0].size(), bytes[1].size());
	EXPECT_TRUE(bytes[0] == bytes[1]);
}

} // namespace

} // namespace population_day_moves_test
