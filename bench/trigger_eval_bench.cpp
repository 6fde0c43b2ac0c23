// A daily pass of condition checks over a large generated world: one mixed condition (leaf tests and
// slot-changing scopes) evaluated for every province and for every pop, scalar row by row against the
// contiguous form four rows at a time over the same rows.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <bit>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"

namespace {

constexpr int32_t nations = 200;
// A multiple of four, as is the number of pops, so the last group of four in the contiguous pass
// is full.
constexpr int32_t provinces = 12000;
constexpr int32_t pops = 240000;

// Holds the generated state and the two conditions compiled into it. The constructor creates the
// objects in dependency order: cultures, pop types and governments first, then the nations,
// provinces and pops that refer to them.
struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();
	dcon::trigger_key province_condition;
	dcon::trigger_key pop_condition;

	world() {
		auto& c = ws->container;
		// A xorshift generator with a fixed seed, which must not be zero or it would return zero
		// for ever. The draws come from one sequence, so adding or moving a call changes all data
		// generated after it.
		uint64_t x = 0x2545F4914F6CDD1Dull;
		auto next = [&]() {
			x ^= x << 13;
			x ^= x >> 7;
			x ^= x << 17;
			return uint32_t(x >> 20);
		};
		for(int i = 0; i < 8; ++i)
			(void)c.create_culture();
		for(int i = 0; i < 3; ++i) {
			auto t = c.create_pop_type();
			c.pop_type.strata[t] = uint8_t(i);
			c.pop_type.has_unemployment.set(t, i != 2);
		}
		for(int i = 0; i < 4; ++i)
			(void)c.create_government_type();
		for(int i = 0; i < nations; ++i) {
			auto n = c.create_nation();
			c.nation.rank[n] = uint16_t(1 + next() % 200);
			// from_value counts from 1 where from_index counts from 0, so 1 + next() % 4 covers
			// the four government types made above.
			c.nation.government_type[n] = dcon::government_type_id::from_value(1 + next() % 4);
			c.nation.primary_culture[n] = dcon::culture_id::from_value(1 + next() % 8);
		}
		// The per-culture arrays are sized once all eight cultures exist and before the loop below
		// writes to them.
		dcon::size_arrays(*ws, {dcon::array_key::culture});
		for(int i = 0; i < nations; ++i)
			for(int k = 0; k < 8; ++k)
				c.nation.accepted_cultures.set(dcon::nation_id::from_index(i), dcon::culture_id::from_index(k), next() % 4 == 0);
		for(int i = 0; i < provinces; ++i) {
			auto p = c.create_province();
			c.province.life_rating[p] = uint8_t(next() % 60);
			c.province.is_coast.set(p, next() % 3 == 0);
			c.province.is_slave.set(p, next() % 10 == 0);
			c.province_ownership_set_nation(p, dcon::nation_id::from_index(int32_t(next() % nations)));
		}
		// Joins the provinces in one chain, so each has two neighbours, except the first and last
		// with one.
		for(int i = 0; i + 1 < provinces; ++i)
			(void)c.create_province_adjacency(dcon::province_id::from_index(i), dcon::province_id::from_index(i + 1));
		// Sea starts at index 11,500, leaving the last 500 provinces as sea.
		ws->province_definitions.first_sea_province = dcon::province_id::from_index(provinces - 500);
		for(int i = 0; i < pops; ++i) {
			auto q = c.create_pop();
			c.pop_set_province(q, dcon::province_id::from_index(int32_t(next() % provinces)));
			c.pop.poptype[q] = dcon::pop_type_id::from_index(int32_t(next() % 3));
			c.pop.culture[q] = dcon::culture_id::from_index(int32_t(next() % 8));
			c.pop.size[q] = float(1 + next() % 10000);
			c.pop.employment[q] = float(next() % 10000);
		}

		using namespace trigger;
		// A condition is a run of 16-bit words: a code combined with its comparison, then its
		// payload unless no_payload is set. The word after a scope's code counts itself and
		// everything inside the scope: the owner scope's 5 is the count, rank, 50, government and
		// 2. Adding a test means raising the count of every scope around it.
		uint16_t const eq = association_eq, ge = association_ge, ne = association_ne, np = no_payload;
		// and { life_rating >= 20, port = yes, owner { rank <= 50, government != 2 },
		//       or { is_slave = no, has_empty_adjacent_state = yes } }
		province_condition = sys::commit_trigger_data(*ws, {scope_code::generic_scope, 14,
			uint16_t(codes::life_rating_province | ge), 20,
			uint16_t(codes::port_province | eq | np),
			scope_code::owner_scope_province, 5, uint16_t(codes::rank_nation | ge), 50,
			uint16_t(codes::government_nation | ne), 2,
			or_generic_scope, 3, uint16_t(codes::is_slave_province | ne | np),
			uint16_t(codes::has_empty_adjacent_state_province | eq | np)});
		// and { strata = rich no, unemployment <= 0.8, location { life_rating >= 10 },
		//       country { primary_culture = 3 } }
		auto const f = std::bit_cast<uint32_t>(0.8f);
		// The float takes two payload words, low half first: 0.8f is 0x3F4CCCCD, stored as 0xCCCD
		// and then 0x3F4C. Both count towards the outer 13.
		pop_condition = sys::commit_trigger_data(*ws, {scope_code::generic_scope, 13,
			uint16_t(codes::strata_rich_pop | ne | np),
			uint16_t(codes::unemployment_pop | association_le), uint16_t(f & 0xFFFF), uint16_t(f >> 16),
			scope_code::location_scope, 3, uint16_t(codes::life_rating_province | ge), 10,
			scope_code::country_scope_pop, 3, uint16_t(codes::is_primary_culture_nation | eq), 3});
	}
};

