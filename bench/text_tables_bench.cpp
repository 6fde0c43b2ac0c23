// The localisation load of a generated table of 60,000 lines of 14 fields against splitting the same
// bytes alone; the variable-name lookup of 394 names and 394 near misses against an unordered_map
// of the names; the money and large-number formats against a bare snprintf("%.2f").
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "parsing/interface/csv_localisation.hpp"
#include "parsing/text/values.hpp"
#include "text/formats.hpp"
#include "text/localisation.hpp"
#include "text/variable_names.hpp"

namespace {

// A game-style table: a key and thirteen language texts of a few words each, CR LF line ends, a
// comment now and then and some of the game's single bytes.
std::string const& sample_table() {
	// The static is filled on the first call and then shared, so the table the loader reads from
	// disk and the one split in memory hold the same bytes.
	static std::string const table = [] {
		std::string s;
		uint32_t x = 7;
		// The generator starts from a fixed seed, so each run builds the same table. The shift
		// drops the low eight bits, which repeat with short periods in a generator modulo a power
		// of two.
		auto next = [&x] {
			x = x * 1664525u + 1013904223u;
			return x >> 8;
		};
		// The pound byte and its "5" are two literals because a hex escape takes in every hex
		// digit after it: "\xA35" would be read as one escape.
		static constexpr char const* words[] = { "the", "province", "of", "Velm\xF4ra", "rises", "\xA7Ygold\xA7!", "army",
			"$country$", "marches", "to", "war", "against", "\xA3" "5" };
		for(int line = 0; line < 60000; ++line) {
			if(line % 500 == 499)
				s += "# a comment line\r\n";
			// The line number alone makes a key unique; the random tail varies its text. With seed
			// 7 the first line begins key_0_77.
			s += "key_" + std::to_string(line) + "_" + std::to_string(next() % 1000);
			for(int field = 1; field < 14; ++field) {
				s += ';';
				int const n = 2 + int(next() % 6);
				for(int w = 0; w < n; ++w) {
					if(w)
						s += ' ';
					s += words[next() % std::size(words)];
				}
			}
			s += "\r\n";
		}
		return s;
	}();
	return table;
}

// Puts the table on disk for as long as the object lives. The process id in the path keeps two
// runs at once out of each other's files.
struct table_folder {
	std::filesystem::path root;
	table_folder() {
		root = std::filesystem::temp_directory_path() / ("text_tables_bench_" + std::to_string(::getpid()));
		std::filesystem::create_directories(root / "localisation");
		// Binary mode keeps the CR LF ends as generated. The temporary stream closes at the end of
		// this statement, so the file is complete before a load opens it.
		std::ofstream(root / "localisation" / "table.csv", std::ios::binary) << sample_table();
	}
	~table_folder() {
		std::error_code ec;
		// The error_code form reports a failed removal through ec instead of throwing a
		// filesystem_error out of the destructor.
		std::filesystem::remove_all(root, ec);
	}
};

void localisation_load(benchmark::State& st) {
	// Static because the library may call this function several times to settle its iteration
	// count; the file is written once.
	static table_folder folder;
	auto s = sys::make_state();
	text::localisation_folders const folders{ fs::folder{ (folder.root / "localisation").string(), nullptr },
		fs::folder{ (folder.root / "none").string(), nullptr }, fs::folder{} };
	for(auto _ : st) {
		st.PauseTiming();
		// Each iteration starts from empty tables with the clock stopped, else later loads would
		// meet the keys of the first. Both buffers keep one zero byte at offset 0.
		s->key_lookup.clear();
		s->key_buffer.assign(1, 0);
		s->localised_text_index.clear();
		s->locale_text_buffer.assign(1, 0);
		st.ResumeTiming();
		text::load_localisation(*s, "en-US", folders);
		benchmark::DoNotOptimize(s->localised_text_index.size());
	}
	st.counters["entries"] = double(s->localised_text_index.size());
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(sample_table().size()));
}
BENCHMARK(localisation_load)->Unit(benchmark::kMillisecond);

