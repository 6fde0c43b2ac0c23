// The demographic sums of the generated full-size world (every key rebuilt from the pops, then the
// aggregates) and the pops' ideology and issue support update (weights of every pop, then every
// blend), each at 1 and at 8 workers, against one streaming pass over the columns it reads: every
// output row cleared once and every input column read once by a plain scalar loop, split by column
// over the workers. The streaming passes compute nothing the game needs; they are the floor of the
// memory traffic. The daily sums also run over the same world with its pops doubled and doubled
// again (copies of its own pops in their own provinces), at one worker: the time per pop must stay
// flat from one doubling to the next; and over the world played for two months, at 1 and 8 workers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/built_world.hpp"
#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/population/demographics.hpp"
#include "platform/parallel.hpp"
#include "simulation/game_day.hpp"

namespace {


struct built_world {
	std::unique_ptr<sys::state> state;

	built_world() {
		{
			bench::generated_folder const folder("demographics_bench");
			state = bench::build_world(folder.path);
			std::error_code ec;
			std::filesystem::current_path("/", ec);
		}
		// Every ideology attracts pops, as later in a game.
		for(auto i : state->container.ideology_range())
			state->container.ideology.enabled.set(i, true);
	}
};

sys::state& world() {
	static built_world w;
	return *w.state;
}

void add_counters(benchmark::State& bs, sys::state const& ws) {
	bs.counters["pops"] = double(ws.container.pop_size());
	bs.counters["keys"] = double(demographics::size(ws));
	bs.counters["shares"] = double(demographics::pop_demographics_size(ws));
}

void demographic_sums(benchmark::State& bs) {
	auto& ws = world();
	parallel::set_worker_count(uint32_t(bs.range(0)));
	for(auto _ : bs) {
		demographics::regenerate_from_pop_data(ws);
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
}

// The pop columns the sums read, each one streamed once.
std::vector<float const*> float_columns_of_sums(sys::state const& ws) {
	auto const& p = ws.container.pop;
	std::vector<float const*> out = { p.size.values() + 1, p.employment.values() + 1, p.consciousness.values() + 1,
		p.militancy.values() + 1, p.literacy.values() + 1, p.life_needs_satisfaction.values() + 1,
		p.everyday_needs_satisfaction.values() + 1, p.luxury_needs_satisfaction.values() + 1 };
	for(uint32_t k = 1; k <= p.demographics.key_count(); ++k)
		out.push_back(p.demographics.values(k) + 1);
	return out;
}

// Clears every key row of the three arrays (one task per key), then streams every column the sums
// read: each float column summed into its task's accumulator, the pop's type, culture, religion,
// province and movement ids the same, and the size added into the pop's province once.
void sums_streaming_pass(benchmark::State& bs) {
	auto& ws = world();
	auto& c = ws.container;
	uint32_t const pops = c.pop_size();
	auto const floats = float_columns_of_sums(ws);
	std::vector<float> sink(floats.size() + 1, 0.0f);
	parallel::set_worker_count(uint32_t(bs.range(0)));
	for(auto _ : bs) {
		parallel::for_each_range(1, size_t(c.province.demographics.key_count()) + 1, [&](size_t first, size_t last) {
			for(size_t k = first; k < last; ++k) {
				std::memset(c.province.demographics.values(uint32_t(k)) + 1, 0, c.province_size() * sizeof(float));
				std::memset(c.state_instance.demographics.values(uint32_t(k)) + 1, 0, c.state_instance_size() * sizeof(float));
				std::memset(c.nation.demographics.values(uint32_t(k)) + 1, 0, c.nation_size() * sizeof(float));
			}
		});
		parallel::for_each_range(0, floats.size() + 1, [&](size_t first, size_t last) {
			for(size_t col = first; col < last; ++col) {
				if(col == floats.size()) {
					auto const* type = c.pop.poptype.values() + 1;
					auto const* culture = c.pop.culture.values() + 1;
					auto const* religion = c.pop.religion.values() + 1;
					auto const* location = c.pop_location.province.values() + 1;
					auto const* movement = c.pop_movement_membership.movement.values() + 1;
					float* const total = c.province.demographics.values(1);
					float const* const size = c.pop.size.values() + 1;
					uint32_t ids = 0;
					for(uint32_t i = 0; i < pops; ++i) {
						ids += type[i].value + culture[i].value + religion[i].value + movement[i].value;
						total[location[i].value] += size[i];
					}
					sink[col] = float(ids);
				} else {
					float sum = 0.0f;
					float const* const column = floats[col];
					for(uint32_t i = 0; i < pops; ++i)
						sum += column[i];
					sink[col] = sum;
				}
			}
		});
		benchmark::DoNotOptimize(sink.data());
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
}

// The update of every pop's shares: both weight passes, then every blend, the pops taken as one slice.
void support_update(benchmark::State& bs) {
	auto& ws = world();
	auto& c = ws.container;
	parallel::set_worker_count(uint32_t(bs.range(0)));
	for(auto _ : bs) {
		demographics::update_ideology_weights(ws, 0, 1);
		demographics::update_issue_weights(ws, 0, 1);
		for(auto i : c.ideology_range())
			demographics::blend_ideology_support(ws, i, 0, 1);
		for(auto o : c.issue_option_range())
			demographics::blend_issue_support(ws, o, 0, 1);
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
}

// Reads each pop's type and province once, and each share row once, moving every share towards the
// factor its type's value modifier starts from (no condition evaluated), one task per share row.
void support_streaming_pass(benchmark::State& bs) {
	auto& ws = world();
	auto& c = ws.container;
	uint32_t const pops = c.pop_size();
	uint32_t const ideologies = c.ideology_size();
	uint32_t const rows = demographics::pop_demographics_size(ws);
	// The factor of each (share row, pop type), read once before the timing.
	std::vector<float> factor(size_t(rows) * (c.pop_type_size() + 1), 0.0f);
	for(auto t : c.pop_type_range()) {
		for(auto i : c.ideology_range()) {
			auto const k = c.pop_type.ideology.get(t, i);
			factor[size_t(i.index()) * (c.pop_type_size() + 1) + t.value] = k ? ws.value_modifiers[k.index()].factor : 0.0f;
		}
		for(auto o : c.issue_option_range()) {
			auto const k = c.pop_type.issues.get(t, o);
			factor[size_t(ideologies + o.index()) * (c.pop_type_size() + 1) + t.value] =
				k ? ws.value_modifiers[k.index()].factor : 0.0f;
		}
	}
	std::vector<float> sink(2, 0.0f);
	parallel::set_worker_count(uint32_t(bs.range(0)));
	for(auto _ : bs) {
		parallel::for_each_range(0, size_t(rows) + 1, [&](size_t first, size_t last) {
			for(size_t row = first; row < last; ++row) {
				if(row == rows) {
					auto const* type = c.pop.poptype.values() + 1;
					auto const* location = c.pop_location.province.values() + 1;
					uint32_t ids = 0;
					for(uint32_t i = 0; i < pops; ++i)
						ids += type[i].value + location[i].value;
					sink[0] = float(ids);
					continue;
				}
				float* const share = c.pop.demographics.values(uint32_t(row) + 1) + 1;
				float const* const f = factor.data() + row * (c.pop_type_size() + 1);
				auto const* type = c.pop.poptype.values() + 1;
				for(uint32_t i = 0; i < pops; ++i)
					share[i] = f[type[i].value] * 0.25f + 0.75f * share[i];
			}
		});
		benchmark::DoNotOptimize(sink.data());
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
}

// A second copy of the world whose pops grow by copies of the first ones: the copies live in the same
// provinces, with the same values and movements, after every original pop.
struct growing_world {
	built_world built;
	uint32_t base_pops = built.state->container.pop_size();

	void grow_to(uint32_t multiple) {
		auto& ws = *built.state;
		auto& c = ws.container;
		uint32_t const first_new = c.pop_size();
		while(c.pop_size() < base_pops * multiple) {
			auto const from = original_of(c.pop_size());
			auto const to = c.create_pop();
			c.pop.size[to] = c.pop.size[from];
			c.pop.poptype[to] = c.pop.poptype[from];
			c.pop.culture[to] = c.pop.culture[from];
			c.pop.religion[to] = c.pop.religion[from];
			c.pop.employment[to] = c.pop.employment[from];
			c.pop.consciousness[to] = c.pop.consciousness[from];
			c.pop.militancy[to] = c.pop.militancy[from];
			c.pop.literacy[to] = c.pop.literacy[from];
			c.pop.life_needs_satisfaction[to] = c.pop.life_needs_satisfaction[from];
			c.pop.everyday_needs_satisfaction[to] = c.pop.everyday_needs_satisfaction[from];
			c.pop.luxury_needs_satisfaction[to] = c.pop.luxury_needs_satisfaction[from];
			c.pop_set_province(to, c.pop_get_province(from));
			if(auto const m = c.pop_get_movement(from))
				c.pop_set_movement(to, m);
		}
		// The share rows grow with the pops.
		dcon::size_all_arrays(ws);
		for(uint32_t k = 1; k <= c.pop.demographics.key_count(); ++k) {
			float* const row = c.pop.demographics.values(k);
			for(uint32_t i = first_new; i < c.pop_size(); ++i)
				row[i + 1] = row[original_of(i).value];
		}
	}
	dcon::pop_id original_of(uint32_t row) const {
		return dcon::pop_id::from_index(int32_t(row % base_pops));
	}
};

// The daily step (sums and aggregates) at one worker, the pops doubled `range(0)` - 1 times.
void daily_sums_per_doubling(benchmark::State& bs) {
	static growing_world w;
	w.grow_to(uint32_t(1) << bs.range(0));
	auto& ws = *w.built.state;
	ws.current_date = sys::date(1000);
	parallel::set_worker_count(1);
	for(auto _ : bs) {
		demographics::regenerate_in_tick(ws);
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
	// Seconds per pop and day.
	bs.counters["per_pop"] = benchmark::Counter(double(ws.container.pop_size()),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The world after two months of play: the pops that the movements make and remove leave each
// province's pops spread over the table, as in a game (a fresh world holds them in province order).
sys::state& played_world() {
	static std::unique_ptr<sys::state> const played = [] {
		bench::generated_folder const folder("demographics_played_bench");
		auto s = bench::build_world(folder.path);
		std::error_code ec;
		std::filesystem::current_path("/", ec);
		parallel::set_worker_count(8);
		{
			parallel::ready_workers const ready;
			for(int32_t day = 0; day < 62; ++day)
				sys::single_game_tick(*s);
		}
		parallel::set_worker_count(0);
		return s;
	}();
	return *played;
}

// The daily step (sums and aggregates) on the played world, at 1 and 8 workers.
void daily_sums_played(benchmark::State& bs) {
	auto& ws = played_world();
	parallel::set_worker_count(uint32_t(bs.range(0)));
	{
		parallel::ready_workers const ready;
		for(auto _ : bs) {
			demographics::regenerate_in_tick(ws);
			benchmark::ClobberMemory();
		}
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
}

} // namespace

// The pops' dominant issue option and ideology: a full pass over every pop (plain) against the day's
// pass over the pops whose support changed, here the two slices of 30 that a day blends (their marks
// set inside the timing, as the blends set them).
void pop_dominant_values(benchmark::State& bs) {
	auto& ws = world();
	bool const plain = bs.range(1) != 0;
	parallel::set_worker_count(uint32_t(bs.range(0)));
	constexpr uint32_t slices = 30;
	uint32_t day = 0;
	auto& c = ws.container;
	for(auto _ : bs) {
		if(plain) {
			demographics::regenerate_aggregate_part(ws, demographics::aggregate_part::pop_issue_option);
			demographics::regenerate_aggregate_part(ws, demographics::aggregate_part::pop_ideology);
		} else {
			auto mark = [&](auto& flags, uint32_t slice) {
				uint32_t const block = demographics::support_block_size;
				for(uint32_t first = slice * block; first < c.pop_size(); first += slices * block)
					for(uint32_t r = first; r < std::min(first + block, c.pop_size()); ++r)
						flags.set(dcon::pop_id::from_index(int32_t(r)), true);
			};
			mark(c.pop.ideology_support_changed, day % slices);
			mark(c.pop.issue_support_changed, (day + 1) % slices);
			demographics::regenerate_aggregate_part_in_tick(ws, demographics::aggregate_part::pop_issue_option);
			demographics::regenerate_aggregate_part_in_tick(ws, demographics::aggregate_part::pop_ideology);
		}
		++day;
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	add_counters(bs, ws);
}

BENCHMARK(demographic_sums)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sums_streaming_pass)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(support_update)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(support_streaming_pass)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pop_dominant_values)->ArgNames({"workers", "plain"})->Args({1, 0})->Args({1, 1})->Args({8, 0})->Args({8, 1})
	->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(daily_sums_per_doubling)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(daily_sums_played)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
