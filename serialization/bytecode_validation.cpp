// Load-time check of the condition, effect and value-modifier stores: walks every stored condition
// and effect with an explicit stack (no recursion on file data), reading sizes and payload kinds
// from the code tables the compilers, the evaluator and the interpreter share.
#include "serialization/bytecode_validation.hpp"
#include "core/interface/ui_definitions.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "parsing/context/slot_contents.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/record_stream.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/slot_kinds.hpp"
#include "script/trigger/code_names.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/slot_kinds.hpp"

namespace bytecode {

namespace {

using namespace std::string_literals;

// Walks the stored bytecode and records the first thing that does not fit. validate_stores chains
// the checks with &&, so later ones can rely on earlier ones: conditions are walked first and
// collect the scripted conditions they name, then come cycles among those, value modifiers,
// effects and the keys held in the container and the definitions, and last the slot kinds. The
// kind walks use sizes without testing them again, so they have to stay behind the structural
// walks. A failing check fills `result` through fail, and the two scope stacks are members so that
// their memory is reused.
struct checker {
	sys::state const& ws;
	validation_result result;

	// Returns false in every case, so a check can write `return fail(...)`. The first report is
	// kept and later ones are dropped.
	bool fail(std::string text) {
		if(result.valid) {
			result.valid = false;
			result.report = std::move(text);
		}
		return false;
	}

	// How many objects a payload id of this kind may name (ids 1 to the count; 0 is none).
	int64_t id_limit(trigger::payload_kind k) const {
		using pk = trigger::payload_kind;
		auto const& c = ws.container;
		// The count is also the largest id allowed, as ids start at 1. Kinds held in the container
		// ask it for a size; flags, variables and crimes are counted in the definition lists.
		switch(k) {
		case pk::religion_id:
			return c.religion_size();
		case pk::culture_id:
			return c.culture_size();
		case pk::ideology_id:
			return c.ideology_size();
		case pk::modifier_id:
			return c.modifier_size();
		case pk::national_identity_id:
			return c.national_identity_size();
		case pk::commodity_id:
			return c.commodity_size();
		case pk::factory_type_id:
			return c.factory_type_size();
		case pk::cb_type_id:
			return c.cb_type_size();
		case pk::issue_option_id:
			return c.issue_option_size();
		case pk::provincial_flag_id:
			return int64_t(ws.province_definitions.flag_variable_names.size());
		case pk::global_flag_id:
			return int64_t(ws.national_definitions.global_flag_variable_names.size());
		case pk::stored_trigger_id:
			return c.stored_trigger_size();
		case pk::technology_id:
			return c.technology_size();
		case pk::invention_id:
			return c.invention_size();
		case pk::crime_id:
			return int64_t(ws.culture_definitions.crimes.size());
		case pk::rebel_type_id:
			return c.rebel_type_size();
		case pk::government_type_id:
			return c.government_type_size();
		case pk::culture_group_id:
			return c.culture_group_size();
		case pk::province_id:
			return c.province_size();
		case pk::state_definition_id:
			return c.state_definition_size();
		case pk::region_id:
			return c.region_size();
		case pk::pop_type_id:
			return c.pop_type_size();
		case pk::reform_option_id:
			return c.reform_option_size();
		case pk::issue_id:
			return c.issue_size();
		case pk::reform_id:
			return c.reform_size();
		case pk::national_flag_id:
			return int64_t(ws.national_definitions.flag_variable_names.size());
		case pk::national_variable_id:
			return int64_t(ws.national_definitions.variable_names.size());
		case pk::national_focus_id:
			return c.national_focus_size();
		// A kind with no case above gives -1, which check_payload takes as no limit, so a new id
		// kind goes unchecked until it has its own case.
		default:
			return -1; // not an id
		}
	}

	bool check_payload(uint16_t code, uint16_t const* words, size_t at, int32_t key) {
		auto const& kinds = trigger::payload_kinds[code];
		// data_sizes counts the payload words without the code word, so payload word i stands at
		// `at + 1 + i` in the store.
		for(int i = 0; i < trigger::data_sizes[code]; ++i) {
			uint16_t const w = words[i];
			if(kinds[i] == trigger::payload_kind::canal_index) {
				// Canal numbers have no value for none: 0 is refused, and with 3 canals the words
				// 1 to 3 pass.
				if(w < 1 || w > ws.province_definitions.canals.size())
					return fail("condition " + std::to_string(key) + ": canal " + std::to_string(w) + " of code " +
						trigger::code_label(code) + " at word " + std::to_string(at + 1 + size_t(i)) + " does not exist");
				continue;
			}
			int64_t const limit = id_limit(kinds[i]);
			// A national focus sits in the word's low byte; the high byte is not read.
			uint16_t const id = kinds[i] == trigger::payload_kind::national_focus_id ? uint16_t(w & 0xFF) : w;
			// An id equal to the count passes because numbering starts at 1: with 5 religions, 0
			// to 5 are accepted and 6 is refused. A limit of -1 skips the test.
			if(limit >= 0 && int64_t(id) > limit)
				return fail("condition " + std::to_string(key) + ": id " + std::to_string(id) + " of code " +
					trigger::code_label(code) + " at word " + std::to_string(at + 1 + size_t(i)) + " is beyond the " +
					std::to_string(limit) + " objects of its kind");
		}
		return true;
	}

	bool check_parameter(uint16_t code, uint16_t param, size_t at, int32_t key) {
		auto const& c = ws.container;
		int64_t limit = 0;
		// Scopes not listed fall to the region count, so a new scope whose parameter names
		// something else needs its own case here.
		switch(code) {
		case trigger::scope_code::x_provinces_in_variable_region:
			limit = c.state_definition_size();
			break;
		case trigger::scope_code::tag_scope:
			limit = c.national_identity_size();
			break;
		case trigger::scope_code::integer_scope:
			limit = c.province_size();
			break;
		default:
			limit = c.region_size();
			break;
		}
		// A parameter of 0 passes. The parameter is the third word of the scope, after the code
		// and the size, hence `at + 2` in the report.
		if(int64_t(param) > limit)
			return fail("condition " + std::to_string(key) + ": parameter " + std::to_string(param) + " of scope " +
				trigger::code_label(code) + " at word " + std::to_string(at + 2) + " is beyond the " + std::to_string(limit) + " objects of its kind");
		return true;
	}

