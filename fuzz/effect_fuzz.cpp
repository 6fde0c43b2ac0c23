// Effect blocks and raw effect words, run on the fixture world.
//
// Input: three slot bytes, then the body. Byte 0 picks the main slot's kind (its value mod 6) and,
// with its top bit, an event option; byte 1 the this slot and, with its top bit, an event's
// effect; byte 2 the from slot and, with its top bit, the raw form. The value / 6 of each slot byte
// picks the slot's object among the rows of its kind (one below and one past them included).
//
// Text form: the block is compiled in the slot kinds, simplified and stored; every stored node must
// lie inside its effect, its members must tile their scope exactly, every limit word must name a
// stored condition, and what the compiler stores must pass the load-time validator. The same text
// is then compiled into the fixture world (whose first object of each kind the names name) and run.
// Raw form: the body's 16-bit words (little-endian) are one more stored effect of the fixture world,
// run when the load-time validator accepts the stores.
//
// A run starts from the fixture world as its scenario file holds it, skips effects that reach a code
// not built yet, and must leave every null row as it was and every id a column or link holds within
// the rows of its kind.
#include <array>
#include <cstddef>
#include "core/make_state.hpp"
#include <memory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script_fuzz_world.hpp"
#include "core/container_sizing.hpp"
#include "scenario/build_scenario.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/parser.hpp"
#include "script/effect/simplify.hpp"
#include "serialization/bytecode_validation.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/game_files.hpp"
#include "serialization/kept_container.hpp"
#include "serialization/record_stream.hpp"
#include "serialization/sections.hpp"
#include "platform/file_system.hpp"

namespace {

struct walker {
	size_t trigger_keys = 0;

	// The end of the node at `p`, or null when it runs past `end` or its members do not tile it.
	uint16_t const* walk(uint16_t const* p, uint16_t const* end) const {
		if(p >= end)
			return nullptr;
		auto const code = p[0] & effect::code_mask;
		if(code < effect::first_scope_code)
			return script_fuzz::leaf_end(p, end, effect::data_sizes[code]);
		if(code > effect::last_scope_code)
			return nullptr;
		auto const* const node_end = script_fuzz::scope_end(p, end);
		if(!node_end)
			return nullptr;
		if(code == effect::random_list_scope) {
			if(node_end - p < 3 || p[2] == 0)
				return nullptr;
			for(auto const* m = p + 3; m < node_end;) {
				m = walk(m + 1, node_end);
				if(!m)
					return nullptr;
			}
			return node_end;
		}
		auto const* m = p + 2 + effect::scope_extra_header_words(p[0]);
		if(m > node_end)
			return nullptr;
		if((p[0] & effect::scope_has_limit) != 0 && p[2] >= trigger_keys)
			return nullptr;
		while(m < node_end) {
			m = walk(m, node_end);
			if(!m)
				return nullptr;
		}
		return node_end;
	}
};

struct world : script_fuzz::names_world {
	world() {
		state->province_definitions.canals.push_back({});
		// Every kind holds the ids the maps name (and a few more).
		auto const& cat = dcon::container_catalogue();
		for(uint32_t k = 0; k < cat.kind_count; ++k)
			if(!cat.kinds[k].relationship || cat.kinds[k].key_kind == dcon::stream::no_kind)
				(void)cat.kinds[k].resize(&state->container, cat.kinds[k].capacity < 8 ? cat.kinds[k].capacity : 8);
		state->military_definitions.unit_definitions.resize(1);
		state->culture_definitions.crimes.resize(1);
	}
	// Events made by a run (inline events, events named by number) are forgotten with its stores.
	void forget_events() {
		(void)state->container.national_event_resize(0);
		(void)state->container.provincial_event_resize(0);
		ctx.map_of_national_events = {};
		ctx.map_of_provincial_events = {};
	}
};

// ---- the fixture world ----

namespace fsys = std::filesystem;

// One record's cells, as the catalogue gives them.
struct checked_record {
	uint32_t record;
	int16_t target; // the kind whose ids the cells hold; no_kind: none
};

[[noreturn]] void report(std::string const& what) {
	std::fprintf(stderr, "effect fuzz: %s\n", what.c_str());
	std::abort();
}

uint32_t cell_value(uint8_t const* p, uint32_t width) {
	uint32_t v = 0;
	std::memcpy(&v, p, width < 4 ? width : 4);
	return v;
}

// The kind whose ids a column of this stored type holds ("nation_id" or "dcon::nation_id": nation).
int16_t kind_of_type(char const* type_name) {
	if(!type_name)
		return dcon::stream::no_kind;
	std::string_view t = type_name;
	if(t.substr(0, 6) == "dcon::")
		t.remove_prefix(6);
	if(t.size() < 4 || t.substr(t.size() - 3) != "_id")
		return dcon::stream::no_kind;
	t.remove_suffix(3);
	auto const& cat = dcon::container_catalogue();
	for(uint32_t k = 0; k < cat.kind_count; ++k)
		if(t == cat.kinds[k].name)
			return int16_t(k);
	return dcon::stream::no_kind;
}

struct fixture {
	std::unique_ptr<sys::state> state = sys::make_state();
	std::unique_ptr<sys::state> scratch = sys::make_state();
	std::vector<uint8_t> scenario;      // the scenario file each run starts from
	std::vector<uint8_t> null_rows;     // every null row's bytes as built
	std::vector<checked_record> ids;    // records of ids, all in range as built

