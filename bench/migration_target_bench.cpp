// The migration target of a pop on the generated full-size world, whose pop types weigh candidate
// provinces with conditions that walk from the candidate to its owner, over the owner's provinces and
// their core holders: the draw that keeps the parts no candidate changes against the plain draw that
// evaluates every condition for every candidate, on the same pops, as the nation doubles from 8 to
// 512 provinces. The same 64 pops draw at every size; the program stops if the two draws differ.
// Also on the generated world: "any owned province has a core holder of the pop's culture that is
// not civilized" for every nation, each holder tested once against the province-by-province walk;
// and every pop's promotion weights with the conditions kept for pops of one culture and owner
// against one memo per pop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"

namespace {

constexpr uint32_t drawing_pops = 64;

struct world_under_test {
	std::unique_ptr<sys::state> state;
	dcon::nation_id nation;
	std::vector<dcon::pop_id> pops;
};

world_under_test& world() {
	static bench::generated_folder const folder("migration_target_bench");
	static world_under_test w = [] {
		world_under_test r{bench::build_world(folder.path), {}, {}};
		auto const& c = r.state->container;
		// The smallest nation that owns land (it then grows).
		size_t smallest = ~size_t(0);
		for(auto n : c.nation_range()) {
			auto const owned = c.province_ownership_of_nation(n).size();
			if(owned > 0 && owned < smallest) {
				smallest = owned;
				r.nation = n;
			}
		}
		for(auto po : c.province_ownership_of_nation(r.nation))
			for(auto pl : c.pop_location_of_province(dcon::province_id(po))) {
				auto const p = dcon::pop_id(pl);
				if(r.pops.size() < drawing_pops && c.pop_type.migration_target[c.pop.poptype[p]])
					r.pops.push_back(p);
			}
		if(r.pops.empty())
			std::abort();
		return r;
	}();
	return w;
}

// Gives the nation land provinces of others, in id order, until it owns `size`.
void grow_to(world_under_test& w, uint32_t size) {
	auto& s = *w.state;
	auto& c = s.container;
	for(auto p : c.province_range()) {
		if(c.province_ownership_of_nation(w.nation).size() >= size)
			break;
		auto const owner = c.province_ownership.nation[p];
		if(!owner || owner == w.nation || c.province.is_colonial.get(p))
			continue;
		if(!provinces::change_province_owner(s, p, w.nation))
			continue;
	}
	if(c.province_ownership_of_nation(w.nation).size() < size)
		std::abort();
}

void migration_targets(benchmark::State& st) {
	auto& w = world();
	uint32_t const size = uint32_t(st.range(0));
	bool const plain = st.range(1) != 0;
	grow_to(w, size);
	auto const& s = *w.state;
	for(auto p : w.pops) {
		if(demographics::get_migration_target(s, w.nation, p) != demographics::get_migration_target_plain(s, w.nation, p)) {
			std::fprintf(stderr, "the two draws differ for pop %u\n", unsigned(p.value));
			std::abort();
		}
	}
	for(auto _ : st) {
		for(auto p : w.pops) {
			auto const t = plain ? demographics::get_migration_target_plain(s, w.nation, p)
								 : demographics::get_migration_target(s, w.nation, p);
			benchmark::DoNotOptimize(t);
		}
	}
	st.counters["provinces"] = double(s.container.province_ownership_of_nation(w.nation).size());
	st.counters["per_draw"] = benchmark::Counter(double(w.pops.size()),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Sizes in increasing order (the nation only grows); at each size the kept draw, then the plain one.
BENCHMARK(migration_targets)
	->ArgNames({"provinces", "plain"})
	->Args({8, 0})->Args({8, 1})
	->Args({16, 0})->Args({16, 1})
	->Args({32, 0})->Args({32, 1})
	->Args({64, 0})->Args({64, 1})
	->Args({128, 0})->Args({128, 1})
	->Args({256, 0})->Args({256, 1})
	->Args({512, 0})->Args({512, 1})
	->Unit(benchmark::kMicrosecond);

void owned_core_holders(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto const& c = s.container;
	bool const walked = st.range(0) != 0;
	using words = std::vector<uint16_t>;
	auto scope = [](uint16_t code_word, words members) {
		words node{code_word, 0};
		node.insert(node.end(), members.begin(), members.end());
		node[1] = uint16_t(node.size() - 1);
		return node;
	};
	words members = {uint16_t(trigger::codes::is_primary_culture_nation_this_pop | trigger::association_eq | trigger::no_payload),
		uint16_t(trigger::codes::civilized_nation | trigger::association_ne | trigger::no_payload)};
	auto const any_core = scope(trigger::codes::x_core_scope_province | trigger::is_existence_scope, members);
	// A second member that always holds keeps the walk province by province.
	auto walk = any_core;
	for(uint16_t x : scope(trigger::scope_code::generic_scope, {}))
		walk.push_back(x);
	static dcon::trigger_key const keys[2] = {
		sys::commit_trigger_data(s, scope(trigger::codes::x_owned_province_scope_nation | trigger::is_existence_scope, any_core)),
		sys::commit_trigger_data(s, scope(trigger::codes::x_owned_province_scope_nation | trigger::is_existence_scope, walk))};
	// One pop of each culture in turn as `this`.
	std::vector<int32_t> these;
	for(auto p : c.pop_range())
		if(these.size() < 16 && p.index() % 997 == 0)
			these.push_back(p.index());
	for(auto n : c.nation_range())
		for(auto t : these)
			if(trigger::evaluate(s, keys[0], n.index(), t, -1) != trigger::evaluate(s, keys[1], n.index(), t, -1))
				std::abort();
	for(auto _ : st) {
		uint32_t held = 0;
		for(auto n : c.nation_range())
			for(auto t : these)
				held += trigger::evaluate(s, keys[walked ? 1 : 0], n.index(), t, -1) ? 1 : 0;
		benchmark::DoNotOptimize(held);
	}
	st.counters["nations"] = double(c.nation_size());
}
BENCHMARK(owned_core_holders)->ArgNames({"walked"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void promotion_conditions(benchmark::State& st) {
	auto& w = world();
	auto const& s = *w.state;
	auto const& c = s.container;
	bool const per_pop = st.range(0) != 0;
	for(auto _ : st) {
		float sum = 0.0f;
		trigger::pop_group_answers group;
		for(auto p : c.pop_range()) {
			auto const type = c.pop.poptype[p];
			trigger::condition_memo plain(s, p.index(), p.index(), -1);
			trigger::condition_memo grouped(s, p.index(), group);
			for(auto u : c.pop_type_range()) {
				auto const m = c.pop_type.promotion.get(type, u);
				if(m)
					sum += per_pop ? plain.additive(m) : grouped.additive(m);
			}
		}
		benchmark::DoNotOptimize(sum);
	}
	st.counters["pops"] = double(c.pop_size());
}
BENCHMARK(promotion_conditions)->ArgNames({"per_pop"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