	// Walks the condition starting at `start`; `scripted` receives the scripted conditions it names.
	bool check_condition(size_t start, int32_t key, std::vector<uint16_t>* scripted) {
		auto const& data = ws.trigger_data;
		std::vector<size_t> ends; // the end of every open scope, innermost last
		size_t pos = start;
		size_t limit = data.size();
		// The body runs at least once, as no scope is open at the start. A lone leaf leaves the
		// stack empty and ends the loop, while a scope keeps it going until its own end is popped.
		do {
			// Several scopes can end on the same word, so they are closed in a loop. If an inner
			// and an outer scope both end at word 16, reaching 16 pops both and the condition is
			// finished.
			while(!ends.empty() && pos == ends.back()) {
				ends.pop_back();
				if(ends.empty())
					return true;
			}
			// A node has to fit in its innermost open scope, or in the store when none is open.
			// With pos below the limit after the next test, the subtractions `limit - pos` further
			// down cannot wrap.
			limit = ends.empty() ? data.size() : ends.back();
			if(pos >= limit)
				return fail("condition " + std::to_string(key) + ": a node at word " + std::to_string(pos) +
					" starts past the end of its scope or of the store");
			uint16_t const code = data[pos] & trigger::code_mask;
			// This test has to come before the code is used as an index into the tables of sizes
			// and payload kinds.
			if(code > trigger::last_scope_code)
				return fail("condition " + std::to_string(key) + ": code " + std::to_string(code) + " at word " +
					std::to_string(pos) + " is not a condition code");
			if(code < trigger::first_scope_code) {
				size_t const length = 1 + size_t(trigger::data_sizes[code]);
				if(length > limit - pos)
					return fail("condition " + std::to_string(key) + ": the payload of code " + trigger::code_label(code) +
						" at word " + std::to_string(pos) + " runs past the end of its scope or of the store");
				if(!check_payload(code, data.data() + pos + 1, pos, key))
					return false;
				// check_payload has already held this id to the number of stored conditions, which
				// check_scripted relies on when it uses the id as an index into its marks.
				if(scripted && code == trigger::codes::test)
					scripted->push_back(data[pos + 1]);
				pos += length;
			} else {
				bool const parameter = trigger::scope_has_parameter(data[pos]);
				size_t const header = parameter ? 3 : 2;
				// The header is the code word, the size word and, for some scopes, a parameter. It
				// has to lie inside the limit before the size is read from it.
				if(header > limit - pos)
					return fail("condition " + std::to_string(key) + ": the header of scope " + trigger::code_label(code) +
						" at word " + std::to_string(pos) + " runs past the end of its scope or of the store");
				// The size counts from the size word itself: a scope at word 10 with size 5 ends
				// at 16 and, without a parameter, has its members in words 12 to 15.
				size_t const size = data[pos + 1];
				// The smallest size covers the rest of the header, 1 without a parameter and 2
				// with one, and means a scope with no members. The second test keeps the scope
				// inside its parent, so that ends nest.
				if(size < header - 1 || size + 1 > limit - pos)
					return fail("condition " + std::to_string(key) + ": scope " + trigger::code_label(code) + " at word " +
						std::to_string(pos) + " has size " + std::to_string(size) + ", which does not fit");
				if(parameter && !check_parameter(code, data[pos + 2], pos, key))
					return false;
				// The end is remembered and pos moves past the header alone, so the members are
				// walked as nodes of their own. A scope without members is closed on the next
				// pass.
				ends.push_back(pos + 1 + size);
				pos += header;
			}
		} while(!ends.empty());
		return true;
	}

	bool check_conditions(std::vector<std::vector<uint16_t>>& scripted_by_key) {
		auto const& data = ws.trigger_data;
		auto const& index = ws.trigger_data_indices;
		// A store with no words and no keys is valid. The scripted lists then stay unsized, which
		// body_of in check_scripted allows for.
		if(data.empty() && index.empty())
			return true;
		// Entry 0 and word 0 are reserved for the sentinel, which leaves key 0 free to mean no
		// condition.
		if(index.empty() || index[0] != 0 || data.empty() || data[0] != trigger::never_true_placeholder)
			return fail("the condition store does not start with its sentinel word (" + std::to_string(data.size()) + " words, " + std::to_string(index.size()) + " keys, first " + (data.empty() ? std::string("-") : std::to_string(data[0])) + ")");
		// Keys are 16 bits wide, so 65536 entries use up the keys 0 to 65535 and a further entry
		// could not be named.
		if(index.size() > 0x10000)
			return fail("the condition index has more than 65536 entries");
		// There is one list for each key, filled while that condition is walked. Two keys that
		// read the same words each get their own walk and list.
		scripted_by_key.resize(index.size());
		for(size_t k = 1; k < index.size(); ++k) {
			// The sign is tested first, since the cast would turn a negative start into a huge
			// number and hide what was stored.
			if(index[k] < 0 || size_t(index[k]) >= data.size())
				return fail("condition " + std::to_string(k) + " starts at word " + std::to_string(index[k]) +
					", outside the store of " + std::to_string(data.size()) + " words");
			if(!check_condition(size_t(index[k]), int32_t(k), &scripted_by_key[k]))
				return false;
		}
		return true;
	}

	// Key 0 passes even when the index is empty, as it stands for no condition. Other keys have to
	// be below the entry count, which includes entry 0.
	bool key_in_range(dcon::trigger_key key) const {
		return key.value == 0 || size_t(key.value) < ws.trigger_data_indices.size();
	}

	// Scripted conditions name existing ones and never reach themselves again.
	bool check_scripted(std::vector<std::vector<uint16_t>> const& scripted_by_key) {
		auto const& c = ws.container;
		uint32_t const count = c.stored_trigger_size();
		// The function keys of all stored conditions are checked before the search starts, because
		// the search reads the lists through these keys.
		for(uint32_t i = 0; i < count; ++i) {
			auto const key = c.stored_trigger.function[dcon::stored_trigger_id::from_index(int32_t(i))];
			if(!key_in_range(key))
				return fail("scripted condition " + std::to_string(i + 1) + " names condition " +
					std::to_string(key.value) + ", which does not exist");
		}
		// Depth-first search with an explicit stack; 1 = on the path, 2 = done.
		std::vector<uint8_t> mark(count + 1, 0);
		// Gives the scripted conditions that the body of stored condition `id` names. The static
		// empty list stands in when the key has no list, so that a reference can be returned in
		// both cases.
		auto const body_of = [&](uint16_t id) -> std::vector<uint16_t> const& {
			static std::vector<uint16_t> const none;
			auto const key = c.stored_trigger.function[dcon::stored_trigger_id(id)];
			return key.value < scripted_by_key.size() ? scripted_by_key[key.value] : none;
		};
		// The search starts again from each id not reached so far, so groups of conditions that do
		// not name one another are covered too.
		for(uint16_t root = 1; root <= count; ++root) {
			if(mark[root] != 0)
				continue;
			// A stack entry is an id and the position of the next name to follow in its body.
			std::vector<std::pair<uint16_t, size_t>> stack{{root, 0}};
			mark[root] = 1;
			while(!stack.empty()) {
				auto& [id, next] = stack.back();
				auto const& named = body_of(id);
				// When its names are used up the condition is marked done. Later meetings with it
				// are skipped, so its body is walked once however often it is named.
				if(next == named.size()) {
					mark[id] = 2;
					stack.pop_back();
					continue;
				}
				// The position is advanced and the target copied before the push below, which may
				// move the stack's storage and leave `id` and `next` dangling.
				uint16_t const target = named[next++];
				if(target == 0)
					continue;
				// A target that is still on the path closes a loop. If 3 names 5 and 5 names 3,
				// the search from 3 puts both on the path and then meets 3 again.
				if(mark[target] == 1)
					return fail("scripted condition " + std::to_string(target) + " reaches itself");
				if(mark[target] == 0) {
					mark[target] = 1;
					stack.emplace_back(target, 0);
				}
			}
		}
		return true;
	}

