// Four-lane pass over container float columns (pops, provinces) against a plain loop over an array
// of the same size, which the compiler vectorises itself, and against the same loop kept scalar
// (one float per instruction); `lanes_per_plain` and `lanes_per_scalar` are the ratios of the times.
#include "core/container/columns.hpp"
#include "core/ve/ve.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// The scalar baseline: vectorisation is switched off for this one function (checked in the
// object code: mulss/addss, no mulps).
#if defined(__clang__)
#define SCALAR_FUNCTION __attribute__((noinline))
#define SCALAR_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#else
#define SCALAR_FUNCTION __attribute__((noinline, optimize("no-tree-vectorize")))
#define SCALAR_LOOP
#endif

SCALAR_FUNCTION void scalar_pass(float* a, float const* b, uint32_t n) {
	SCALAR_LOOP
	for(uint32_t i = 0; i < n; ++i)
		a[i] = a[i] * 0.999f + b[i];
}

using pop_id = dcon::id32<struct pop_id_tag>;
using province_id = dcon::id16<struct province_id_tag>;

template<typename id_type, uint32_t capacity>
void four_lane_against_plain(benchmark::State& state) {
	struct columns {
		dcon::column<float, id_type, capacity> a;
		dcon::column<float, id_type, capacity> b;
	};
	auto c = std::make_unique<columns>();
	auto plain_a = std::make_unique<float[]>(capacity);
	auto plain_b = std::make_unique<float[]>(capacity);
	auto scalar_a = std::make_unique<float[]>(capacity);
	for(uint32_t i = 0; i < capacity; ++i) {
		c->a.rows()[i] = plain_a[i] = scalar_a[i] = 1.0f;
		c->b.rows()[i] = plain_b[i] = 0.5f;
	}
	float* const a = c->a.rows();
	float const* const b = c->b.rows();

	using clock = std::chrono::steady_clock;
	double lanes_seconds = 0;
	double plain_seconds = 0;
	double scalar_seconds = 0;
	for(auto _ : state) {
		auto const t0 = clock::now();
		ve::execute_serial<id_type>(capacity, [&](auto t) {
			ve::store(t, a, ve::load(t, a) * ve::fp_vector(0.999f) + ve::load(t, b));
		});
		benchmark::ClobberMemory();
		auto const t1 = clock::now();
		for(uint32_t i = 0; i < capacity; ++i)
			plain_a[i] = plain_a[i] * 0.999f + plain_b[i];
		benchmark::ClobberMemory();
		auto const t2 = clock::now();
		scalar_pass(scalar_a.get(), plain_b.get(), capacity);
		benchmark::ClobberMemory();
		auto const t3 = clock::now();
		double const lanes = std::chrono::duration<double>(t1 - t0).count();
		lanes_seconds += lanes;
		plain_seconds += std::chrono::duration<double>(t2 - t1).count();
		scalar_seconds += std::chrono::duration<double>(t3 - t2).count();
		state.SetIterationTime(lanes);
	}
	benchmark::DoNotOptimize(plain_a.get());
	benchmark::DoNotOptimize(scalar_a.get());
	state.SetItemsProcessed(int64_t(state.iterations()) * capacity);
	state.counters["plain_ns"] = benchmark::Counter(plain_seconds * 1e9 / double(state.iterations()));
	state.counters["scalar_ns"] = benchmark::Counter(scalar_seconds * 1e9 / double(state.iterations()));
	state.counters["lanes_per_plain"] = benchmark::Counter(plain_seconds > 0 ? lanes_seconds / plain_seconds : 0);
	state.counters["lanes_per_scalar"] = benchmark::Counter(scalar_seconds > 0 ? lanes_seconds / scalar_seconds : 0);
}

BENCHMARK_TEMPLATE(four_lane_against_plain, pop_id, 300000)->Name("pop_float_column_300000")->UseManualTime();
BENCHMARK_TEMPLATE(four_lane_against_plain, province_id, 17000)->Name("province_float_column_17000")->UseManualTime();

} // namespace
