// Effect blocks: compiled in a slot kind chosen by the first bytes (as a plain effect or as an
// event option), simplified and stored; every stored node must lie inside its effect, its members
// must tile their scope exactly, and every limit word must name a stored condition. What the
// compiler stores must also pass the load-time validator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "script/effect_codes.hpp"
#include "script/effect_compiler.hpp"
#include "script/effect_parser.hpp"
#include "script/effect_simplify.hpp"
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
			return end - p >= 1 + effect::data_sizes[code] ? p + 1 + effect::data_sizes[code] : nullptr;
		if(code > effect::last_scope_code || end - p < 2)
			return nullptr;
		auto const* const node_end = p + 1 + p[1];
		if(node_end > end)
			return nullptr;
		if(code == effect::scope_code::random_list_scope) {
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

template<typename id>
parsers::pending_content<id> row_of(uint16_t v) {
	return parsers::pending_content<id>{{}, id(typename id::value_base_t(v))};
}

struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	world() {
		ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('E', 'N', 'G'), dcon::national_identity_id(1));
		ctx.map_of_culture_names.try_emplace("british", dcon::culture_id(1));
		ctx.map_of_religion_names.try_emplace("protestant", dcon::religion_id(1));
		ctx.map_of_ideologies.try_emplace("liberal", row_of<dcon::ideology_id>(1));
		ctx.map_of_modifiers.try_emplace("harbour", dcon::modifier_id(1));
		ctx.map_of_commodity_names.try_emplace("grain", dcon::commodity_id(1));
		ctx.map_of_factory_names.try_emplace("mill", dcon::factory_type_id(1));
		ctx.map_of_cb_types.try_emplace("conquest", row_of<dcon::cb_type_id>(1));
		ctx.map_of_ioptions.try_emplace("free_trade", row_of<dcon::issue_option_id>(1));
		ctx.map_of_roptions.try_emplace("no_army", row_of<dcon::reform_option_id>(1));
		ctx.map_of_technologies.try_emplace("steam", row_of<dcon::technology_id>(1));
		ctx.map_of_inventions.try_emplace("telegraph", row_of<dcon::invention_id>(1));
		ctx.map_of_governments.try_emplace("monarchy", dcon::government_type_id(1));
		ctx.map_of_crimes.try_emplace("piracy", row_of<dcon::crime_id>(1));
		ctx.map_of_poptypes.try_emplace("farmers", dcon::pop_type_id(1));
		ctx.map_of_terrain_types.try_emplace("hills", parsers::terrain_entry{dcon::modifier_id(1), 0});
		ctx.map_of_unit_types.try_emplace("infantry", dcon::unit_type_id(1));
		ctx.map_of_rebeltypes.try_emplace("jacobin", row_of<dcon::rebel_type_id>(1));
		ctx.map_of_leader_traits.try_emplace("bold", dcon::leader_trait_id(1));
		ctx.map_of_state_names.try_emplace("NORTH", dcon::state_definition_id(1));
		ctx.map_of_region_names.try_emplace("north_sea", dcon::region_id(1));
		for(uint16_t i = 0; i < 8; ++i)
			ctx.original_id_to_prov_id_map.push_back(dcon::province_id(i));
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
	auto const slot = [](uint8_t b) { return trigger::slot_contents(b % 6); };
	std::string_view const text(reinterpret_cast<char const*>(data + 3), size - 3);
	parsers::error_handler err("fuzz.txt");
	parsers::token_generator gen(text);
	parsers::effect_building_context e(w.ctx, slot(data[0]), slot(data[1]), slot(data[2]));
	e.in_event = (data[1] & 0x80) != 0;
	if(data[0] & 0x80) {
		// An option: the builder's header first, the option's keys on top.
		e.compiled_effect = {effect::scope_code::generic_scope | effect::scope_has_limit, 0, 0};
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
