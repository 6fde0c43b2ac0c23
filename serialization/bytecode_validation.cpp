// Load-time check of the condition, effect and value-modifier stores: walks every stored condition
// with an explicit stack (no recursion on file data), reading sizes and payload kinds from the one
// code table the compiler and the evaluator share.
#include "serialization/bytecode_validation.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/record_stream.hpp"
#include "script/trigger_codes.hpp"

namespace bytecode {

namespace {

inline constexpr uint16_t effect_code_count = 512;
inline constexpr uint16_t effect_code_mask = 0x0FFF;

struct checker {
	sys::state const& ws;
	validation_result result;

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
		default:
			return -1; // not an id
		}
	}

	bool check_payload(uint16_t code, uint16_t const* words, size_t at, int32_t key) {
		auto const& kinds = trigger::payload_kinds[code];
		for(int i = 0; i < trigger::data_sizes[code]; ++i) {
			uint16_t const w = words[i];
			if(kinds[i] == trigger::payload_kind::canal_index) {
				if(w < 1 || w > ws.province_definitions.canals.size())
					return fail("condition " + std::to_string(key) + ": canal " + std::to_string(w) + " at word " +
						std::to_string(at + 1 + size_t(i)) + " does not exist");
				continue;
			}
			int64_t const limit = id_limit(kinds[i]);
			if(limit >= 0 && int64_t(w) > limit)
				return fail("condition " + std::to_string(key) + ": id " + std::to_string(w) + " of code " +
					std::to_string(code) + " at word " + std::to_string(at + 1 + size_t(i)) + " is beyond the " +
					std::to_string(limit) + " objects of its kind");
		}
		return true;
	}

	bool check_parameter(uint16_t code, uint16_t param, size_t at, int32_t key) {
		auto const& c = ws.container;
		int64_t limit = 0;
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
		if(int64_t(param) > limit)
			return fail("condition " + std::to_string(key) + ": scope parameter " + std::to_string(param) +
				" at word " + std::to_string(at + 2) + " is beyond the " + std::to_string(limit) + " objects of its kind");
		return true;
	}

	// Walks the condition starting at `start`; `scripted` receives the scripted conditions it names.
	bool check_condition(size_t start, int32_t key, std::vector<uint16_t>* scripted) {
		auto const& data = ws.trigger_data;
		std::vector<size_t> ends; // the end of every open scope, innermost last
		size_t pos = start;
		size_t limit = data.size();
		do {
			while(!ends.empty() && pos == ends.back()) {
				ends.pop_back();
				if(ends.empty())
					return true;
			}
			limit = ends.empty() ? data.size() : ends.back();
			if(pos >= limit)
				return fail("condition " + std::to_string(key) + ": a node at word " + std::to_string(pos) +
					" starts past the end of its scope or of the store");
			uint16_t const code = data[pos] & trigger::code_mask;
			if(code > trigger::last_scope_code)
				return fail("condition " + std::to_string(key) + ": code " + std::to_string(code) + " at word " +
					std::to_string(pos) + " is not a condition code");
			if(code < trigger::first_scope_code) {
				size_t const length = 1 + size_t(trigger::data_sizes[code]);
				if(length > limit - pos)
					return fail("condition " + std::to_string(key) + ": the payload of code " + std::to_string(code) +
						" at word " + std::to_string(pos) + " runs past the end of its scope or of the store");
				if(!check_payload(code, data.data() + pos + 1, pos, key))
					return false;
				if(scripted && code == 734)
					scripted->push_back(data[pos + 1]);
				pos += length;
			} else {
				bool const parameter = trigger::scope_has_parameter(data[pos]);
				size_t const header = parameter ? 3 : 2;
				if(header > limit - pos)
					return fail("condition " + std::to_string(key) + ": the header of scope " + std::to_string(code) +
						" at word " + std::to_string(pos) + " runs past the end of its scope or of the store");
				size_t const size = data[pos + 1];
				if(size < header - 1 || size + 1 > limit - pos)
					return fail("condition " + std::to_string(key) + ": scope " + std::to_string(code) + " at word " +
						std::to_string(pos) + " has size " + std::to_string(size) + ", which does not fit");
				if(parameter && !check_parameter(code, data[pos + 2], pos, key))
					return false;
				ends.push_back(pos + 1 + size);
				pos += header;
			}
		} while(!ends.empty());
		return true;
	}

	bool check_conditions(std::vector<std::vector<uint16_t>>& scripted_by_key) {
		auto const& data = ws.trigger_data;
		auto const& index = ws.trigger_data_indices;
		if(data.empty() && index.empty())
			return true;
		if(index.empty() || index[0] != 0 || data.empty() || data[0] != trigger::never_true_placeholder)
			return fail("the condition store does not start with its sentinel word (" + std::to_string(data.size()) + " words, " + std::to_string(index.size()) + " keys, first " + (data.empty() ? std::string("-") : std::to_string(data[0])) + ")");
		if(index.size() > 0x10000)
			return fail("the condition index has more than 65536 entries");
		scripted_by_key.resize(index.size());
		for(size_t k = 1; k < index.size(); ++k) {
			if(index[k] < 0 || size_t(index[k]) >= data.size())
				return fail("condition " + std::to_string(k) + " starts at word " + std::to_string(index[k]) +
					", outside the store of " + std::to_string(data.size()) + " words");
			if(!check_condition(size_t(index[k]), int32_t(k), &scripted_by_key[k]))
				return false;
		}
		return true;
	}

