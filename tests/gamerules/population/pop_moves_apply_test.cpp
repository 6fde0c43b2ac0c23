// The six movements' application against applying each planned row in turn with find_or_create_pop:
// the same pops found and made, the same ids, sizes, list orders and migration counts, on the small
// world of moves_world.hpp with many pops and plans that send people everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/population/pop_day.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/population/moves_world.hpp"
#include "tests/gamerules/population/pop_rows_text.hpp"

namespace population_pop_moves_apply_test {

namespace {

using namespace moves_test;

constexpr uint32_t start_pops = 700;

// The rows of the slice as the apply bodies visit them: blocks of 16, in increasing order.
void for_each_planned_row(sys::state const& ws, demographics::pop_move_plan const& plan, uint32_t slice, uint32_t count,
	std::function<void(dcon::pop_id, uint32_t, float)> const& body) {
	uint32_t const rows = std::min({ plan.pop_count, ws.container.pop_size(), uint32_t(plan.amount.size()) });
	for(uint32_t first = slice * 16; first < rows; first += count * 16)
		for(uint32_t r = first; r < std::min(first + 16, rows); ++r)
			if(plan.amount[r] > 0.0f)
				body(dcon::pop_id::from_index(int32_t(r)), r, plan.amount[r]);
}

float move(sys::state& ws, dcon::pop_id p, dcon::pop_id into, float amount) {
	auto& size = ws.container.pop.size;
	if(!into || into == p)
		return 0.0f;
	float const moved = std::min(amount, size[p]);
	if(!(moved > 0.0f))
		return 0.0f;
	size[p] -= moved;
	size[into] += moved;
	return moved;
}

// The six kinds one row after the other, each row finding or making its receiving pop on its own.
void apply_row_by_row(sys::state& ws, demographics::pop_movement_plans const& p, uint32_t slice, uint32_t count) {
	auto& c = ws.container;
	for_each_planned_row(ws, p.promotion, slice, count, [&](dcon::pop_id x, uint32_t r, float amount) {
		if(auto const t = p.promotion.type[r])
			(void)move(ws, x, demographics::find_or_create_pop(ws, c.pop_get_province(x), c.pop.culture[x], c.pop.religion[x], t, c.pop.literacy[x]), amount);
	});
	for_each_planned_row(ws, p.assimilation, slice, count, [&](dcon::pop_id x, uint32_t, float amount) {
		auto const prov = c.pop_get_province(x);
		auto const accepted = c.province.dominant_accepted_culture[prov];
		auto const culture = accepted ? accepted : c.province.dominant_culture[prov];
		auto const religion = accepted ? c.nation.religion[c.province_ownership.nation[prov]] : c.province.dominant_religion[prov];
		if(culture && religion)
			(void)move(ws, x, demographics::find_or_create_pop(ws, prov, culture, religion, c.pop.poptype[x], c.pop.literacy[x]), amount);
	});
	auto migrate = [&](demographics::pop_move_plan const& plan, bool abroad) {
		for_each_planned_row(ws, plan, slice, count, [&](dcon::pop_id x, uint32_t r, float amount) {
			auto const target = plan.province[r];
			if(!target)
				return;
			auto const from = c.pop_get_province(x);
			float const moved = move(ws, x, demographics::find_or_create_pop(ws, target, c.pop.culture[x], c.pop.religion[x], c.pop.poptype[x], c.pop.literacy[x]), amount);
			if(!(moved > 0.0f))
				return;
			auto& net = abroad ? c.province.daily_net_immigration : c.province.daily_net_migration;
			net[from] -= moved;
			net[target] += moved;
			if(abroad)
				c.province.last_immigration[target] = ws.current_date;
		});
	};
	migrate(p.internal_migration, false);
	migrate(p.colonial_migration, false);
	migrate(p.emigration, true);
	for_each_planned_row(ws, p.conversion, slice, count, [&](dcon::pop_id x, uint32_t, float amount) {
		auto const prov = c.pop_get_province(x);
		auto const owner_religion = c.nation.religion[c.province_ownership.nation[prov]];
		auto const religion = owner_religion ? owner_religion : c.province.dominant_religion[prov];
		if(religion)
			(void)move(ws, x, demographics::find_or_create_pop(ws, prov, c.pop.culture[x], religion, c.pop.poptype[x], c.pop.literacy[x]), amount);
	});
}

void apply_batched(sys::state& ws, demographics::pop_movement_plans const& p, uint32_t slice, uint32_t count) {
	demographics::apply_promotion(ws, p.promotion, slice, count);
	demographics::apply_assimilation_with_religion(ws, p.assimilation, slice, count);
	demographics::apply_migration(ws, p.internal_migration, slice, count);
	demographics::apply_migration(ws, p.colonial_migration, slice, count);
	demographics::apply_emigration(ws, p.emigration, slice, count);
	demographics::apply_conversion(ws, p.conversion, slice, count);
}

// A world whose pops come in few kinds per province (so that moves find pops as well as make them),
// and the same plans of every kind for it: amounts from 0 to above the pop's size, every pop type
// and province as targets, null targets included.
struct planned_world : world {
	demographics::pop_movement_plans plans;
	explicit planned_world(uint32_t seed) {
		auto& c = con();
		auto const second_religion = c.create_religion();
		dcon::pop_type_id const types[] = { farmers, laborers, clergy, aristocrats, craftsmen };
		c.province.rgo[prov(1)] = coal;
		for(int32_t v = 0; v < province_count; ++v) {
			c.province.dominant_culture[prov(v)] = v % 2 ? overseas : home;
			c.province.dominant_religion[prov(v)] = v % 3 ? religion : second_religion;
		}
		c.province.dominant_accepted_culture[prov(2)] = home;
		c.nation.religion[nation(0)] = second_religion;
		for(uint32_t i = 0; i < start_pops; ++i) {
			auto const p = add_pop(int32_t(rng::draw64(seed, 1, i) % province_count), types[rng::draw64(seed, 2, i) % 5],
				1.0f + float(rng::draw64(seed, 3, i) % 500), rng::draw64(seed, 4, i) % 3 ? home : overseas);
			c.pop.literacy[p] = float(i % 10) * 0.1f;
		}
		demographics::pop_move_plan* const all[] = { &plans.promotion, &plans.assimilation, &plans.internal_migration,
			&plans.colonial_migration, &plans.emigration, &plans.conversion };
		for(uint32_t k = 0; k < 6; ++k) {
			auto& plan = *all[k];
			plan.fit(start_pops);
			plan.pop_count = start_pops;
			for(uint32_t r = 0; r < start_pops; ++r) {
				uint64_t const draw = rng::draw64(seed, 7 + k, r);
				plan.amount[r] = draw % 4 == 0 ? 0.0f : float(draw % 600);
				uint32_t const t = uint32_t(draw >> 16) % 6;
				plan.type[r] = t < 5 ? types[t] : dcon::pop_type_id{};
				uint32_t const v = uint32_t(draw >> 24) % (province_count + 1);
				plan.province[r] = v < province_count ? prov(int32_t(v)) : dcon::province_id{};
			}
		}
	}
};

TEST(pop_moves_apply, finds_and_makes_the_same_pops_as_applying_one_row_after_the_other) {
	struct case_t {
		uint32_t seed;
		uint32_t slice;
		uint32_t count;
	};
	case_t const cases[] = { { 3, 0, 1 }, { 4, 0, 1 }, { 5, 2, 30 }, { 6, 29, 30 } };
	for(auto const& k : cases) {
		planned_world batched(k.seed), reference(k.seed);
		apply_batched(batched.state(), batched.plans, k.slice, k.count);
		apply_row_by_row(reference.state(), reference.plans, k.slice, k.count);
		uint32_t const rows = reference.con().pop_size();
		EXPECT_GT(rows, start_pops) << "the moves make pops (seed " << k.seed << ")";
		EXPECT_EQ(pop_rows_text(batched, rows), pop_rows_text(reference, rows)) << "seed " << k.seed << " slice " << k.slice;
	}
}

TEST(pop_moves_apply, gives_the_same_rows_at_every_worker_count) {
	planned_world one(9);
	parallel::set_worker_count(1);
	apply_batched(one.state(), one.plans, 0, 1);
	uint32_t const rows = one.con().pop_size();
	std::string const expected = pop_rows_text(one, rows);
	for(uint32_t workers : { 3u, 8u }) {
		planned_world w(9);
		parallel::set_worker_count(workers);
		apply_batched(w.state(), w.plans, 0, 1);
		EXPECT_EQ(pop_rows_text(w, rows), expected) << workers << " workers";
	}
	parallel::set_worker_count(0);
}

} // namespace

} // namespace population_pop_moves_apply_test
