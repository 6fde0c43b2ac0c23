// Definitions that scenario building fills outside the container: buildings, cultures, military, nations, provinces.
#pragma once

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"

#include <array>
#include <cstdint>
#include <map>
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

// A crime of crime.txt; its id is its position in the crime list plus one.
struct crime_info {
	dcon::text_key name;
	dcon::modifier_id modifier;
	dcon::trigger_key trigger;
	bool available_by_default = false;
	uint8_t padding[3] = {}; // stored raw with the scenario: spelled out so it is always zero
};
static_assert(sizeof(crime_info) == 12);

// Technology categories of the technology file's folders; inventions outside the category files get none_of_them.
enum class tech_category : uint8_t {
	army, navy, commerce, culture, industry, military_theory, population, diplomacy, flavor, none_of_them
};

// A technology folder: its name and category. Its index in tech_folders is the folder index.
struct folder_info {
	dcon::text_key name;
	tech_category category = tech_category::army;
	uint8_t padding[3] = {}; // stored raw with the scenario: spelled out so it is always zero
};
static_assert(sizeof(folder_info) == 8);

struct culture_definitions {
	std::vector<dcon::issue_id> party_issues;
	std::vector<dcon::issue_id> political_issues;
	std::vector<dcon::issue_id> social_issues;
	std::vector<dcon::reform_id> military_issues;
	std::vector<dcon::reform_id> economic_issues;
	std::vector<folder_info> tech_folders;
	std::vector<crime_info> crimes;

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
	dcon::pop_type_id farmers;
	dcon::pop_type_id laborers;
	dcon::issue_option_id jingoism;
	dcon::ideology_id conservative; // the ideology that can reduce militancy
	// The pop movement chances of common/pop_types.txt.
	dcon::value_modifier_key promotion_chance;
	dcon::value_modifier_key demotion_chance;
	dcon::value_modifier_key migration_chance;
	dcon::value_modifier_key colonialmigration_chance;
	dcon::value_modifier_key emigration_chance;
	dcon::value_modifier_key assimilation_chance;
	dcon::value_modifier_key conversion_chance;
	int32_t officer_leadership_points = 0;
	float bureaucrat_tax_efficiency = 0.0f;
	// The paid RGO worker types in id order: rebuilt from the pop types after every load, never stored.
	std::vector<dcon::pop_type_id> rgo_workers;
};

} // namespace culture

namespace military {

enum class unit_type : uint8_t { support, big_ship, cavalry, transport, light_ship, special, infantry };

// One unit type of the units files: base stats first (land word or naval word per field), then the rest.
struct unit_definition : sys::unit_variable_stats {
	economy::commodity_set build_cost;
	economy::commodity_set supply_cost;
	float maneuver = 0.0f;
	int32_t colonial_points = 0;
	int32_t min_port_level = 0;
	int32_t supply_consumption_score = 0;
	int32_t icon = 0;
	int32_t naval_icon = 0;
	dcon::text_key name;
	dcon::text_key sprite;
	bool is_land = true;
	bool capital = false;
	bool can_build_overseas = true;
	bool primary_culture = false;
	bool active = true;
	military::unit_type type = military::unit_type::infantry;
	uint8_t padding[2] = {}; // stored raw with the scenario: spelled out so it is always zero
};
static_assert(sizeof(unit_definition) == 160);

// The raw part of the military definitions, stored as one block.
struct military_definitions_fixed {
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
	dcon::leader_trait_id first_background_trait; // traits from this id on are backgrounds, those before personalities
	dcon::pop_type_id recruitable_pop_type;
	uint8_t tail_padding = 0;
};
static_assert(sizeof(military_definitions_fixed) == 24);

struct military_definitions : military_definitions_fixed {
	std::vector<unit_definition> unit_definitions; // unit type id - 1
	dcon::cb_type_id standard_civil_war;
	dcon::cb_type_id standard_great_war;
	// Switches that effects set and clear during play; saved with the game.
	uint8_t great_wars_enabled = 0;
	uint8_t world_wars_enabled = 0;
};

} // namespace military

namespace sys {

// A modifier that applies to every nation for which its condition holds.
struct triggered_modifier {
	dcon::modifier_id modifier;
	dcon::trigger_key trigger;
};
static_assert(sizeof(triggered_modifier) == 4);

// Entries of the on-action lists: an event that a happening may fire, weighted by chance, when its
// condition (0: always) holds.
struct fixed_event {
	uint16_t chance = 0;
	dcon::national_event_id id;
	dcon::trigger_key condition;
	uint16_t padding = 0; // stored raw with the scenario: spelled out so it is always zero
};
static_assert(sizeof(fixed_event) == 8);

struct fixed_province_event {
	uint16_t chance = 0;
	dcon::provincial_event_id id;
	dcon::trigger_key condition;
	uint16_t padding = 0;
};
static_assert(sizeof(fixed_province_event) == 8);

struct fixed_election_event {
	uint16_t chance = 0;
	dcon::national_event_id id;
	dcon::trigger_key condition;
	dcon::issue_id issue_group;
	uint8_t padding = 0;
};
static_assert(sizeof(fixed_election_event) == 8);

} // namespace sys