	bool key_in_range(dcon::trigger_key key) const {
		return key.value == 0 || size_t(key.value) < ws.trigger_data_indices.size();
	}

	// Scripted conditions name existing ones and never reach themselves again.
	bool check_scripted(std::vector<std::vector<uint16_t>> const& scripted_by_key) {
		auto const& c = ws.container;
		uint32_t const count = c.stored_trigger_size();
		for(uint32_t i = 0; i < count; ++i) {
			auto const key = c.stored_trigger.function[dcon::stored_trigger_id::from_index(int32_t(i))];
			if(!key_in_range(key))
				return fail("scripted condition " + std::to_string(i + 1) + " names condition " +
					std::to_string(key.value) + ", which does not exist");
		}
		// Depth-first search with an explicit stack; 1 = on the path, 2 = done.
		std::vector<uint8_t> mark(count + 1, 0);
		auto const body_of = [&](uint16_t id) -> std::vector<uint16_t> const& {
			static std::vector<uint16_t> const none;
			auto const key = c.stored_trigger.function[dcon::stored_trigger_id(id)];
			return key.value < scripted_by_key.size() ? scripted_by_key[key.value] : none;
		};
		for(uint16_t root = 1; root <= count; ++root) {
			if(mark[root] != 0)
				continue;
			std::vector<std::pair<uint16_t, size_t>> stack{{root, 0}};
			mark[root] = 1;
			while(!stack.empty()) {
				auto& [id, next] = stack.back();
				auto const& named = body_of(id);
				if(next == named.size()) {
					mark[id] = 2;
					stack.pop_back();
					continue;
				}
				uint16_t const target = named[next++];
				if(target == 0)
					continue;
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
			if(size_t(vm.first_segment_offset) + vm.segments_count > segments.size())
				return fail("value modifier " + std::to_string(i + 1) + ": segments " +
					std::to_string(vm.first_segment_offset) + " to " +
					std::to_string(size_t(vm.first_segment_offset) + vm.segments_count) + " are outside the " +
					std::to_string(segments.size()) + " stored");
		}
		for(size_t i = 0; i < segments.size(); ++i)
			if(!key_in_range(segments[i].condition))
				return fail("value modifier segment " + std::to_string(i) + " names condition " +
					std::to_string(segments[i].condition.value) + ", which does not exist");
		return true;
	}

	// Keys held by the container's rows (event triggers, limits, chances, ...) name stored entries.
	bool check_container_keys() {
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
			auto const kind_of = [&](std::string const& t) {
				if(t.find("trigger_key") != std::string::npos) {
					limit = ws.trigger_data_indices.size();
					what = "condition";
				} else if(t.find("value_modifier_key") != std::string::npos) {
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
			auto const check_cells = [&](uint16_t const* cells, size_t count) {
				for(size_t i = 0; i < count; ++i)
					if(cells[i] != 0 && cells[i] >= limit)
						return fail(std::string(cat.kinds[rec.kind].name) + "." + rec.property + " names " + what + " " +
							std::to_string(cells[i]) + ", which does not exist");
				return true;
			};
			size_t const keys_per_row = rec.width / 2;
			if(rec.what == dcon::stream::record_kind::column) {
				if(!check_cells(static_cast<uint16_t const*>(rec.cells(c)), size_t(rows) * keys_per_row))
					return false;
			} else {
				uint32_t const width = rec.array_width(c);
				for(uint32_t col = 0; col < width; ++col)
					if(!check_cells(static_cast<uint16_t const*>(rec.array_cells(c, col)), size_t(rows) * keys_per_row))
						return false;
			}
		}
		return true;
	}

	bool check_effects() {
		auto const& data = ws.effect_data;
		auto const& index = ws.effect_data_indices;
		for(size_t k = 1; k < index.size(); ++k) {
			if(index[k] < 0 || size_t(index[k]) >= data.size())
				return fail("effect " + std::to_string(k) + " starts at word " + std::to_string(index[k]) +
					", outside the store of " + std::to_string(data.size()) + " words");
			if((data[size_t(index[k])] & effect_code_mask) >= effect_code_count)
				return fail("effect " + std::to_string(k) + ": code " +
					std::to_string(data[size_t(index[k])] & effect_code_mask) + " is not an effect code");
		}
		return true;
	}
};

} // namespace

validation_result validate_stores(sys::state const& ws) {
	checker c{ws, {}};
	std::vector<std::vector<uint16_t>> scripted_by_key;
	(void)(c.check_conditions(scripted_by_key) && c.check_scripted(scripted_by_key) && c.check_value_modifiers() &&
		c.check_effects() && c.check_container_keys());
	return c.result;
}

} // namespace bytecode
