// Four-lane passes over a float column against a plain loop over an array of the same size.
#include "core/ve/ve.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct row_id {
	int32_t v = 0;
	static row_id from_index(int32_t i) { return row_id{ i + 1 }; }
	int32_t index() const { return v - 1; }
};

// Laid out like a container column: a 64-byte header ending in the null slot, data padded to 64 bytes.
struct float_column {
	float* block = nullptr;
	float* data = nullptr;
	explicit float_column(uint32_t rows) {
		size_t bytes = 64 + ((size_t(rows) * 4 + 63) & ~size_t(63));
		block = static_cast<float*>(std::aligned_alloc(64, bytes));
		std::fill(block, block + bytes / 4, 1.0f);
		data = block + 16;
	}
	~float_column() { std::free(block); }
};

void four_lane_pass(benchmark::State& s) {
	uint32_t rows = uint32_t(s.range(0));
	float_column a(rows), b(rows);
	for(auto _ : s) {
		ve::execute_serial<row_id>(rows, [&](auto t) {
			ve::store(t, a.data, ve::load(t, a.data) * ve::fp_vector(0.999f) + ve::load(t, b.data));
		});
		benchmark::ClobberMemory();
	}
	s.SetItemsProcessed(int64_t(s.iterations()) * rows);
}

void plain_loop(benchmark::State& s) {
	uint32_t rows = uint32_t(s.range(0));
	std::vector<float> a(rows, 1.0f), b(rows, 1.0f);
	for(auto _ : s) {
		for(uint32_t i = 0; i < rows; ++i)
			a[i] = a[i] * 0.999f + b[i];
		benchmark::ClobberMemory();
	}
	s.SetItemsProcessed(int64_t(s.iterations()) * rows);
}

} // namespace

// 300,000 rows: the pop capacity; 17,000 rows: the province capacity.
BENCHMARK(four_lane_pass)->Arg(300000)->Arg(17000);
BENCHMARK(plain_loop)->Arg(300000)->Arg(17000);