namespace nations {

struct national_definitions {
	std::vector<dcon::text_key> flag_variable_names; // national flags, by id - 1
	std::vector<dcon::text_key> variable_names;      // national variables, by id - 1
	std::vector<dcon::text_key> global_flag_variable_names; // global flags, by id - 1
	std::vector<sys::triggered_modifier> triggered_modifiers; // one per block of triggered_modifiers.txt, in file order
	std::vector<bool> global_flag_variables; // by global flag id - 1
	dcon::national_focus_id flashpoint_focus;
	// The focus that promotes each computer-player role's pop type, in ai::focus_role order (none
	// where the game has no such focus): derived by ai::identify_focuses after every build or load,
	// never saved.
	std::array<dcon::national_focus_id, 6> promotion_focuses = {};
	float flashpoint_amount = 0.15f; // added each day to a state under a flashpoint focus
	dcon::national_identity_id rebel_id; // the identity of the tag "reb", if any

	// The on-action lists, one per happening of on_actions.txt, in the file's key order.
	std::vector<sys::fixed_event> on_yearly_pulse;
	std::vector<sys::fixed_event> on_quarterly_pulse;
	std::vector<sys::fixed_province_event> on_battle_won;
	std::vector<sys::fixed_province_event> on_battle_lost;
	std::vector<sys::fixed_event> on_surrender;
	std::vector<sys::fixed_event> on_new_great_nation;
	std::vector<sys::fixed_event> on_lost_great_nation;
	std::vector<sys::fixed_election_event> on_election_tick;
	std::vector<sys::fixed_event> on_colony_to_state;
	std::vector<sys::fixed_event> on_state_conquest;
	std::vector<sys::fixed_event> on_colony_to_state_free_slaves;
	std::vector<sys::fixed_event> on_debtor_default;
	std::vector<sys::fixed_event> on_debtor_default_small;
	std::vector<sys::fixed_event> on_debtor_default_second;
	std::vector<sys::fixed_event> on_civilize;
	std::vector<sys::fixed_event> on_my_factories_nationalized;
	std::vector<sys::fixed_event> on_crisis_declare_interest;
	std::vector<sys::fixed_event> on_election_started;
	std::vector<sys::fixed_event> on_election_finished;

	// The modifiers of static_modifiers.txt, found by meaning; 0 where the file does not define one.
	// Forty consecutive ids as the scenario file stores them: thirty-nine names and a reserved zero.
	dcon::modifier_id very_easy_player;
	dcon::modifier_id easy_player;
	dcon::modifier_id hard_player;
	dcon::modifier_id very_hard_player;
	dcon::modifier_id very_easy_ai;
	dcon::modifier_id easy_ai;
	dcon::modifier_id hard_ai;
	dcon::modifier_id very_hard_ai;
	dcon::modifier_id overseas;
	dcon::modifier_id coastal;
	dcon::modifier_id non_coastal;
	dcon::modifier_id coastal_sea;
	dcon::modifier_id sea_zone;
	dcon::modifier_id land_province;
	dcon::modifier_id blockaded;
	dcon::modifier_id no_adjacent_controlled;
	dcon::modifier_id core;
	dcon::modifier_id has_siege;
	dcon::modifier_id occupied;
	dcon::modifier_id nationalism;
	dcon::modifier_id infrastructure;
	dcon::modifier_id base_values;
	dcon::modifier_id war;
	dcon::modifier_id peace;
	dcon::modifier_id disarming;
	dcon::modifier_id war_exhaustion;
	dcon::modifier_id badboy;
	dcon::modifier_id debt_default_to;
	dcon::modifier_id bad_debter;
	dcon::modifier_id great_power;
	dcon::modifier_id second_power;
	dcon::modifier_id civ_nation;
	dcon::modifier_id unciv_nation;
	dcon::modifier_id average_literacy;
	dcon::modifier_id plurality;
	dcon::modifier_id generalised_debt_default;
	dcon::modifier_id total_occupation;
	dcon::modifier_id total_blockaded;
	dcon::modifier_id in_bankrupcy;
	dcon::modifier_id reserved_static_modifier; // always 0
};

} // namespace nations

namespace province {

struct province_definitions {
	std::vector<dcon::province_adjacency_id> canals;   // by canal number - 1; 0 where no row names the number
	std::vector<dcon::province_id> canal_provinces;    // parallel to canals: the province each canal passes through
	std::vector<dcon::text_key> graphical_culture_names;
	std::vector<dcon::text_key> flag_variable_names; // province flags, by id - 1
	std::unordered_map<std::string, uint8_t> graphical_culture_by_name;
	std::map<dcon::modifier_id, dcon::gfx_object_id> terrain_gfx; // the image of each terrain type that has one
	// Derived by the connected-region update, never saved: whether region n + 1 holds a coastal province.
	std::vector<bool> connected_region_is_coastal;
	dcon::province_id first_sea_province;
	dcon::modifier_id europe;
	dcon::modifier_id asia;
	dcon::modifier_id africa;
	dcon::modifier_id north_america;
	dcon::modifier_id south_america;
	dcon::modifier_id oceania;

	province_definitions() {
		graphical_culture_by_name.max_load_factor(0.8f);
	}
};

} // namespace province
