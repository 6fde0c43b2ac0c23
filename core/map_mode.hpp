// The map modes by number, light enough for the view record and the state to hold one.
#pragma once
#include <cstdint>

namespace map {

// The modes by number, 1 to 45.
enum class mode : uint8_t {
	terrain = 1,
	political,
	rebels,
	diplomatic,
	region,
	infrastructure,
	colonial,
	administration,
	recruitment,
	national_focus,
	rgo_output,
	population_density,
	culture,
	sphere,
	supply,
	party_loyalty,
	rank,
	migration,
	civilization_level,
	relations,
	crisis,
	naval,
	religion,
	fort,
	ideology,
	income,
	consciousness,
	militancy,
	literacy,
	employment,
	factories,
	issues,
	population_change,
	players,
	life_needs,
	everyday_needs,
	luxury_needs,
	officers,
	factory_workers,
	life_rating,
	crime,
	rally_points,
	pop_types,
	mobilization,
	state_select,
};
inline constexpr uint8_t last_mode = 45;

} // namespace map
