// Condition blocks: compiled in the slot kinds chosen by the first three bytes, simplified and
// stored; every stored node must lie inside its condition and its members must tile their scope
// exactly. Seeds in fuzz/condition_seeds (three slot bytes, then the block's text), words in
// fuzz/condition.dict: condition_fuzz corpus/ fuzz/condition_seeds -dict=fuzz/condition.dict
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script_fuzz_world.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/simplify.hpp"

namespace {

// The end of the node at `p`, or null when it runs past `end` or its members do not tile it.
uint16_t const* walk(uint16_t const* p, uint16_t const* end) {
	if(p >= end)
		return nullptr;
	auto const code = p[0] & trigger::code_mask;
	if(code < trigger::first_scope_code)
		return script_fuzz::leaf_end(p, end, trigger::data_sizes[code]);
	if(code > trigger::last_scope_code)
		return nullptr;
	auto const* const node_end = script_fuzz::scope_end(p, end);
	if(!node_end)
		return nullptr;
	auto const* m = p + (trigger::scope_has_parameter(p[0]) ? 3 : 2);
	if(m > node_end)
		return nullptr;
	while(m < node_end) {
		m = walk(m, node_end);
		if(!m)
			return nullptr;
	}
	return node_end;
}

struct world : script_fuzz::names_world {
	size_t kept_data = 0;
	size_t kept_indices = 0;
	world() {
		// Two versions of one scripted trigger, for `test`.
		parsers::error_handler err("scripted.txt");
		parsers::token_generator nation_version("main_parameter = nation war = yes }");
		parsers::make_stored_trigger("crown", nation_version, err, 1, ctx);
		parsers::token_generator province_version("main_parameter = province port = yes }");
		parsers::make_stored_trigger("crown", province_version, err, 1, ctx);
		kept_data = state->trigger_data.size();
		kept_indices = state->trigger_data_indices.size();
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static world w;
	if(size < 3)
		return 0;
	auto& s = *w.state;
	// The scripted triggers' conditions stay: the store keeps its first entries.
	s.trigger_data.resize(w.kept_data);
	s.trigger_data_indices.resize(w.kept_indices);
	s.value_modifiers.clear();
	s.value_modifier_segments.clear();
	using script_fuzz::slot_of_byte;
	std::string_view const text(reinterpret_cast<char const*>(data + 3), size - 3);
	parsers::error_handler err("fuzz.txt");
	parsers::token_generator gen(text);
	parsers::trigger_building_context t(w.ctx, slot_of_byte(data[0]), slot_of_byte(data[1]), slot_of_byte(data[2]));
	if(data[0] & 0x80) {
		(void)parsers::make_value_modifier(gen, err, t);
	} else {
		(void)parsers::make_trigger(gen, err, t);
		// Simplifying a simplified condition changes nothing.
		if(!t.compiled_trigger.empty()) {
			auto again = t.compiled_trigger;
			if(size_t(trigger::simplify_trigger(again.data())) != again.size() || again != t.compiled_trigger)
				std::abort();
		}
	}
	// Every stored key reads one whole node inside the store.
	auto const* const begin = s.trigger_data.data();
	auto const* const end = begin + s.trigger_data.size();
	for(size_t k = 1; k < s.trigger_data_indices.size(); ++k) {
		if(!walk(begin + s.trigger_data_indices[k], end))
			std::abort();
	}
	return 0;
}