	bool check_value_modifiers() {
		auto const& segments = ws.value_modifier_segments;
		for(size_t i = 0; i < ws.value_modifiers.size(); ++i) {
			auto const& vm = ws.value_modifiers[i];
			// The sum is formed in size_t, so it does not wrap in the narrower type of the fields
			// and slip under the limit.
			if(size_t(vm.first_segment_offset) + vm.segments_count > segments.size())
				return fail("value modifier " + std::to_string(i + 1) + ": segments " +
					std::to_string(vm.first_segment_offset) + " to " +
					std::to_string(size_t(vm.first_segment_offset) + vm.segments_count) + " are outside the " +
					std::to_string(segments.size()) + " stored");
		}
		// Conditions are checked over the whole segment list and not modifier by modifier, so a
		// segment that no modifier refers to is covered as well.
		for(size_t i = 0; i < segments.size(); ++i)
			if(!key_in_range(segments[i].condition))
				return fail("value modifier segment " + std::to_string(i) + " names condition " +
					std::to_string(segments[i].condition.value) + ", which does not exist");
		return true;
	}

	// Keys held by the container's rows (event triggers, limits, chances, ...) name stored entries.
	bool check_container_keys() {
		// The catalogue describes the container's columns and arrays by type name. Key columns are
		// found from that text, so a new one is picked up without a change here.
		auto const& cat = dcon::container_catalogue();
		void* const c = const_cast<dcon::data_container*>(&ws.container); // read only
		for(uint32_t r = 0; r < cat.record_count; ++r) {
			auto const& rec = cat.records[r];
			if(rec.type_name == nullptr)
				continue;
			std::string const type = rec.type_name;
			std::string const element = rec.element_name ? rec.element_name : "";
			size_t limit = 0;
			char const* what = nullptr;
			// Picks the kind of key out of a type name. A substring search also matches a type
			// that wraps a key, which is why a cell below may hold several keys.
			auto const kind_of = [&](std::string const& t) {
				if(t.find("trigger_key") != std::string::npos) {
					limit = ws.trigger_data_indices.size();
					what = "condition";
				} else if(t.find("value_modifier_key") != std::string::npos) {
					// Value modifiers have no entry 0, so their keys run from 1 to the count and
					// the exclusive limit is one more. The two index lists include entry 0: with 3
					// modifiers, or with 4 index entries, the keys 1 to 3 pass.
					limit = ws.value_modifiers.size() + 1;
					what = "value modifier";
				} else if(t.find("effect_key") != std::string::npos) {
					limit = ws.effect_data_indices.size();
					what = "effect";
				}
			};
			if(rec.what == dcon::stream::record_kind::column)
				kind_of(type);
			else if(rec.what == dcon::stream::record_kind::array)
				kind_of(element);
			if(!what)
				continue;
			uint32_t const rows = cat.kinds[rec.kind].size(c);
			// A key is 0 (none) or below the limit: a column whose largest key passes, as every
			// writer's does, is passed by that one check; otherwise the first key out of range is named.
			uint16_t const first_bad = limit == 0 ? 1 : limit > 0xFFFF ? 0xFFFF : uint16_t(limit);
			// With a limit above 65535 no 16-bit key can be out of range, and this flag decides
			// instead of first_bad.
			bool const none_bad = limit > 0xFFFF;
			auto const check_cells = [&](uint16_t const* cells, size_t count) {
				uint16_t most = 0;
				for(size_t i = 0; i < count; ++i)
					most = cells[i] > most ? cells[i] : most;
				// For a limit of 0 first_bad is 1, so a column holding nothing but zeros still
				// passes.
				if(none_bad || most < first_bad)
					return true;
				// This second pass is reached when some key is too large, and finds the first such
				// key for the report.
				for(size_t i = 0; i < count; ++i)
					if(cells[i] != 0 && cells[i] >= limit)
						return fail(std::string(cat.kinds[rec.kind].name) + "." + rec.property + " names " + what + " " +
							std::to_string(cells[i]) + ", which does not exist");
				return true;
			};
			// The width is in bytes and a key takes two, so a cell of 8 bytes counts as 4 keys.
			// The cells are then scanned as one run of 16-bit words.
			size_t const keys_per_row = rec.width / 2;
			if(rec.what == dcon::stream::record_kind::column) {
				if(!check_cells(static_cast<uint16_t const*>(rec.cells(c)), size_t(rows) * keys_per_row))
					return false;
			} else {
				// An array has one run of cells for each array key, and each run is scanned with
				// the same number of rows.
				uint32_t const width = rec.array_width(c);
				for(uint32_t col = 0; col < width; ++col)
					if(!check_cells(static_cast<uint16_t const*>(rec.array_cells(c, col)), size_t(rows) * keys_per_row))
						return false;
			}
		}
		return true;
	}

	// An effect code in a report: its name and number.
	static std::string effect_code_text(uint16_t code) {
		return std::string(effect::code_name(code)) + " (" + std::to_string(code) + ")";
	}

	// How many objects an effect payload id of this kind may name; -1 when the word is no id.
	int64_t effect_id_limit(effect::payload_kind k) const {
		using pk = effect::payload_kind;
		auto const& c = ws.container;
		// Effects have payload kinds of their own, among them unit types, leader traits and
		// events, so this cannot share the switch in id_limit.
		switch(k) {
		case pk::national_identity_id:
			return c.national_identity_size();
		case pk::province_id:
			return c.province_size();
		case pk::modifier_id:
			return c.modifier_size();
		case pk::culture_id:
			return c.culture_size();
		case pk::religion_id:
			return c.religion_size();
		case pk::ideology_id:
			return c.ideology_size();
		case pk::government_type_id:
			return c.government_type_size();
		case pk::commodity_id:
			return c.commodity_size();
		case pk::technology_id:
			return c.technology_size();
		case pk::invention_id:
			return c.invention_size();
		case pk::issue_option_id:
			return c.issue_option_size();
		case pk::reform_option_id:
			return c.reform_option_size();
		case pk::crime_id:
			return int64_t(ws.culture_definitions.crimes.size());
		case pk::pop_type_id:
			return c.pop_type_size();
		case pk::factory_type_id:
			return c.factory_type_size();
		case pk::cb_type_id:
			return c.cb_type_size();
		case pk::rebel_type_id:
			return c.rebel_type_size();
		case pk::unit_type_id:
			return int64_t(ws.military_definitions.unit_definitions.size());
		case pk::leader_trait_id:
			return c.leader_trait_size();
		case pk::national_flag_id:
			return int64_t(ws.national_definitions.flag_variable_names.size());
		case pk::provincial_flag_id:
			return int64_t(ws.province_definitions.flag_variable_names.size());
		case pk::global_flag_id:
			return int64_t(ws.national_definitions.global_flag_variable_names.size());
		case pk::national_variable_id:
			return int64_t(ws.national_definitions.variable_names.size());
		case pk::national_event_id:
			return c.national_event_size();
		case pk::provincial_event_id:
			return c.provincial_event_size();
		case pk::region_id:
			return c.region_size();
		case pk::state_definition_id:
			return c.state_definition_size();
		default:
			return -1;
		}
	}