	fixture() {
		auto const previous = fsys::current_path();
		fsys::current_path(FIXTURE_WORLD);
		parsers::error_handler err;
		if(!state->file_roots.add_root("."))
			report("the fixture world's folder is missing");
		sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
		fsys::current_path(previous);
		// The fixture's own scripts pass the load-time check, slot kinds included.
		auto const checked = bytecode::validate_stores(*state);
		if(!checked.valid)
			report("the fixture world's stores are refused: " + checked.report);
		if(!sys::make_scenario_file(*state, 1, 0, scenario))
			report("the fixture world's scenario file cannot be made");
		reset();
		write_section(sys::sizeof_scenario_section, sys::write_scenario_section, loaded_scenario_section);
		write_section(sys::sizeof_save_section, sys::write_save_section, loaded_save_section);
		null_rows = read_null_rows();
		auto const& cat = dcon::container_catalogue();
		for(uint32_t r = 0; r < cat.record_count; ++r) {
			auto const& rec = cat.records[r];
			int16_t target = dcon::stream::no_kind;
			if(rec.what == dcon::stream::record_kind::link || rec.what == dcon::stream::record_kind::pair)
				target = rec.target_kind;
			else if(rec.what == dcon::stream::record_kind::column)
				target = kind_of_type(rec.type_name);
			else if(rec.what == dcon::stream::record_kind::array)
				target = kind_of_type(rec.element_name);
			if(target == dcon::stream::no_kind || rec.width == 0 || rec.width > 4)
				continue;
			// Records whose ids are out of range in the built world are the builder's to answer for.
			if(auto const bad = id_out_of_range({r, target}); !bad.empty())
				std::fprintf(stderr, "effect fuzz: as built, %s\n", bad.c_str());
			else
				ids.push_back({r, target});
		}
	}
	// What a compilation or an appended effect may add to: the stores, the events made on first
	// reference and the names of flags and variables made on first use.
	struct grown {
		size_t effect_words, effect_keys, trigger_words, trigger_keys, value_modifiers, segments;
		uint32_t national_events, provincial_events;
		size_t national_flags, variables, global_flags, province_flags;
		bool operator==(grown const&) const = default;
	};
	grown as_loaded{};
	size_t loaded_key_bytes = 0; // the text keys as loaded: keys made since lie past them
	bool dirty = true; // the state differs from the scenario file by more than its stores
	// The two sections the state writes as loaded: a run after which the state writes the same
	// bytes changed nothing the scenario file holds, and the next run needs no reading of the file.
	std::vector<uint8_t> loaded_scenario_section;
	std::vector<uint8_t> loaded_save_section;
	std::vector<uint8_t> written; // a buffer for the comparison

