// Effect blocks: compiled in a slot kind chosen by the first bytes (as a plain effect or as an
// event option), simplified and stored; every stored node must lie inside its effect, its members
// must tile their scope exactly, and every limit word must name a stored condition. What the
// compiler stores must also pass the load-time validator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script_fuzz_world.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/parser.hpp"
#include "script/effect/simplify.hpp"
#include "serialization/bytecode_validation.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/record_stream.hpp"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static world w;
	if(size < 3)
		return 0;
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
	return 0;
}
