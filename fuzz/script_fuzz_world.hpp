// What the condition and effect fuzz targets share: a world with one name of each kind, the slot
// kind a byte picks, and the bounds checks of a stored node.
#pragma once
#include <cstddef>
#include "core/make_state.hpp"
#include <cstdint>
#include <memory>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/values.hpp"

namespace script_fuzz {

template<typename id>
parsers::pending_content<id> pending(uint16_t v) {
	return parsers::pending_content<id>{{}, id(typename id::value_base_t(v))};
}

// One name of each kind the effect and condition keywords look up, each naming the kind's first
// object (and the first eight provinces by number).
inline void add_names(parsers::scenario_building_context& ctx) {
	ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('E', 'N', 'G'), dcon::national_identity_id(1));
	ctx.map_of_culture_names.try_emplace("british", dcon::culture_id(1));
	ctx.map_of_culture_group_names.try_emplace("anglo", dcon::culture_group_id(1));
	ctx.map_of_religion_names.try_emplace("protestant", dcon::religion_id(1));
	ctx.map_of_commodity_names.try_emplace("grain", dcon::commodity_id(1));
	ctx.map_of_modifiers.try_emplace("harbour", dcon::modifier_id(1));
	ctx.map_of_factory_names.try_emplace("mill", dcon::factory_type_id(1));
	ctx.map_of_governments.try_emplace("monarchy", dcon::government_type_id(1));
	ctx.map_of_terrain_types.try_emplace("hills", parsers::terrain_entry{dcon::modifier_id(1), 0});
	ctx.map_of_poptypes.try_emplace("clerk", dcon::pop_type_id(1));
	ctx.map_of_poptypes.try_emplace("farmers", dcon::pop_type_id(1));
	ctx.map_of_state_names.try_emplace("NORTH", dcon::state_definition_id(1));
	ctx.map_of_region_names.try_emplace("north_sea", dcon::region_id(1));
	ctx.map_of_issue_names.try_emplace("trade_policy", dcon::issue_id(1));
	ctx.map_of_reform_names.try_emplace("slavery", dcon::reform_id(1));
	ctx.map_of_ideologies.try_emplace("liberal", pending<dcon::ideology_id>(1));
	ctx.map_of_cb_types.try_emplace("conquest", pending<dcon::cb_type_id>(1));
	ctx.map_of_ioptions.try_emplace("free_trade", pending<dcon::issue_option_id>(1));
	ctx.map_of_roptions.try_emplace("yes_slavery", pending<dcon::reform_option_id>(1));
	ctx.map_of_roptions.try_emplace("no_army", pending<dcon::reform_option_id>(1));
	ctx.map_of_technologies.try_emplace("steam", pending<dcon::technology_id>(1));
	ctx.map_of_inventions.try_emplace("telegraph", pending<dcon::invention_id>(1));
	ctx.map_of_crimes.try_emplace("smuggling", pending<dcon::crime_id>(1));
	ctx.map_of_crimes.try_emplace("piracy", pending<dcon::crime_id>(1));
	ctx.map_of_rebeltypes.try_emplace("jacobin", pending<dcon::rebel_type_id>(1));
	ctx.map_of_unit_types.try_emplace("infantry", dcon::unit_type_id(1));
	ctx.map_of_leader_traits.try_emplace("bold", dcon::leader_trait_id(1));
	for(uint16_t i = 0; i < 8; ++i)
		ctx.original_id_to_prov_id_map.push_back(dcon::province_id(i));
}

struct names_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};
	names_world() { add_names(ctx); }
};

inline trigger::slot_contents slot_of_byte(uint8_t b) {
	return trigger::slot_contents(b % 6);
}

// The end of a leaf of `payload` words at `p`; null when it runs past `end`.
inline uint16_t const* leaf_end(uint16_t const* p, uint16_t const* end, int payload) {
	return end - p >= 1 + payload ? p + 1 + payload : nullptr;
}
// The end of a scope at `p` by its size word; null when the header or the scope runs past `end`.
inline uint16_t const* scope_end(uint16_t const* p, uint16_t const* end) {
	if(end - p < 2)
		return nullptr;
	auto const* const node_end = p + 1 + p[1];
	return node_end > end ? nullptr : node_end;
}

} // namespace script_fuzz
