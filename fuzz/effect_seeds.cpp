// Writes seeds for the effect target from the fixture world's compiled scripts: every effect the
// build stored (events, options, decisions, on-actions), in the raw form, once run on a nation and
// once on a province, so that the target starts from effects the load-time check accepts and that
// reach the interpreter. Run by every build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "parsing/context/slot_contents.hpp"
#include "scenario/build_scenario.hpp"
#include "script/effect/codes.hpp"
#include "core/make_state.hpp"
#include "platform/file_system.hpp"

namespace {

// The slot byte of the first object of a kind: the kind by its value mod 6, the object by its value / 6.
uint8_t first_of(trigger::slot_contents kind) {
	return uint8_t(6 + int32_t(kind));
}

// The words of the stored effect that starts at `at`: a scope with its size word, or one leaf.
size_t effect_words(std::vector<uint16_t> const& d, size_t at) {
	uint16_t const code = d[at] & effect::code_mask;
	if(code >= effect::first_scope_code)
		return at + 1 < d.size() ? size_t(d[at + 1]) + 1 : 0;
	return code < effect::data_sizes.size() ? size_t(1 + effect::data_sizes[code]) : 0;
}

bool put(std::filesystem::path const& p, uint8_t main, uint8_t this_slot, uint8_t from, std::vector<uint16_t> const& d, size_t at,
	size_t count) {
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.put(char(main)).put(char(this_slot)).put(char(from | 0x80));
	for(size_t i = at; i < at + count; ++i)
		out.put(char(d[i] & 0xFF)).put(char(d[i] >> 8));
	return bool(out);
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: effect_seeds <folder>\n");
		return 2;
	}
	std::filesystem::path const folder = argv[1];
	std::filesystem::create_directories(folder);
	auto s = sys::make_state();
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(FIXTURE_WORLD);
	parsers::error_handler err;
	bool ok = s->file_roots.add_root(".");
	if(ok)
		sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
	std::filesystem::current_path(previous);
	ok = ok && !err.fatal;
	auto const& d = s->effect_data;
	size_t written = 0;
	using trigger::slot_contents;
	for(size_t k = 1; ok && k < s->effect_data_indices.size(); ++k) {
		size_t const at = size_t(s->effect_data_indices[k]);
		size_t const count = at < d.size() ? effect_words(d, at) : 0;
		if(count == 0 || at + count > d.size())
			continue;
		auto const name = "compiled_" + std::to_string(k);
		ok = put(folder / (name + "_nation.bin"), first_of(slot_contents::nation), first_of(slot_contents::nation),
				 first_of(slot_contents::nation), d, at, count)
			&& put(folder / (name + "_province.bin"), first_of(slot_contents::province), first_of(slot_contents::nation),
				first_of(slot_contents::nation), d, at, count);
		++written;
	}
	if(!ok || written == 0) {
		std::fprintf(stderr, "effect_seeds: could not write the seeds into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
