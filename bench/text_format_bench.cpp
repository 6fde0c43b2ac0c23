// Lexing, block parsing and group skipping on a large generated game-style file, against memchr and
// a plain byte loop over the same bytes; then lexing every text file of the generated full-size world
// against memchr over the same files, timed in one benchmark so the ratio is of one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "parsing/text/block_parser.hpp"
#include "bench/generated_world.hpp"

namespace {

// About 16 MB of definitions shaped like the game's: nested blocks, numbers, dates, quoted names,
// comments and the odd long key.
std::string const& sample_text() {
	// Built on the first call and kept, so every benchmark that asks for it reads the same bytes
	// and pays for building them outside its timed loop.
	static std::string const text = [] {
		std::string s;
		// One MiB more than the size at which the loop stops. The size is tested only before a
		// definition is begun, so the last one runs a little past 16 MiB and still fits without a
		// reallocation.
		s.reserve(17u << 20);
		uint32_t x = 12345;
		auto next = [&x] {
			// A linear congruential step, with unsigned overflow as its modulus of 2^32. The fixed
			// seed gives the same sequence in each run. The shift drops the low eight bits, which
			// repeat with short periods in such a generator and would show up in the remainders
			// taken below.
			x = x * 1664525u + 1013904223u;
			return x >> 8;
		};
		for(int i = 0; s.size() < (16u << 20); ++i) {
			s += "# definition " + std::to_string(i) + "\n";
			s += "definition_" + std::to_string(i) + " = {\n";
			s += "\tname = \"Definition number " + std::to_string(i) + "\"\n";
			s += "\tcost = " + std::to_string(next() % 1000) + "." + std::to_string(next() % 100) + "\n";
			s += "\tlimit = " + std::to_string(next() % 50000) + "\n";
			// 10 + (0 to 89) always has two digits, so the years run from 1810 to 1899.
			s += "\tstart_date = 18" + std::to_string(10 + next() % 90) + ".1.1\n";
			s += "\tis_available = yes\n";
			s += "\tmodifier_province_supply_limit_bonus = -0.25\n";
			s += "\tinputs = { iron = 1.5 coal = 2 wood = 0.75 }\n";
			s += "\tunits = { 100 200 300 400 }\n";
			s += "}\n";
		}
		return s;
	}();
	return text;
}

// Result of definition_block, and also of inputs_block, which fills nothing but the inputs sum.
// The name is a view and owns no characters, so a definition must not outlive the text behind it.
struct definition {
	float cost = 0.0f;
	int32_t limit = 0;
	sys::year_month_day start;
	bool available = false;
	float supply = 0.0f;
	float inputs = 0.0f;
	int32_t units = 0;
	std::string_view name;
};
struct bench_context {
	int64_t definitions = 0;
};

// Ignores the key and sums the values: iron 1.5, coal 2 and wood 0.75 add 4.25.
void add_input(definition& d, std::string_view, parsers::association_type, float v, parsers::error_handler&, int32_t, bench_context&) {
	d.inputs += v;
}
inline constexpr auto inputs_block = parsers::make_block<definition, bench_context>(parsers::any_value<&add_input>());
definition parse_inputs(parsers::token_generator& gen, parsers::error_handler& err, bench_context& ctx) {
	return parsers::parse_block(inputs_block, gen, err, ctx);
}
// The units block has a bare int32_t as its result, so its members are added straight into it: 100
// + 200 + 300 + 400 adds 1000.
void add_unit(int32_t& n, int32_t v, parsers::error_handler&, int32_t, bench_context&) {
	n += v;
}
inline constexpr auto units_block = parsers::make_block<int32_t, bench_context>(parsers::free_value<&add_unit>());
int32_t parse_units(parsers::token_generator& gen, parsers::error_handler& err, bench_context& ctx) {
	return parsers::parse_block(units_block, gen, err, ctx);
}
// The inputs group arrives as a whole definition of its own. Only its sum is taken over, since
// moving all of it would overwrite the cost, limit and other fields already read for d.
void take_inputs(definition& d, definition&& i, parsers::error_handler&, int32_t, bench_context&) {
	d.inputs = i.inputs;
}

// The ignored keys desc, picture, sprite and color do not occur in the sample; they only widen the
// set of names that a key is matched against.
inline constexpr auto definition_block = parsers::make_block<definition, bench_context>(parsers::field<&definition::name>("name"),
	parsers::field<&definition::cost>("cost"), parsers::field<&definition::limit>("limit"),
	parsers::field<&definition::start>("start_date"), parsers::field<&definition::available>("is_available"),
	parsers::field<&definition::supply>("modifier_province_supply_limit_bonus"), parsers::ignore_value("desc"),
	parsers::ignore_value("picture"), parsers::ignore_value("sprite"), parsers::ignore_value("color"),
	parsers::group<&parse_inputs, &take_inputs>("inputs"), parsers::group_field<&parse_units, &definition::units>("units"));

// Takes a group of any name, because each definition in the sample is named differently. Testing
// the limit makes the parsed result count for something. A limit drawn as 0 is not counted, so the
// total may be lower than the number of definitions.
void count_definition(bench_context& ctx, std::string_view, parsers::token_generator& gen, parsers::error_handler& err, int32_t) {
	definition const d = parsers::parse_block(definition_block, gen, err, ctx);
	ctx.definitions += d.limit > 0 ? 1 : 0;
}
inline constexpr auto file_block = parsers::make_block<parsers::no_result, bench_context>(parsers::any_group<&count_definition>());

// The floor: the C library's search for line feeds over the same bytes.
void memchr_scan(benchmark::State& state) {
	std::string const& text = sample_text();
	for(auto _ : state) {
		uint64_t lines = 0;
		char const* p = text.data();
		char const* const end = p + text.size();
		// The sample ends in a line feed, so after the last match p equals end and memchr is
		// called with length 0, which returns null and ends the loop.
		while((p = static_cast<char const*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr) {
			++lines;
			++p;
		}
		benchmark::DoNotOptimize(lines);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(memchr_scan)->Unit(benchmark::kMillisecond);

void byte_scan(benchmark::State& state) {
	std::string const& text = sample_text();
	for(auto _ : state) {
		uint64_t lines = 0;
		for(char c : text)
			lines += c == '\n';
		benchmark::DoNotOptimize(lines);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(byte_scan)->Unit(benchmark::kMillisecond);

void lex_only(benchmark::State& state) {
	std::string const& text = sample_text();
	for(auto _ : state) {
		// A generator is used up by one pass over the text, so each iteration needs a new one.
		parsers::token_generator gen(text);
		uint64_t tokens = 0;
		while(gen.get().type != parsers::token_type::end_of_file)
			++tokens;
		benchmark::DoNotOptimize(tokens);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(lex_only)->Unit(benchmark::kMillisecond);

void lex_and_parse(benchmark::State& state) {
	std::string const& text = sample_text();
	for(auto _ : state) {
		parsers::token_generator gen(text);
		parsers::error_handler err("bench.txt");
		bench_context ctx;
		parsers::parse_file(file_block, gen, err, ctx);
		benchmark::DoNotOptimize(ctx.definitions);
		// A report would mean that error handling was timed along with the parsing, so the run is
		// marked as failed and its figure is not reported.
		if(!err.errors().empty())
			state.SkipWithError("the sample should parse without reports");
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(lex_and_parse)->Unit(benchmark::kMillisecond);

// The whole sample as one group: skipped by the byte scan of discard_group, and token by token.
std::string const& sample_group() {
	// The braces of the sample balance, so the added one is the first without a partner. No
	// opening brace stands in front: both skippers start as if it had just been read.
	static std::string const text = sample_text() + "\n}";
	return text;
}

void discard_group_scan(benchmark::State& state) {
	std::string const& text = sample_group();
	for(auto _ : state) {
		parsers::token_generator gen(text);
		gen.discard_group();
		benchmark::DoNotOptimize(gen.current_line);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(discard_group_scan)->Unit(benchmark::kMillisecond);

void discard_group_tokens(benchmark::State& state) {
	std::string const& text = sample_group();
	for(auto _ : state) {
		parsers::token_generator gen(text);
		// Depth 0 is the inside of the group being skipped. A definition takes it to 1, its inputs
		// to 2 and back, its units to 2 and back, and its end to 0; the added brace makes it -1
		// and stops the loop.
		int32_t depth = 0;
		while(!gen.at_end()) {
			auto const t = gen.get();
			if(t.type == parsers::token_type::open_brace)
				++depth;
			else if(t.type == parsers::token_type::close_brace && --depth < 0)
				break;
		}
		benchmark::DoNotOptimize(gen.current_line);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(discard_group_tokens)->Unit(benchmark::kMillisecond);

// Every text file of the generated full-size world, read once into memory; the folder is removed
// after reading.
std::vector<std::string> const& world_files() {
	static std::vector<std::string> const files = [] {
		namespace fsys = std::filesystem;
		fsys::path const folder = bench::generate_world("text_format_bench");
		auto out = bench::read_text_files(folder);
		std::error_code ec;
		// The error code overload keeps a failed removal from throwing; the texts are in memory by
		// then.
		fsys::remove_all(folder, ec);
		return out;
	}();
	return files;
}

uint64_t memchr_lines(std::vector<std::string> const& files) {
	uint64_t lines = 0;
	for(auto const& text : files) {
		char const* p = text.data();
		char const* const end = p + text.size();
		while((p = static_cast<char const*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr) {
			++lines;
			++p;
		}
	}
	return lines;
}

// The end of each file is not counted, so an empty file adds nothing.
uint64_t lex_tokens(std::vector<std::string> const& files) {
	uint64_t tokens = 0;
	for(auto const& text : files) {
		parsers::token_generator gen(text);
		while(gen.get().type != parsers::token_type::end_of_file)
			++tokens;
	}
	return tokens;
}

// Each iteration lexes every file and runs memchr over the same files. x_memchr is the ratio of the
// fastest passes (the least disturbed by other load on the machine), x_memchr_mean that of the
// totals. The order alternates so that neither always runs on a warm cache.
void world_lex_vs_memchr(benchmark::State& state) {
	auto const& files = world_files();
	using clock_type = std::chrono::steady_clock;
	double lex_total = 0.0;
	double memchr_total = 0.0;
	// Larger than any real pass, so the first measured time replaces it.
	double lex_fastest = 1e30;
	double memchr_fastest = 1e30;
	uint64_t bytes = 0;
	for(auto const& f : files)
		bytes += f.size();
	bool lex_first = true;
	for(auto _ : state) {
		for(int pass = 0; pass < 2; ++pass) {
			auto const t0 = clock_type::now();
			// With lex_first true, pass 0 lexes and pass 1 runs memchr; with it false, pass 0
			// gives false == true and runs memchr, and pass 1 lexes. Both are thus run once in
			// each iteration, whatever the order.
			if(lex_first == (pass == 0)) {
				benchmark::DoNotOptimize(lex_tokens(files));
				double const t = std::chrono::duration<double>(clock_type::now() - t0).count();
				lex_total += t;
				lex_fastest = std::min(lex_fastest, t);
			} else {
				benchmark::DoNotOptimize(memchr_lines(files));
				double const t = std::chrono::duration<double>(clock_type::now() - t0).count();
				memchr_total += t;
				memchr_fastest = std::min(memchr_fastest, t);
			}
		}
		lex_first = !lex_first;
	}
	double const n = double(state.iterations());
	state.counters["lex_ms"] = lex_fastest * 1e3;
	state.counters["memchr_ms"] = memchr_fastest * 1e3;
	state.counters["x_memchr"] = lex_fastest / memchr_fastest;
	state.counters["x_memchr_mean"] = memchr_total > 0.0 ? lex_total / memchr_total : 0.0;
	state.counters["lex_ms_mean"] = lex_total / n * 1e3;
	state.counters["files"] = double(files.size());
	state.counters["MB"] = double(bytes) / 1e6;
	// Lexes everything once more after the timed loop, so counting the tokens does not enter the
	// figures.
	state.counters["tokens"] = double(lex_tokens(files));
}
BENCHMARK(world_lex_vs_memchr)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