	// One payload or parameter word of an effect, by its kind.
	bool check_effect_word(effect::payload_kind k, uint16_t w, uint16_t code, size_t at, size_t key) {
		using pk = effect::payload_kind;
		if(k == pk::canal_index) {
			if(w < 1 || w > ws.province_definitions.canals.size())
				return fail("effect " + std::to_string(key) + ": canal " + std::to_string(w) + " of code " + effect_code_text(code) +
					" at word " + std::to_string(at) + " does not exist");
			return true;
		}
		// These words are indices from 0 and not keys from 1, with 0xFFFF for none: given 3
		// modifiers, 0 to 2 and 65535 pass and 3 is refused.
		if(k == pk::value_modifier_index) {
			if(w != 0xFFFF && size_t(w) >= ws.value_modifiers.size())
				return fail("effect " + std::to_string(key) + ": value modifier " + std::to_string(w) + " of code " +
					effect_code_text(code) + " at word " + std::to_string(at) + " does not exist");
			return true;
		}
		int64_t const limit = effect_id_limit(k);
		// For ids the count itself is still a valid value and 0 means none, as in conditions.
		if(limit >= 0 && int64_t(w) > limit)
			return fail("effect " + std::to_string(key) + ": id " + std::to_string(w) + " of code " + effect_code_text(code) +
				" at word " + std::to_string(at) + " is beyond the " + std::to_string(limit) + " objects of its kind");
		return true;
	}

	// Walks the effect node at `start` with an explicit stack of open scopes.
	bool check_effect(size_t start, size_t key) {
		auto const& data = ws.effect_data;
		struct open_scope {
			size_t end;
			bool chance_words; // a random list: a chance word before each member
		};
		std::vector<open_scope> open;
		size_t pos = start;
		// Opens a report with the effect and a word. The word is passed in because it need not be
		// the node's first, as with a limit key in a scope header.
		auto const where = [&](size_t at) { return "effect " + std::to_string(key) + ": "s + "at word " + std::to_string(at) + ", "; };
		do {
			while(!open.empty() && pos == open.back().end) {
				open.pop_back();
				if(open.empty())
					return true;
			}
			size_t const limit = open.empty() ? data.size() : open.back().end;
			if(!open.empty() && open.back().chance_words) {
				// A member of a random list takes at least two words, its chance and its code, and
				// both have to lie inside the list.
				if(limit - pos < 2)
					return fail(where(pos) + "a random list member runs past its list");
				++pos; // the member's chance: any value
			}
			if(pos >= limit)
				return fail(where(pos) + "a node starts past the end of its scope or of the store");
			uint16_t const word = data[pos];
			uint16_t const code = word & effect::code_mask;
			if(code > effect::last_scope_code)
				return fail(where(pos) + "code " + std::to_string(code) + " is not an effect code");
			if(code < effect::first_scope_code) {
				size_t const length = 1 + size_t(effect::data_sizes[code]);
				if(length > limit - pos)
					return fail(where(pos) + "the payload of code " + effect_code_text(code) + " runs past the end of its scope or of the store");
				auto const& kinds = effect::payload_kinds[code];
				// `length` includes the code word, so the loop covers length - 1 payload words,
				// each checked against the kind in the code's table row.
				for(size_t i = 0; i + 1 < length; ++i)
					if(!check_effect_word(kinds[i], data[pos + 1 + i], code, pos + 1 + i, key))
						return false;
				// A leaf outside any scope is a complete effect, so the walk ends without looking
				// at the words after it.
				if(open.empty())
					return true;
				pos += length;
				continue;
			}
			bool const list = code == effect::random_list_scope;
			// A random list has a fixed third header word, the total of its chances. The header of
			// other scopes grows with the flag bits of the word itself, such as the one for a
			// limit.
			size_t const header = list ? 3 : 2 + size_t(effect::scope_extra_header_words(word));
			if(header > limit - pos)
				return fail(where(pos) + "the header of scope " + effect_code_text(code) + " runs past the end of its scope or of the store");
			size_t const size = data[pos + 1];
			// The size rule is the one for conditions: a random list at word 20 with size 8 ends
			// at 29, with its first chance at 23 and that member's code at 24.
			if(size < header - 1 || size + 1 > limit - pos)
				return fail(where(pos) + "scope " + effect_code_text(code) + " has size " + std::to_string(size) + ", which does not fit");
			if(list) {
				// The total has to be above 0, although a single member may have a chance of 0.
				if(data[pos + 2] == 0)
					return fail(where(pos) + "a random list has a total chance of 0");
			} else {
				// The optional header words come in a fixed order, limit before parameter, so `h`
				// moves on when a limit was there and otherwise already points at the parameter.
				size_t h = pos + 2;
				if((word & effect::scope_has_limit) != 0) {
					if(!key_in_range(dcon::trigger_key(data[h])))
						return fail(where(h) + "the limit names condition " + std::to_string(data[h]) + ", which does not exist");
					++h;
				}
				if(effect::scope_has_parameter(word) &&
					!check_effect_word(effect::scope_parameter_kind(word), data[h], code, h, key))
					return false;
			}
			// `list` is kept with the open scope so that later passes know to step over a chance
			// word before a member.
			open.push_back({pos + 1 + size, list});
			pos += header;
		} while(!open.empty());
		return true;
	}

	bool check_effects() {
		auto const& data = ws.effect_data;
		auto const& index = ws.effect_data_indices;
		// As with conditions, a wholly empty store is valid; otherwise entry 0 and word 0 have to
		// hold the sentinel.
		if(data.empty() && index.empty())
			return true;
		if(index.empty() || index[0] != 0 || data.empty() || data[0] != effect::no_effect_sentinel)
			return fail("the effect store does not start with its sentinel word (" + std::to_string(data.size()) + " words, " +
				std::to_string(index.size()) + " keys)");
		if(index.size() > 0x10000)
			return fail("the effect index has more than 65536 entries");
		for(size_t k = 1; k < index.size(); ++k) {
			if(index[k] < 0 || size_t(index[k]) >= data.size())
				return fail("effect " + std::to_string(k) + " starts at word " + std::to_string(index[k]) +
					", outside the store of " + std::to_string(data.size()) + " words");
			// The index gives the start of an effect but no length, so where it ends comes out of
			// the walk.
			if(!check_effect(size_t(index[k]), k))
				return false;
		}
		return true;
	}

	bool effect_key_in_range(dcon::effect_key key) const {
		return key.value == 0 || size_t(key.value) < ws.effect_data_indices.size();
	}
	// The bound is inclusive because key n names entry n - 1: with 3 modifiers, keys 1 to 3 are
	// valid and 0 means none.
	bool value_modifier_in_range(dcon::value_modifier_key key) const {
		return size_t(key.value) <= ws.value_modifiers.size();
	}

