// Committing to the condition store as the stream of commits doubles: through the window index,
// and through the plain first-occurrence scan it replaced (same commits, same run). Linear commits
// keep the time per committed word flat from one doubling to the next; the scan's grows with the store.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "core/state.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/plain_store.hpp"

namespace {

using store_reference::words;

// Condition-shaped commits: trees of scopes (code, size, members) and leaves (code, 0-2 payload
// words) drawn with a skew towards common codes; many commits repeat an earlier condition or one of
// its members, as the compiler's do.
struct commit_stream {
	std::mt19937 rng{20261217};
	std::vector<words> commits;

	uint16_t skewed(uint32_t n) {
		uint32_t const a = rng() % n;
		uint32_t const b = rng() % n;
		return uint16_t(std::min(a, b));
	}
	void leaf(words& out) {
		uint16_t const code = uint16_t(0x1000 + skewed(700));
		out.push_back(code);
		for(uint32_t i = 0, n = code % 3; i < n; ++i)
			out.push_back(skewed(2000));
	}
	void tree(words& out, int32_t depth) {
		if(depth == 0 || rng() % 3 != 0) {
			leaf(out);
			return;
		}
		size_t const at = out.size();
		out.push_back(uint16_t(739 + skewed(60)));
		out.push_back(0);
		for(uint32_t i = 0, n = 1 + rng() % 4; i < n; ++i)
			tree(out, depth - 1);
		out[at + 1] = uint16_t(out.size() - at - 1);
	}
	explicit commit_stream(size_t count) {
		commits.reserve(count);
		while(commits.size() < count) {
			uint32_t const pick = rng() % 10;
			if(pick < 4 && !commits.empty()) {
				commits.push_back(commits[rng() % commits.size()]);
			} else if(pick < 5 && !commits.empty()) {
				auto const& from = commits[rng() % commits.size()];
				size_t const at = rng() % from.size();
				size_t const len = 1 + rng() % (from.size() - at);
				commits.emplace_back(from.begin() + int64_t(at), from.begin() + int64_t(at + len));
			} else {
				words w;
				tree(w, 3);
				commits.push_back(std::move(w));
			}
		}
	}
};


commit_stream const& stream_of(size_t count) {
	static std::map<size_t, commit_stream> streams;
	return streams.try_emplace(count, count).first->second;
}

size_t words_in(commit_stream const& s) {
	size_t n = 0;
	for(auto const& c : s.commits)
		n += c.size();
	return n;
}

void commit_indexed(benchmark::State& st) {
	auto const& stream = stream_of(size_t(st.range(0)));
	size_t stored = 0;
	for(auto _ : st) {
		st.PauseTiming();
		auto s = sys::make_state();
		st.ResumeTiming();
		for(auto const& c : stream.commits)
			benchmark::DoNotOptimize(sys::commit_trigger_data(*s, c));
		st.PauseTiming();
		stored = s->trigger_data.size();
		s.reset();
		st.ResumeTiming();
	}
	st.counters["stored_words"] = double(stored);
	st.counters["ns_per_committed_word"] = benchmark::Counter(double(words_in(stream)) * double(st.iterations()),
		benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	st.SetComplexityN(st.range(0));
}
BENCHMARK(commit_indexed)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

void commit_plain_scan(benchmark::State& st) {
	auto const& stream = stream_of(size_t(st.range(0)));
	size_t stored = 0;
	for(auto _ : st) {
		words data;
		std::vector<int32_t> keys;
		for(auto const& c : stream.commits)
			benchmark::DoNotOptimize(store_reference::reference_commit(data, keys, 0x6934, c));
		stored = data.size();
	}
	st.counters["stored_words"] = double(stored);
	st.counters["ns_per_committed_word"] = benchmark::Counter(double(words_in(stream)) * double(st.iterations()),
		benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	st.SetComplexityN(st.range(0));
}
BENCHMARK(commit_plain_scan)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