void localisation_split_only(benchmark::State& st) {
	auto const& t = sample_table();
	for(auto _ : st) {
		char const* p = t.data();
		char const* const end = t.data() + t.size();
		size_t fields = 0;
		while(p < end) {
			parsers::localisation_fields f;
			auto const stop = parsers::split_localisation_fields(p, end, f);
			// Summing one field's length gives the split a result that is used, so the compiler
			// can't drop the work.
			fields += f[1].size();
			p = parsers::csv_advance_to_next_line(stop, end);
		}
		benchmark::DoNotOptimize(fields);
	}
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(t.size()));
}
BENCHMARK(localisation_split_only)->Unit(benchmark::kMillisecond);

// The 394 names, then 394 misses of the same lengths (the last letter changed to a digit run no
// name has).
std::vector<std::string> const& lookup_names() {
	static std::vector<std::string> const names = [] {
		std::vector<std::string> out;
		for(uint16_t v = 1; v <= text::variable_count; ++v)
			out.emplace_back(text::variable_name(text::variable(v)));
		for(uint16_t v = 1; v <= text::variable_count; ++v) {
			std::string miss(text::variable_name(text::variable(v)));
			// The replacement always differs from the old last character: a name ending in 9 gets
			// an 8, any other gets a 9. If that happens to spell another name, the ending becomes
			// # instead.
			miss.back() = miss.back() == '9' ? '8' : '9';
			if(text::variable_name_to_id(miss) != text::variable::none)
				miss.back() = '#';
			out.push_back(std::move(miss));
		}
		return out;
	}();
	return names;
}

void variable_lookup(benchmark::State& st) {
	auto const& names = lookup_names();
	for(auto _ : st) {
		uint32_t sum = 0;
		for(auto const& n : names)
			sum += uint32_t(text::variable_name_to_id(n));
		benchmark::DoNotOptimize(sum);
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(names.size()));
}
BENCHMARK(variable_lookup);

void variable_lookup_unordered_map(benchmark::State& st) {
	auto const& names = lookup_names();
	std::unordered_map<std::string_view, uint16_t> map;
	// The keys are views, so the map relies on the text from variable_name outliving it. Filling
	// it before the loop keeps the build out of the time.
	for(uint16_t v = 1; v <= text::variable_count; ++v)
		map.emplace(text::variable_name(text::variable(v)), v);
	for(auto _ : st) {
		uint32_t sum = 0;
		for(auto const& n : names)
			if(auto const it = map.find(n); it != map.end())
				sum += it->second;
		benchmark::DoNotOptimize(sum);
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(names.size()));
}
BENCHMARK(variable_lookup_unordered_map);

std::vector<float> const& money_values() {
	static std::vector<float> const values = [] {
		std::vector<float> out;
		uint32_t x = 3;
		for(int i = 0; i < 1000; ++i) {
			x = x * 1664525u + 1013904223u;
			// The shift leaves 24 bits, which a float holds exactly, so the mantissa is at least 0
			// and below 1; the first is about 0.237.
			float const mantissa = float(x >> 8) / float(1u << 24);
			// The exponent runs from 0 to 15 and has the parity of i, so odd powers of ten come
			// out negative and even ones positive or zero: i = 5 and i = 21 both give a negative
			// value scaled by 100,000.
			out.push_back((i & 1 ? -1.0f : 1.0f) * mantissa * float(std::pow(10.0, double(i % 16))));
		}
		return out;
	}();
	return values;
}

void money_format(benchmark::State& st) {
	auto const& values = money_values();
	for(auto _ : st) {
		size_t length = 0;
		for(float v : values)
			length += text::format_money(v).size();
		benchmark::DoNotOptimize(length);
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(values.size()));
}
BENCHMARK(money_format);

void large_number_format(benchmark::State& st) {
	auto const& values = money_values();
	for(auto _ : st) {
		size_t length = 0;
		for(float v : values)
			length += text::format_large_number(int64_t(v)).size();
		benchmark::DoNotOptimize(length);
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(values.size()));
}
BENCHMARK(large_number_format);

void bare_snprintf(benchmark::State& st) {
	auto const& values = money_values();
	for(auto _ : st) {
		size_t length = 0;
		for(float v : values) {
			// The longest result is a sign, 16 digits, the point and two decimals, well inside 64
			// bytes, so the returned length is never that of a cut text.
			char buffer[64];
			length += size_t(std::snprintf(buffer, sizeof(buffer), "%.2f", double(v)));
			benchmark::DoNotOptimize(buffer);
		}
		benchmark::DoNotOptimize(length);
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(values.size()));
}
BENCHMARK(bare_snprintf);

} // namespace