	// The options of every event row: the effect and automatic-pick weight of each.
	template<typename id_t, typename rows_t>
	bool check_options(rows_t const& rows, uint32_t count, char const* kind) {
		// Rows are counted from 0 here and from 1 in the report, so the number shown is the
		// event's id. Options are numbered from 1 as well.
		for(uint32_t i = 0; i < count; ++i) {
			auto const& options = rows.options[id_t::from_index(int32_t(i))];
			for(size_t o = 0; o < options.size(); ++o) {
				if(!effect_key_in_range(options[o].effect))
					return fail(std::string(kind) + " " + std::to_string(i + 1) + ": option " + std::to_string(o + 1) +
						" names effect " + std::to_string(options[o].effect.value) + ", which does not exist");
				if(!value_modifier_in_range(options[o].ai_chance))
					return fail(std::string(kind) + " " + std::to_string(i + 1) + ": option " + std::to_string(o + 1) +
						" names value modifier " + std::to_string(options[o].ai_chance.value) + ", which does not exist");
			}
		}
		return true;
	}

	template<typename entry_t>
	bool check_on_action(std::vector<entry_t> const& list, char const* name) {
		// Tests the condition key of each entry; a null key passes, as key_in_range takes 0 for
		// none.
		for(size_t i = 0; i < list.size(); ++i)
			if(!key_in_range(list[i].condition))
				return fail(std::string("on-action list ") + name + ", entry " + std::to_string(i + 1) + ": names condition " +
					std::to_string(list[i].condition.value) + ", which does not exist");
		return true;
	}

	// Keys kept in definitions outside the container's columns.
	bool check_definition_keys() {
		auto const& c = ws.container;
		// The four kinds of event share one check but have their own id types, so the id type is
		// given explicitly at each call.
		if(!check_options<dcon::national_event_id>(c.national_event, c.national_event_size(), "national event") ||
			!check_options<dcon::provincial_event_id>(c.provincial_event, c.provincial_event_size(), "provincial event") ||
			!check_options<dcon::free_national_event_id>(c.free_national_event, c.free_national_event_size(), "free national event") ||
			!check_options<dcon::free_provincial_event_id>(c.free_provincial_event, c.free_provincial_event_size(),
				"free provincial event"))
			return false;
		auto const& crimes = ws.culture_definitions.crimes;
		for(size_t i = 0; i < crimes.size(); ++i)
			if(!key_in_range(crimes[i].trigger))
				return fail("crime " + std::to_string(i + 1) + " names condition " + std::to_string(crimes[i].trigger.value) +
					", which does not exist");
		auto const& nd = ws.national_definitions;
		for(size_t i = 0; i < nd.triggered_modifiers.size(); ++i)
			if(!key_in_range(nd.triggered_modifiers[i].trigger))
				return fail("triggered modifier " + std::to_string(i + 1) + " names condition " +
					std::to_string(nd.triggered_modifiers[i].trigger.value) + ", which does not exist");
		auto const& cd = ws.culture_definitions;
		// The seven pop movement chances are separate fields and not a list, so a new one has to
		// be added here and in check_holder_kinds.
		for(auto chance : {cd.promotion_chance, cd.demotion_chance, cd.migration_chance, cd.colonialmigration_chance,
				cd.emigration_chance, cd.assimilation_chance, cd.conversion_chance})
			if(!value_modifier_in_range(chance))
				return fail("a pop movement chance names value modifier " + std::to_string(chance.value) + ", which does not exist");
		// The lists are named one by one, so a new on-action list goes unchecked until it is
		// added. The chain ends at the first list that fails.
		if(!(check_on_action(nd.on_yearly_pulse, "on_yearly_pulse") && check_on_action(nd.on_quarterly_pulse, "on_quarterly_pulse") &&
			   check_on_action(nd.on_battle_won, "on_battle_won") && check_on_action(nd.on_battle_lost, "on_battle_lost") &&
			   check_on_action(nd.on_surrender, "on_surrender") && check_on_action(nd.on_new_great_nation, "on_new_great_nation") &&
			   check_on_action(nd.on_lost_great_nation, "on_lost_great_nation") &&
			   check_on_action(nd.on_election_tick, "on_election_tick") &&
			   check_on_action(nd.on_colony_to_state, "on_colony_to_state") &&
			   check_on_action(nd.on_state_conquest, "on_state_conquest") &&
			   check_on_action(nd.on_colony_to_state_free_slaves, "on_colony_to_state_free_slaves") &&
			   check_on_action(nd.on_debtor_default, "on_debtor_default") &&
			   check_on_action(nd.on_debtor_default_small, "on_debtor_default_small") &&
			   check_on_action(nd.on_debtor_default_second, "on_debtor_default_second") &&
			   check_on_action(nd.on_civilize, "on_civilize") &&
			   check_on_action(nd.on_my_factories_nationalized, "on_my_factories_nationalized") &&
			   check_on_action(nd.on_crisis_declare_interest, "on_crisis_declare_interest") &&
			   check_on_action(nd.on_election_started, "on_election_started") &&
			   check_on_action(nd.on_election_finished, "on_election_finished")))
			return false;
		auto const& gui = ws.ui_definitions.gui;
		for(size_t i = 0; i < gui.size(); ++i) {
			// Elements of other kinds are skipped, so `data.button` is read for buttons alone.
			if(ui::get_kind(gui[i]) != ui::element_kind::button)
				continue;
			auto const& b = gui[i].data.button;
			// The button's allow and effect are plain numbers, wrapped as keys here so that the
			// same range tests apply to them.
			if(!key_in_range(dcon::trigger_key(b.allow)))
				return fail("interface element " + std::to_string(i + 1) + " names condition " + std::to_string(b.allow) +
					", which does not exist");
			if(!effect_key_in_range(dcon::effect_key(b.effect)))
				return fail("interface element " + std::to_string(i + 1) + " names effect " + std::to_string(b.effect) +
					", which does not exist");
		}
		return true;
	}

	// ---- the slot kinds that holders fix ----

	// The kinds a holder compiles its conditions with: what its main, this and from slots hold.
	struct holder_slots {
		// The fields stand in the order main, this, from, which the brace lists in
		// check_holder_kinds and the buttons' triples depend on.
		trigger::slot_contents main;
		trigger::slot_contents this_slot;
		trigger::slot_contents from;
	};

	// The conversion goes through the number of the kind, so code_kind and slot_contents have to
	// give the same kind the same value. slot_fits compares by number too.
	static std::string kind_name(trigger::code_kind k) {
		return std::string(trigger::slot_contents_name(trigger::slot_contents(int32_t(k))));
	}
	// Whether a code that reads a slot as `need` may see what the holder puts there.
	static bool slot_fits(trigger::code_kind need, trigger::slot_contents held) {
		// A need of `any` fits whatever the slot holds, an empty slot included. A fixed need wants
		// an exact match.
		return need == trigger::code_kind::any || int32_t(need) == int32_t(held);
	}

