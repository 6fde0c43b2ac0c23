// Definitions that scenario building fills outside the container: buildings, cultures, military, nations, provinces.
#pragma once

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace economy {

// Province building kinds, in the order of their definitions.
enum class province_building_type : uint8_t {
	railroad, fort, naval_base, bank, university, mine, farmland, urban_center
};
inline constexpr size_t max_building_types = 8;

struct building_information {
	economy::commodity_set cost;
	std::array<int32_t, 8> colonial_points = {30, 50, 70, 90, 110, 130, 150, 170};
	int32_t colonial_range = 50;
	int32_t max_level = 6;
	int32_t time = 1080; // days
	float infrastructure = 0.16f;
	dcon::text_key name;
	dcon::modifier_id province_modifier;
	uint8_t defined = 0; // set when the game data defines the kind (a byte: files carry it raw)
	uint8_t padding = 0;  // stored raw with the scenario: spelled out so it is always zero
};
static_assert(sizeof(building_information) == 96);

struct economy_definitions {
	std::array<building_information, max_building_types> building_definitions;
	float craftsmen_fraction = 0.8f;
	dcon::modifier_id selector_modifier;
	dcon::modifier_id immigrator_modifier;
};

} // namespace economy

namespace culture {

struct culture_definitions {
	std::vector<dcon::issue_id> party_issues;
	std::vector<dcon::issue_id> political_issues;
	std::vector<dcon::issue_id> social_issues;
	std::vector<dcon::reform_id> military_issues;
	std::vector<dcon::reform_id> economic_issues;
	std::vector<dcon::text_key> tech_folders;
	std::vector<dcon::modifier_id> crimes;

	dcon::pop_type_id artisans;
	dcon::pop_type_id bureaucrats;
	dcon::pop_type_id capitalists;
	dcon::pop_type_id clergy;
	dcon::pop_type_id officers;
	dcon::pop_type_id soldiers; // the pop type regiments are raised from
	dcon::pop_type_id primary_factory_worker;
	dcon::pop_type_id secondary_factory_worker;
	dcon::pop_type_id rgo_owner;
	dcon::pop_type_id slaves;
	dcon::issue_option_id jingoism;
};

} // namespace culture

namespace military {

struct military_definitions {
	dcon::unit_type_id army_base_type;
	dcon::unit_type_id navy_base_type;
	dcon::unit_type_id infantry;
	dcon::unit_type_id irregular;
	dcon::unit_type_id artillery;
	uint8_t padding = 0; // stored raw with the scenario: spelled out so it is always zero

	dcon::cb_type_id standard_status_quo;
	dcon::cb_type_id liberate;
	dcon::cb_type_id uninstall_communist_gov;
	dcon::cb_type_id crisis_colony;
	dcon::cb_type_id crisis_liberate;
	dcon::leader_trait_id no_background;
	dcon::leader_trait_id no_personality;
	dcon::pop_type_id recruitable_pop_type;
	uint8_t tail_padding = 0;
};
static_assert(sizeof(military_definitions) == 22);

} // namespace military

namespace nations {

struct national_definitions {
	std::vector<dcon::text_key> flag_variable_names;
	std::vector<dcon::text_key> variable_names;
	std::vector<bool> global_flag_variables; // by global flag id - 1
	dcon::national_focus_id flashpoint_focus;
	float flashpoint_amount = 0.0f;
	float flashpoint_tension = 0.15f; // added to a flashpoint state each day
};

} // namespace nations

namespace province {

struct province_definitions {
	std::vector<std::pair<dcon::province_id, dcon::province_id>> canals;
	std::vector<dcon::text_key> graphical_culture_names;
	std::unordered_map<std::string, uint8_t> graphical_culture_by_name;
	dcon::province_id first_sea_province;

	province_definitions() {
		graphical_culture_by_name.max_load_factor(0.8f);
	}
};

} // namespace province