	grown measure() const {
		auto const& s = *state;
		return {s.effect_data.size(), s.effect_data_indices.size(), s.trigger_data.size(), s.trigger_data_indices.size(),
			s.value_modifiers.size(), s.value_modifier_segments.size(), s.container.national_event_size(),
			s.container.provincial_event_size(), s.national_definitions.flag_variable_names.size(),
			s.national_definitions.variable_names.size(), s.national_definitions.global_flag_variable_names.size(),
			s.province_definitions.flag_variable_names.size()};
	}
	void reset() {
		if(!sys::read_scenario_file(*state, scenario.data(), scenario.size(), "fixture.bin", *scratch))
			report("the fixture world's scenario file is refused");
		state->game_seed = 0x5EED1234u;
		as_loaded = measure();
		loaded_key_bytes = state->key_buffer.size();
		cells.keep(state->container);
		if(loaded_unsaved.empty()) {
			dcon::make_unsaved_mask(unsaved_mask);
			loaded_unsaved = sys::write_record_stream(*state, unsaved_mask);
		}
		dirty = false;
	}
	// The cells of every record as loaded (number columns, bit columns, arrays and bit arrays,
	// links, pairs, free-list slots and pooled lists) and every kind's row count: a run is undone by
	// putting the row counts and cells back and rebuilding the relationships whose links changed,
	// instead of reading the scenario file again, which is what a run costs most. What the state
	// then writes is compared with what it wrote as loaded; a run that changed anything else
	// (a store grown, an array widened, a member outside the container) reads the file again.
	sys::kept_container cells;
	// The derived records no section holds, as loaded: after cells were copied back they must be
	// as loaded too (a link or list among them is not kept).
	dcon::property_mask unsaved_mask;
	std::vector<uint8_t> loaded_unsaved;
	// Before a run: the state as the scenario file holds it, read again only when a run changed more
	// than what take_back_stores undoes (reading the file is what a run costs most).
	void start_run() {
		if(dirty)
			reset();
	}
	// After an input that ran nothing: the stores cut back to their loaded lengths; anything else
	// that grew makes the next run read the file again.
	void take_back_stores() {
		auto& s = *state;
		// Text keys a compilation made (event names and texts, flag and variable names): out of
		// the lookup first, which hashes their text, then off the buffer.
		if(s.key_buffer.size() > loaded_key_bytes) {
			(void)s.key_lookup.erase_if([&](dcon::text_key k) { return k.value > loaded_key_bytes; });
			s.key_buffer.resize(loaded_key_bytes);
		}
		auto const now = measure();
		s.effect_data.resize(as_loaded.effect_words);
		s.effect_data_indices.resize(as_loaded.effect_keys);
		s.trigger_data.resize(as_loaded.trigger_words);
		s.trigger_data_indices.resize(as_loaded.trigger_keys);
		s.value_modifiers.resize(as_loaded.value_modifiers);
		s.value_modifier_segments.resize(as_loaded.segments);
		grown stores_back = now;
		stores_back.effect_words = as_loaded.effect_words;
		stores_back.effect_keys = as_loaded.effect_keys;
		stores_back.trigger_words = as_loaded.trigger_words;
		stores_back.trigger_keys = as_loaded.trigger_keys;
		stores_back.value_modifiers = as_loaded.value_modifiers;
		stores_back.segments = as_loaded.segments;
		if(stores_back == as_loaded || dirty)
			return;
		// Events, flags and variables made by the compilation or the run: their names are cut
		// back, the arrays they widened sized again, and the events' rows go with the row counts.
		s.national_definitions.flag_variable_names.resize(as_loaded.national_flags);
		s.national_definitions.variable_names.resize(as_loaded.variables);
		s.national_definitions.global_flag_variable_names.resize(as_loaded.global_flags);
		s.province_definitions.flag_variable_names.resize(as_loaded.province_flags);
		dcon::size_all_arrays(s);
		undo_or_mark_dirty();
		if(dirty && std::getenv("EFFECT_FUZZ_TRACE"))
			std::fprintf(stderr, "not undone: stores, events, flags or variables grew\n");
	}
	template<typename size_fn, typename write_fn>
	void write_section(size_fn sizeof_section, write_fn write, std::vector<uint8_t>& out) const {
		out.resize(size_t(sizeof_section(*state).total));
		out.resize(size_t(write(out.data(), *state) - out.data()));
	}
	// After a run and take_back_stores: the state needs reading again only when it now writes
	// other sections than as loaded, even after the kept cells are copied back (reading the file
	// restores nothing else either). Many inputs that run change nothing (a limit that fails, a
	// scope over nothing, an empty slot), and most others change only plain cells.
	void note_changes() {
		if(dirty || writes_as_loaded())
			return;
		undo_or_mark_dirty();
	}
	// Puts the kept cells back; the state needs reading again unless it then writes what it wrote
	// as loaded (both sections and the derived records).
	void undo_or_mark_dirty() {
		bool const put_back = cells.put_back(state->container);
		bool const same_sections = put_back && writes_as_loaded();
		dirty = !(same_sections && sys::write_record_stream(*state, unsaved_mask) == loaded_unsaved) || !(measure() == as_loaded);
		if(dirty && std::getenv("EFFECT_FUZZ_TRACE"))
			std::fprintf(stderr, "not undone: %s\n", !put_back ? "cells" : !same_sections ? "sections" : "derived records or counts");
	}
	bool writes_as_loaded() {
		write_section(sys::sizeof_save_section, sys::write_save_section, written);
		if(written != loaded_save_section)
			return false;
		write_section(sys::sizeof_scenario_section, sys::write_scenario_section, written);
		return written == loaded_scenario_section;
	}
	// The bytes of every null row: row -1 of every column, link, pair, array column and pooled
	// column, and the null bit of every bit column.
	std::vector<uint8_t> read_null_rows() const {
		auto const& cat = dcon::container_catalogue();
		void* const c = &state->container;
		std::vector<uint8_t> out;
		auto const put = [&](void const* row0, size_t width) {
			auto const* p = static_cast<uint8_t const*>(row0) - width;
			out.insert(out.end(), p, p + width);
		};
		for(uint32_t r = 0; r < cat.record_count; ++r) {
			auto const& rec = cat.records[r];
			switch(rec.what) {
			case dcon::stream::record_kind::column:
			case dcon::stream::record_kind::link:
			case dcon::stream::record_kind::slot:
				if(rec.cells && rec.width != 0)
					put(rec.cells(c), rec.width);
				break;
			case dcon::stream::record_kind::pair:
				put(rec.cells(c), size_t(rec.width) * 2);
				break;
			case dcon::stream::record_kind::bits:
				out.push_back(uint8_t(static_cast<uint8_t const*>(rec.cells(c))[-1] >> 7));
				break;
			case dcon::stream::record_kind::array:
				for(uint32_t col = 0; col < rec.array_width(c); ++col)
					put(rec.array_cells(c, col), rec.width);
				break;
			case dcon::stream::record_kind::pooled:
				put(rec.handles(c), sizeof(dcon::stable_vector_handle));
				break;
			default:
				break;
			}
		}
		return out;
	}
	// The first id of the record beyond its kind's rows, described; empty when there is none.
	std::string id_out_of_range(checked_record const& k) const {
		auto const& cat = dcon::container_catalogue();
		void* const c = &state->container;
		auto const& rec = cat.records[k.record];
		uint32_t const rows = cat.kinds[rec.kind].size(c);
		uint32_t const limit = cat.kinds[k.target].size(c);
		auto const scan = [&](void const* row0, uint32_t per_row, uint32_t column) -> std::string {
			auto const* p = static_cast<uint8_t const*>(row0);
			for(uint32_t i = 0; i < rows * per_row; ++i) {
				uint32_t const v = cell_value(p + size_t(i) * rec.width, rec.width);
				if(v > limit)
					return std::string(cat.kinds[rec.kind].name) + "." + rec.property + " of row " + std::to_string(i / per_row) +
						(column != ~0u ? " (column " + std::to_string(column) + ")" : std::string()) + " holds id " + std::to_string(v) +
						" of " + cat.kinds[k.target].name + ", which has " + std::to_string(limit) + " rows";
			}
			return {};
		};
		if(rec.what == dcon::stream::record_kind::array) {
			for(uint32_t col = 0; col < rec.array_width(c); ++col)
				if(auto bad = scan(rec.array_cells(c, col), 1, col); !bad.empty())
					return bad;
			return {};
		}
		return scan(rec.cells(c), rec.what == dcon::stream::record_kind::pair ? 2 : 1, ~0u);
	}
	void check_after_run(std::string_view what) const {
		if(read_null_rows() != null_rows)
			report(std::string(what) + ": a null row changed");
		for(auto const& k : ids)
			if(auto const bad = id_out_of_range(k); !bad.empty())
				report(std::string(what) + ": " + bad);
	}
};

// Whether every code the effect reaches has its function (its structure passed the load-time check).
bool all_codes_built(sys::state const& s, dcon::effect_key key) {
	auto const& d = s.effect_data;
	struct open_scope {
		size_t end;
		bool chance_words;
	};
	std::vector<open_scope> open;
	size_t pos = size_t(s.effect_data_indices[key.value]);
	do {
		while(!open.empty() && pos == open.back().end) {
			open.pop_back();
			if(open.empty())
				return true;
		}
		if(!open.empty() && open.back().chance_words)
			++pos;
		uint16_t const code = d[pos] & effect::code_mask;
		if(!effect::code_is_built(code))
			return false;
		if(code < effect::first_scope_code) {
			if(open.empty())
				return true;
			pos += 1 + size_t(effect::data_sizes[code]);
			continue;
		}
		bool const list = code == effect::random_list_scope;
		open.push_back({pos + 1 + d[pos + 1], list});
		pos += list ? 3 : 2 + size_t(effect::scope_extra_header_words(d[pos]));
	} while(!open.empty());
	return true;
}

// The object a slot byte picks among the rows of its kind, one below (-1, empty) and one past them
// included.
int32_t slot_index(sys::state const& s, uint8_t b) {
	auto const& c = s.container;
	uint32_t rows = 0;
	switch(script_fuzz::slot_of_byte(b)) {
	case trigger::slot_contents::province:
		rows = c.province_size();
		break;
	case trigger::slot_contents::state:
		rows = c.state_instance_size();
		break;
	case trigger::slot_contents::pop:
		rows = c.pop_size();
		break;
	case trigger::slot_contents::nation:
		rows = c.nation_size();
		break;
	case trigger::slot_contents::rebel:
		rows = c.rebel_faction_size();
		break;
	default:
		return -1;
	}
	return int32_t(uint32_t(b / 6) % (rows + 2)) - 1;
}

// Compiles the text in the slot kinds (as an option when asked) into the state's stores.
dcon::effect_key compile(parsers::scenario_building_context& ctx, uint8_t const* data, std::string_view text) {
	using script_fuzz::slot_of_byte;
	parsers::error_handler err("fuzz.txt");
	parsers::token_generator gen(text);
	parsers::effect_building_context e(ctx, slot_of_byte(data[0]), slot_of_byte(data[1]), slot_of_byte(data[2]));
	e.in_event = (data[1] & 0x80) != 0;
	if(data[0] & 0x80) {
		// An option: the builder's header first, the option's keys on top.
		e.compiled_effect = {effect::generic_scope | effect::scope_has_limit, 0, 0};
		e.limit_position = 2;
		(void)parsers::parse_event_option(gen, err, e);
		e.compiled_effect[1] = uint16_t(e.compiled_effect.size() > 0xFFFF ? 0xFFFF : e.compiled_effect.size() - 1);
		return parsers::finish_effect(err, e);
	}
	return parsers::make_effect(gen, err, e);
}

// The width every keyed array should have in this state.
std::array<uint32_t, dcon::array_key_count> array_key_widths(sys::state const& s) {
	std::array<uint32_t, dcon::array_key_count> out{};
	for(uint32_t k = 0; k < dcon::array_key_count; ++k)
		out[k] = dcon::array_key_width(s, dcon::array_key(k));
	return out;
}

// Runs the text or the raw words on the fixture world.
void run_on_fixture(fixture& fx, uint8_t const* data, size_t size) {
	fx.start_run();
	auto& s = *fx.state;
	dcon::effect_key key;
	if(data[2] & 0x80) {
		size_t const count = (size - 3) / 2;
		if(count == 0 || s.effect_data_indices.size() >= 0x10000)
			return;
		s.effect_data_indices.push_back(int32_t(s.effect_data.size()));
		for(size_t i = 0; i < count; ++i)
			s.effect_data.push_back(uint16_t(data[3 + 2 * i] | (data[4 + 2 * i] << 8)));
		key = dcon::effect_key(uint16_t(s.effect_data_indices.size() - 1));
	} else {
		parsers::scenario_building_context ctx{s};
		script_fuzz::add_names(ctx);
		auto const widths_before = array_key_widths(s);
		key = compile(ctx, data, std::string_view(reinterpret_cast<char const*>(data + 3), size - 3));
		// The builder sizes the flag and variable arrays after compiling, as here; a compilation
		// that made no flag, variable or event leaves every width as it was (and sizing copies
		// every array even then).
		if(array_key_widths(s) != widths_before)
			dcon::size_all_arrays(s);
	}
	// EFFECT_FUZZ_TRACE set: what each input became, on stderr.
	bool const trace = std::getenv("EFFECT_FUZZ_TRACE") != nullptr;
	auto const checked = bytecode::validate_stores(s);
	if(!key || !checked.valid || !all_codes_built(s, key)) {
		if(trace)
			std::fprintf(stderr, "not run: effect %u%s%s\n", unsigned(key.value), checked.valid ? "" : ", refused: ",
				checked.report.c_str());
		fx.take_back_stores();
		return;
	}
	if(trace)
		std::fprintf(stderr, "run: effect %u, slots %d %d %d\n", unsigned(key.value), slot_index(s, data[0]), slot_index(s, data[1]),
			slot_index(s, data[2]));
	uint32_t const r_hi = uint32_t(size) * 0x9E3779B9u;
	uint32_t const r_lo = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16;
	(void)effect::execute(s, key, slot_index(s, data[0]), slot_index(s, data[1]), slot_index(s, data[2]), r_hi, r_lo);
	fx.check_after_run(data[2] & 0x80 ? "raw effect" : "compiled effect");
	fx.take_back_stores();
	fx.note_changes();
	if(trace)
		std::fprintf(stderr, "%s\n", fx.dirty ? "changed the state" : "changed nothing");
}

// The text form's checks in the names world.
void check_compiled(world& w, uint8_t const* data, size_t size) {
	auto& s = *w.state;
	s.trigger_data.clear();
	s.trigger_data_indices.clear();
	s.effect_data.clear();
	s.effect_data_indices.clear();
	s.value_modifiers.clear();
	s.value_modifier_segments.clear();
	w.forget_events();
	using script_fuzz::slot_of_byte;
	std::string_view const text(reinterpret_cast<char const*>(data + 3), size - 3);
	parsers::error_handler err("fuzz.txt");
	parsers::token_generator gen(text);
	parsers::effect_building_context e(w.ctx, slot_of_byte(data[0]), slot_of_byte(data[1]), slot_of_byte(data[2]));
	e.in_event = (data[1] & 0x80) != 0;
	if(data[0] & 0x80) {
		// An option: the builder's header first, the option's keys on top.
		e.compiled_effect = {effect::generic_scope | effect::scope_has_limit, 0, 0};
		e.limit_position = 2;
		(void)parsers::parse_event_option(gen, err, e);
		e.compiled_effect[1] = uint16_t(e.compiled_effect.size() > 0xFFFF ? 0xFFFF : e.compiled_effect.size() - 1);
		(void)parsers::finish_effect(err, e);
	} else {
		(void)parsers::make_effect(gen, err, e);
	}
	// Simplifying a simplified effect changes nothing.
	if(!e.compiled_effect.empty() && e.compiled_effect.size() < 0xFFFF) {
		auto again = e.compiled_effect;
		if(size_t(effect::simplify_effect(again.data())) != again.size() || again != e.compiled_effect)
			std::abort();
	}
	// Every stored key reads one whole node inside the store.
	walker const check{s.trigger_data_indices.size()};
	auto const* const begin = s.effect_data.data();
	auto const* const end = begin + s.effect_data.size();
	for(size_t k = 1; k < s.effect_data_indices.size(); ++k) {
		if(!check.walk(begin + s.effect_data_indices[k], end))
			std::abort();
	}
	if(!bytecode::validate_stores(s).valid)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static world w;
	static fixture fx;
	if(size < 3)
		return 0;
	if((data[2] & 0x80) == 0)
		check_compiled(w, data, size);
	run_on_fixture(fx, data, size);
	return 0;
}