	// A scope open during the walk below: where it ends and the main kind of its members.
	struct kind_scope {
		size_t end;
		trigger::code_kind members;
	};
	std::vector<kind_scope> kind_scopes; // reused from one condition to the next

	// The report of a code that reads `slot` as `need` where the holder puts `held`.
	bool refuse_kind(char const* what, size_t number, size_t entry, dcon::trigger_key key, uint16_t code, size_t pos,
		char const* slot, trigger::code_kind need, trigger::slot_contents held) {
		std::string text = std::string(what) + " " + std::to_string(number);
		// Entry 0 means that the holder has no numbered entries, so that part of the report is
		// left out.
		if(entry != 0)
			text += ", entry " + std::to_string(entry);
		text += ": condition " + std::to_string(key.value) + ": code " + trigger::code_label(code) + " at word " +
			std::to_string(pos) + " reads its " + slot + " slot as a " + kind_name(need) + ", which ";
		if(held == trigger::slot_contents::empty)
			text += "is empty there";
		else
			text += "holds a " + std::string(trigger::slot_contents_name(held)) + " there";
		return fail(std::move(text));
	}

	// Walks a condition compiled with the holder's slot kinds through its scopes (each sets its
	// members' main kind; this and from stay as they are) and refuses the first code that reads a
	// slot as another kind than the one in force: the main slot by the code's declared kind, the this
	// and from slots where the rows fix one. `what`, `number` and `entry` (0: none) name the holder in
	// the report. The structure was checked before, so sizes are trusted here. Scripted conditions
	// are compiled without kinds and are not entered.
	bool check_kinds(dcon::trigger_key key, holder_slots const& h, char const* what, size_t number, size_t entry = 0) {
		// A null key has nothing to walk. A key outside the index is passed over, as reporting it
		// belongs to the range checks that run earlier.
		if(!key || !key_in_range(key))
			return true;
		auto const& data = ws.trigger_data;
		auto const& other = trigger::other_kinds;
		auto& open = kind_scopes;
		open.clear();
		// An empty main slot starts the walk as `any`; other contents carry over by their number.
		trigger::code_kind const main =
			h.main == trigger::slot_contents::empty ? trigger::code_kind::any : trigger::code_kind(int32_t(h.main));
		size_t pos = size_t(ws.trigger_data_indices[key.value]);
		do {
			while(!open.empty() && pos == open.back().end) {
				open.pop_back();
				if(open.empty())
					return true;
			}
			trigger::code_kind const k = open.empty() ? main : open.back().members;
			uint16_t const code = data[pos] & trigger::code_mask;
			// The main kind in force is a code_kind and may itself be `any`, so it has its own
			// test, while slot_fits compares with what a slot holds.
			if(!trigger::main_kind_fits(code, k))
				return refuse_kind(what, number, entry, key, code, pos, "main", trigger::main_kinds[code],
					trigger::slot_contents(int32_t(k)));
			if(!slot_fits(other.this_slot[code], h.this_slot))
				return refuse_kind(what, number, entry, key, code, pos, "this", other.this_slot[code], h.this_slot);
			if(!slot_fits(other.from_slot[code], h.from))
				return refuse_kind(what, number, entry, key, code, pos, "from", other.from_slot[code], h.from);
			if(code < trigger::first_scope_code) {
				pos += 1 + size_t(trigger::data_sizes[code]);
			} else {
				// The kind of the members is worked out from the scope's code and from k, the kind
				// the scope itself runs on, so nested scopes build on one another.
				open.push_back({pos + 1 + data[pos + 1], trigger::members_main_kind(code, k)});
				pos += trigger::scope_has_parameter(data[pos]) ? 3 : 2;
			}
		} while(!open.empty());
		return true;
	}
	// A value modifier is checked through the conditions of its segments, which see the holder's
	// slots unchanged. A segment without a condition passes by the null test of the overload
	// above.
	bool check_kinds(dcon::value_modifier_key key, holder_slots const& h, char const* what, size_t number, size_t entry = 0) {
		if(!key || !value_modifier_in_range(key))
			return true;
		auto const& vm = ws.value_modifiers[key.value - 1];
		for(uint32_t i = 0; i < vm.segments_count; ++i)
			if(!check_kinds(ws.value_modifier_segments[vm.first_segment_offset + i].condition, h, what, number, entry))
				return false;
		return true;
	}

	// A scope open during the effect walk below: where it ends, whether a chance word stands before
	// each member (a random list), and what its members see in their slots.
	struct effect_kind_scope {
		size_t end;
		bool chance_words;
		holder_slots members;
	};
	std::vector<effect_kind_scope> effect_kind_scopes; // reused from one effect to the next

	// The slots a scope's members see, from the slots the scope sees.
	static holder_slots effect_members(effect::member_slots m, holder_slots const& h) {
		using s = trigger::slot_contents;
		// Starts from the scope's own slots and changes at most one of them. From {state, nation,
		// nation}, this_kind gives {nation, nation, nation} and from_takes_main gives {state,
		// nation, state}.
		holder_slots r = h;
		switch(m) {
		case effect::member_slots::same:
			break;
		case effect::member_slots::province:
			r.main = s::province;
			break;
		case effect::member_slots::state:
			r.main = s::state;
			break;
		case effect::member_slots::pop:
			r.main = s::pop;
			break;
		case effect::member_slots::nation:
			r.main = s::nation;
			break;
		case effect::member_slots::this_kind:
			r.main = h.this_slot;
			break;
		case effect::member_slots::from_kind:
			r.main = h.from;
			break;
		// In this case and the next the main slot stays as it is, and its kind is copied into from
		// or this for the members to see.
		case effect::member_slots::from_takes_main:
			r.from = h.main;
			break;
		case effect::member_slots::this_takes_main:
			r.this_slot = h.main;
			break;
		}
		return r;
	}

	// The report of an effect code that reads `slot` as `need` where `held` is in force.
	bool refuse_effect_kind(char const* what, size_t number, dcon::effect_key key, uint16_t code, size_t pos, char const* slot,
		trigger::code_kind need, trigger::slot_contents held) {
		std::string text = std::string(what) + " " + std::to_string(number) + ": effect " + std::to_string(key.value) + ": code " +
			effect_code_text(code) + " at word " + std::to_string(pos) + " reads its " + slot + " slot as a " + kind_name(need) +
			", which ";
		if(held == trigger::slot_contents::empty)
			text += "is empty there";
		else
			text += "holds a " + std::string(trigger::slot_contents_name(held)) + " there";
		return fail(std::move(text));
	}