world& the_world() {
	// Built on the first call and shared by the four benchmarks. The passes fetch it before their
	// timed loops, so the build is not measured.
	static world w;
	return w;
}

void scalar_pass(benchmark::State& st, bool pop_rows) {
	auto& w = the_world();
	int32_t const rows = pop_rows ? pops : provinces;
	// Row count and condition must be chosen by the same flag, since i is a pop index for one
	// condition and a province index for the other.
	auto const key = pop_rows ? w.pop_condition : w.province_condition;
	for(auto _ : st) {
		int32_t count = 0;
		for(int32_t i = 0; i < rows; ++i)
			count += trigger::evaluate(*w.ws, key, i, -1, -1) ? 1 : 0;
		benchmark::DoNotOptimize(count);
	}
	st.counters["rows/s"] = benchmark::Counter(double(rows) * double(st.iterations()), benchmark::Counter::kIsRate);
}

void contiguous_pass(benchmark::State& st, bool pop_rows) {
	auto& w = the_world();
	int32_t const rows = pop_rows ? pops : provinces;
	auto const key = pop_rows ? w.pop_condition : w.province_condition;
	for(auto _ : st) {
		int32_t count = 0;
		// Each step evaluates rows i to i + 3 and gets back a mask with one bit per row.
		for(int32_t i = 0; i < rows; i += 4) {
			auto const m = trigger::evaluate_contiguous(*w.ws, key, ve::contiguous_tags<ve::plain_index>(i),
				ve::contiguous_tags<ve::plain_index>(0), -1);
			// The mask drops lanes past the last row: with 10 rows, the group at 8 would count
			// only its first two lanes.
			count += __builtin_popcount(m.bits() & ve::lanes_below(rows - i).bits());
		}
		benchmark::DoNotOptimize(count);
	}
	st.counters["rows/s"] = benchmark::Counter(double(rows) * double(st.iterations()), benchmark::Counter::kIsRate);
}

// BENCHMARK registers a function taking only the State, so these wrappers fix the row kind.
void provinces_scalar(benchmark::State& st) { scalar_pass(st, false); }
void provinces_contiguous(benchmark::State& st) { contiguous_pass(st, false); }
void pops_scalar(benchmark::State& st) { scalar_pass(st, true); }
void pops_contiguous(benchmark::State& st) { contiguous_pass(st, true); }

BENCHMARK(provinces_scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(provinces_contiguous)->Unit(benchmark::kMicrosecond);
// Milliseconds here, as there are twenty times as many pops as provinces.
BENCHMARK(pops_scalar)->Unit(benchmark::kMillisecond);
BENCHMARK(pops_contiguous)->Unit(benchmark::kMillisecond);

} // namespace
