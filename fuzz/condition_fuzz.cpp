// Condition blocks: compiled in the slot kinds chosen by the first three bytes, simplified and
// stored; every stored node must lie inside its condition and its members must tile their scope
// exactly. Seeds in fuzz/condition_seeds (three slot bytes, then the block's text), words in
// fuzz/condition.dict: condition_fuzz corpus/ fuzz/condition_seeds -dict=fuzz/condition.dict
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger_codes.hpp"
#include "script/trigger_compiler.hpp"
#include "script/trigger_simplify.hpp"

namespace {

// The end of the node at `p`, or null when it runs past `end` or its members do not tile it.
uint16_t const* walk(uint16_t const* p, uint16_t const* end) {
	if(p >= end)
		return nullptr;
	auto const code = p[0] & trigger::code_mask;
	if(code < trigger::first_scope_code)
		return end - p >= 1 + trigger::data_sizes[code] ? p + 1 + trigger::data_sizes[code] : nullptr;
	if(code > trigger::last_scope_code || end - p < 2)
		return nullptr;
	auto const* const node_end = p + 1 + p[1];
	if(node_end > end)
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

struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	size_t kept_data = 0;
	size_t kept_indices = 0;
	world() {
		ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('E', 'N', 'G'), dcon::national_identity_id(1));
		ctx.map_of_culture_names.try_emplace("british", dcon::culture_id(1));
		ctx.map_of_state_names.try_emplace("NORTH", dcon::state_definition_id(1));
		ctx.map_of_region_names.try_emplace("north_sea", dcon::region_id(1));
		ctx.map_of_culture_group_names.try_emplace("anglo", dcon::culture_group_id(1));
		ctx.map_of_religion_names.try_emplace("protestant", dcon::religion_id(1));
		ctx.map_of_commodity_names.try_emplace("grain", dcon::commodity_id(1));
		ctx.map_of_modifiers.try_emplace("harbour", dcon::modifier_id(1));
		ctx.map_of_factory_names.try_emplace("mill", dcon::factory_type_id(1));
		ctx.map_of_governments.try_emplace("monarchy", dcon::government_type_id(1));
		ctx.map_of_terrain_types.try_emplace("hills", parsers::terrain_entry{dcon::modifier_id(1), 0});
		ctx.map_of_poptypes.try_emplace("clerk", dcon::pop_type_id(1));
		ctx.map_of_issue_names.try_emplace("trade_policy", dcon::issue_id(1));
		ctx.map_of_reform_names.try_emplace("slavery", dcon::reform_id(1));
		ctx.map_of_ideologies.try_emplace("liberal", parsers::pending_content<dcon::ideology_id>{{}, dcon::ideology_id(1)});
		ctx.map_of_ioptions.try_emplace("free_trade", parsers::pending_content<dcon::issue_option_id>{{}, dcon::issue_option_id(1)});
		ctx.map_of_roptions.try_emplace("yes_slavery", parsers::pending_content<dcon::reform_option_id>{{}, dcon::reform_option_id(1)});
		ctx.map_of_technologies.try_emplace("steam", parsers::pending_content<dcon::technology_id>{{}, dcon::technology_id(1)});
		ctx.map_of_inventions.try_emplace("telegraph", parsers::pending_content<dcon::invention_id>{{}, dcon::invention_id(1)});
		ctx.map_of_crimes.try_emplace("smuggling", parsers::pending_content<dcon::crime_id>{{}, dcon::crime_id(1)});
		ctx.map_of_rebeltypes.try_emplace("jacobin", parsers::pending_content<dcon::rebel_type_id>{{}, dcon::rebel_type_id(1)});
		// Two versions of one scripted trigger, for `test`.
		parsers::error_handler err("scripted.txt");
		parsers::token_generator nation_version("main_parameter = nation war = yes }");
		parsers::make_stored_trigger("crown", nation_version, err, ctx);
		parsers::token_generator province_version("main_parameter = province port = yes }");
		parsers::make_stored_trigger("crown", province_version, err, ctx);
		kept_data = state->trigger_data.size();
		kept_indices = state->trigger_data_indices.size();
		for(uint16_t i = 0; i < 8; ++i)
			ctx.original_id_to_prov_id_map.push_back(dcon::province_id(i));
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
	auto const slot = [](uint8_t b) { return trigger::slot_contents(b % 6); };
	std::string_view const text(reinterpret_cast<char const*>(data + 3), size - 3);
	parsers::error_handler err("fuzz.txt");
	parsers::token_generator gen(text);
	parsers::trigger_building_context t(w.ctx, slot(data[0]), slot(data[1]), slot(data[2]));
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