	// Walks an effect compiled with the holder's slot kinds through its scopes (each hands its members
	// the slots its row gives: a new main kind, the this or from object as main, or a bounce) and
	// refuses the first code that reads its main, this or from slot as another kind than the one in
	// force. The structure was checked before, so sizes are trusted here.
	bool check_kinds(dcon::effect_key key, holder_slots const& h, char const* what, size_t number, size_t = 0) {
		// The unnamed last parameter gives this overload the same call shape as the others, so the
		// column and array templates need no special case for effects.
		if(!key || !effect_key_in_range(key))
			return true;
		auto const& data = ws.effect_data;
		auto& open = effect_kind_scopes;
		open.clear();
		size_t pos = size_t(ws.effect_data_indices[key.value]);
		do {
			while(!open.empty() && pos == open.back().end) {
				open.pop_back();
				if(open.empty())
					return true;
			}
			// Effect scopes can change this and from as well as main, so all three slots are kept
			// with each open scope. A node at the top level sees the holder's slots.
			holder_slots const in_force = open.empty() ? h : open.back().members;
			// The chance word is not a node and is stepped over before the code is read. The end
			// test above comes first, because no chance word follows the last member.
			if(!open.empty() && open.back().chance_words)
				++pos;
			uint16_t const word = data[pos];
			uint16_t const code = word & effect::code_mask;
			auto const& kinds = effect::code_slot_kinds_table[code];
			// A scope's own code is judged by the slots in force outside it. What it sets for its
			// members applies from the next node on.
			if(!slot_fits(kinds.main, in_force.main))
				return refuse_effect_kind(what, number, key, code, pos, "main", kinds.main, in_force.main);
			if(!slot_fits(kinds.this_slot, in_force.this_slot))
				return refuse_effect_kind(what, number, key, code, pos, "this", kinds.this_slot, in_force.this_slot);
			if(!slot_fits(kinds.from_slot, in_force.from))
				return refuse_effect_kind(what, number, key, code, pos, "from", kinds.from_slot, in_force.from);
			if(code < effect::first_scope_code) {
				// A lone leaf is the whole effect, which matches where check_effect ends its walk.
				if(open.empty())
					return true;
				pos += 1 + size_t(effect::data_sizes[code]);
				continue;
			}
			bool const list = code == effect::random_list_scope;
			// The members' slots are derived from in_force and not from the holder, so the changes
			// of nested scopes add up.
			open.push_back({pos + 1 + data[pos + 1], list, effect_members(kinds.members, in_force)});
			// Limit and parameter words are stepped over with the header, as this walk looks at
			// codes alone.
			pos += list ? 3 : 2 + size_t(effect::scope_extra_header_words(word));
		} while(!open.empty());
		return true;
	}

	// Every key of one column of a kind's rows, compiled with the same slot kinds.
	template<typename Id, typename Column>
	bool check_column_kinds(Column const& column, uint32_t rows, holder_slots const& h, char const* what) {
		// The type of the column's keys picks the overload of check_kinds, so conditions, value
		// modifiers and effects can share this loop.
		for(uint32_t i = 0; i < rows; ++i)
			if(!check_kinds(column[Id::from_index(int32_t(i))], h, what, size_t(i) + 1))
				return false;
		return true;
	}
	// Every key of an array property (one per row and array key), compiled with the same slot kinds;
	// the report names the row and the array key.
	template<typename Array>
	bool check_array_kinds(Array const& array, uint32_t rows, holder_slots const& h, char const* what) {
		// Array keys start at 1, and the first row stands at `keys[1]`, hence i + 1 below. The
		// array key is passed on as the entry number of the report.
		for(uint32_t k = 1; k <= array.key_count(); ++k) {
			auto const* keys = array.values(k);
			for(uint32_t i = 0; i < rows; ++i)
				if(!check_kinds(keys[i + 1], h, what, size_t(i) + 1, k))
					return false;
		}
		return true;
	}

	// The holders whose conditions and value modifiers are compiled with fixed slot kinds (the kinds
	// their readers in the scenario builder give). Events are not among them: their kinds are fixed by
	// the first reference and not kept in the file, and at run time their from slot may hold another
	// kind. Political parties keep no condition of their own (the builder passes their block over).
	bool check_holder_kinds() {
		using s = trigger::slot_contents;
		// Each triple is main, this, from. province_for_nation, for example, is evaluated on a
		// province on behalf of a nation and has no from object.
		constexpr holder_slots nation{s::nation, s::nation, s::empty};
		constexpr holder_slots province_for_nation{s::province, s::nation, s::empty};
		constexpr holder_slots state_for_nation{s::state, s::nation, s::empty};
		constexpr holder_slots cb_nation{s::nation, s::nation, s::nation};
		constexpr holder_slots cb_state{s::state, s::nation, s::nation};
		// The rebel triples differ in the main slot alone; this is the nation and from the rebel
		// in all three.
		constexpr holder_slots rebel_nation{s::nation, s::nation, s::rebel};
		constexpr holder_slots rebel_province{s::province, s::nation, s::rebel};
		constexpr holder_slots rebel_pop{s::pop, s::nation, s::rebel};
		constexpr holder_slots pop{s::pop, s::pop, s::empty};
		constexpr holder_slots province_for_pop{s::province, s::pop, s::empty};
		constexpr holder_slots nation_for_pop{s::nation, s::pop, s::empty};
		auto const& c = ws.container;
		// One && chain, so the first mismatch in this order is the one reported. A condition or
		// value modifier column added to one of these holders needs its own call, with the triple
		// it is compiled with.
		bool ok = check_column_kinds<dcon::decision_id>(c.decision.potential, c.decision_size(), nation, "decision potential") &&
			check_column_kinds<dcon::decision_id>(c.decision.allow, c.decision_size(), nation, "decision allow") &&
			check_column_kinds<dcon::decision_id>(c.decision.ai_will_do, c.decision_size(), nation, "decision ai_will_do") &&
			check_column_kinds<dcon::national_focus_id>(c.national_focus.limit, c.national_focus_size(), province_for_nation,
				"national focus limit") &&
			check_column_kinds<dcon::issue_option_id>(c.issue_option.allow, c.issue_option_size(), nation, "issue option allow") &&
			check_column_kinds<dcon::issue_option_id>(c.issue_option.on_execute_trigger, c.issue_option_size(), nation,
				"issue option on_execute trigger") &&
			check_array_kinds(c.issue_option.support_modifiers, c.issue_option_size(), nation, "issue option vote modifier") &&
			check_column_kinds<dcon::reform_option_id>(c.reform_option.allow, c.reform_option_size(), nation,
				"reform option allow") &&
			check_column_kinds<dcon::reform_option_id>(c.reform_option.on_execute_trigger, c.reform_option_size(), nation,
				"reform option on_execute trigger") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.can_use, c.cb_type_size(), cb_nation, "cb type can_use") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.allowed_countries, c.cb_type_size(), cb_nation,
				"cb type allowed_countries") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.allowed_states, c.cb_type_size(), cb_state, "cb type allowed_states") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.allowed_states_in_crisis, c.cb_type_size(), cb_state,
				"cb type allowed_states_in_crisis") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.allowed_substate_regions, c.cb_type_size(), cb_state,
				"cb type allowed_substate_regions") &&
			check_column_kinds<dcon::technology_id>(c.technology.ai_chance, c.technology_size(), nation, "technology ai_chance") &&
			check_column_kinds<dcon::invention_id>(c.invention.limit, c.invention_size(), nation, "invention limit") &&
			check_column_kinds<dcon::invention_id>(c.invention.chance, c.invention_size(), nation, "invention chance") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.siege_won_trigger, c.rebel_type_size(), rebel_province,
				"rebel type siege_won_trigger") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.demands_enforced_trigger, c.rebel_type_size(), rebel_nation,
				"rebel type demands_enforced_trigger") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.will_rise, c.rebel_type_size(), rebel_nation,
				"rebel type will_rise") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.spawn_chance, c.rebel_type_size(), rebel_pop,
				"rebel type spawn_chance") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.movement_evaluation, c.rebel_type_size(), rebel_province,
				"rebel type movement_evaluation") &&
			check_column_kinds<dcon::pop_type_id>(c.pop_type.migration_target, c.pop_type_size(), province_for_pop,
				"pop type migration_target") &&
			check_column_kinds<dcon::pop_type_id>(c.pop_type.country_migration_target, c.pop_type_size(), nation_for_pop,
				"pop type country_migration_target") &&
			check_array_kinds(c.pop_type.issues, c.pop_type_size(), pop, "pop type issue weight") &&
			check_array_kinds(c.pop_type.ideology, c.pop_type_size(), pop, "pop type ideology weight") &&
			check_array_kinds(c.pop_type.promotion, c.pop_type_size(), pop, "pop type promotion weight") &&
			check_column_kinds<dcon::ideology_id>(c.ideology.add_political_reform, c.ideology_size(), nation,
				"ideology add_political_reform") &&
			check_column_kinds<dcon::ideology_id>(c.ideology.remove_political_reform, c.ideology_size(), nation,
				"ideology remove_political_reform") &&
			check_column_kinds<dcon::ideology_id>(c.ideology.add_social_reform, c.ideology_size(), nation,
				"ideology add_social_reform") &&
			check_column_kinds<dcon::ideology_id>(c.ideology.remove_social_reform, c.ideology_size(), nation,
				"ideology remove_social_reform") &&
			check_column_kinds<dcon::ideology_id>(c.ideology.add_military_reform, c.ideology_size(), nation,
				"ideology add_military_reform") &&
			check_column_kinds<dcon::ideology_id>(c.ideology.add_economic_reform, c.ideology_size(), nation,
				"ideology add_economic_reform");
		// The chain of effects is started only if the conditions passed, since a report is already
		// stored otherwise.
		if(!ok)
			return false;
		// Effects of the same holders, compiled with the kinds the builder gives them.
		ok = check_column_kinds<dcon::decision_id>(c.decision.effect, c.decision_size(), nation, "decision effect") &&
			check_column_kinds<dcon::issue_option_id>(c.issue_option.on_execute_effect, c.issue_option_size(), nation,
				"issue option on_execute effect") &&
			check_column_kinds<dcon::reform_option_id>(c.reform_option.on_execute_effect, c.reform_option_size(), nation,
				"reform option on_execute effect") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.on_add, c.cb_type_size(), cb_nation, "cb type on_add") &&
			check_column_kinds<dcon::cb_type_id>(c.cb_type.on_po_accepted, c.cb_type_size(), cb_nation, "cb type on_po_accepted") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.siege_won_effect, c.rebel_type_size(), rebel_province,
				"rebel type siege_won_effect") &&
			check_column_kinds<dcon::rebel_type_id>(c.rebel_type.demands_enforced_effect, c.rebel_type_size(), rebel_nation,
				"rebel type demands_enforced_effect");
		if(!ok)
			return false;
		for(uint32_t i = 0; i < c.factory_type_size(); ++i) {
			auto const& bonuses = c.factory_type.bonus_trigger[dcon::factory_type_id::from_index(int32_t(i))];
			// A factory type has several bonus conditions. The report gives the number of the type
			// and not the position in its list.
			for(auto key : bonuses)
				if(!check_kinds(key, state_for_nation, "bonus of factory type", size_t(i) + 1))
					return false;
		}
		auto const& crimes = ws.culture_definitions.crimes;
		// A crime is tested on a province while this is a nation, unlike the triggered modifiers
		// below, which see a nation in both slots.
		for(size_t i = 0; i < crimes.size(); ++i)
			if(!check_kinds(crimes[i].trigger, province_for_nation, "crime", i + 1))
				return false;
		auto const& modifiers = ws.national_definitions.triggered_modifiers;
		for(size_t i = 0; i < modifiers.size(); ++i)
			if(!check_kinds(modifiers[i].trigger, nation, "triggered modifier", i + 1))
				return false;
		auto const& cd = ws.culture_definitions;
		// Counts the chances in the order of the list below, and that number is shown in the
		// report: 5 stands for the emigration chance.
		size_t chance_number = 0;
		for(auto chance : {cd.promotion_chance, cd.demotion_chance, cd.migration_chance, cd.colonialmigration_chance,
				cd.emigration_chance, cd.assimilation_chance, cd.conversion_chance})
			if(!check_kinds(chance, pop, "pop movement chance", ++chance_number))
				return false;
		// A button's allow sees the nation in every slot, or the province as main and this and the
		// nation pressing it as from, as its script bit says; a button with neither bit (or both)
		// holds no compiled condition the builder gave a kind.
		auto const& gui = ws.ui_definitions.gui;
		for(size_t i = 0; i < gui.size(); ++i) {
			if(ui::get_kind(gui[i]) != ui::element_kind::button)
				continue;
			auto const& b = gui[i].data.button;
			// The mask drops the button's other flags, so the comparisons below match when exactly
			// one of the two script bits is set.
			uint16_t const script = uint16_t(b.button_flags & ui::button_script_mask);
			// A button with neither bit or with both gets the province triple here, but the test
			// below keeps it from being used.
			holder_slots const own = script == ui::button_is_nation_script ? holder_slots{s::nation, s::nation, s::nation}
				: holder_slots{s::province, s::province, s::nation};
			if((script == ui::button_is_nation_script || script == ui::button_is_province_script) &&
				(!check_kinds(dcon::trigger_key(b.allow), own, "interface element", i + 1) ||
					!check_kinds(dcon::effect_key(b.effect), own, "interface element", i + 1)))
				return false;
		}
		return true;
	}
};

} // namespace

validation_result validate_stores(sys::state const& ws) {
	// The braces fill the fields in order: the state, the result and the two scope stacks.
	// Reordering the fields of checker affects this line.
	checker c{ws, {}, {}, {}};
	// Filled by check_conditions and read by check_scripted, so these two have to run in that
	// order. The value of the chain is dropped because the verdict is in `c.result`.
	std::vector<std::vector<uint16_t>> scripted_by_key;
	(void)(c.check_conditions(scripted_by_key) && c.check_scripted(scripted_by_key) && c.check_value_modifiers() &&
		c.check_effects() && c.check_container_keys() && c.check_definition_keys() && c.check_holder_kinds());
	return c.result;
}

} // namespace bytecode
