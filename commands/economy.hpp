// Commands that steer a nation's economy: national focuses, research, province buildings,
// factories, land and naval unit construction, the budget sliders, stockpile targets and rally
// points. Each payload is laid out byte for byte as it travels; validators are pure reads that the
// windows call to enable their buttons, executors change the state (the computer players call them
// directly), and the posts (`post::` and the name) build a record and queue it.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <cstddef>
#include <cstdint>

namespace command {

// ---- Payloads

struct national_focus_data {
	dcon::state_instance_id target_state;
	dcon::national_focus_id focus; // 0 clears
	uint8_t padding = 0;
};
static_assert(sizeof(national_focus_data) == 4);

struct start_research_data {
	dcon::technology_id technology;
};
static_assert(sizeof(start_research_data) == 2);

struct province_building_data {
	dcon::province_id location;
	uint8_t building_type = 0; // 0 railroad, 1 fort, 2 naval base, 3 to 7 the others
	uint8_t padding = 0;
};
static_assert(sizeof(province_building_data) == 4);

struct factory_building_data {
	dcon::state_instance_id location;
	dcon::factory_type_id type;
	uint8_t is_upgrade = 0;
	uint8_t padding = 0;
};
static_assert(sizeof(factory_building_data) == 6);

struct naval_unit_construction_data {
	dcon::province_id location;
	dcon::unit_type_id type;
	uint8_t padding = 0;
	dcon::province_id template_province{}; // 0: none
};
static_assert(sizeof(naval_unit_construction_data) == 6);

struct cancel_naval_unit_data {
	dcon::province_id location;
	dcon::unit_type_id type;
	uint8_t padding[3] = {};
};
static_assert(sizeof(cancel_naval_unit_data) == 6);

struct factory_settings_data {
	dcon::province_id location;
	dcon::factory_type_id type;
	uint8_t priority = 0; // 0..3
	uint8_t subsidized = 0;
};
static_assert(sizeof(factory_settings_data) == 6);

// delete_factory: a factory by its province and type.
struct factory_in_province_data {
	dcon::province_id location;
	dcon::factory_type_id type;
	uint8_t padding[2] = {};
};
static_assert(sizeof(factory_in_province_data) == 6);

// cancel_factory_building_construction: a construction by its state and factory type.
struct factory_in_state_data {
	dcon::state_instance_id location;
	dcon::factory_type_id type;
	uint8_t padding[2] = {};
};
static_assert(sizeof(factory_in_state_data) == 6);

// One signed byte per slider; budget_unchanged leaves that slider as it is.
inline constexpr int8_t budget_unchanged = -127;
struct budget_settings_data {
	int8_t education_spending = budget_unchanged;
	int8_t military_spending = budget_unchanged;
	int8_t administrative_spending = budget_unchanged;
	int8_t social_spending = budget_unchanged;
	int8_t land_spending = budget_unchanged;
	int8_t naval_spending = budget_unchanged;
	int8_t construction_spending = budget_unchanged;
	int8_t poor_tax = budget_unchanged;
	int8_t middle_tax = budget_unchanged;
	int8_t rich_tax = budget_unchanged;
	int8_t tariffs = budget_unchanged;
	int8_t domestic_investment_spending = budget_unchanged;
	int8_t overseas_spending = budget_unchanged;
};
static_assert(sizeof(budget_settings_data) == 13);

struct land_unit_construction_data {
	dcon::province_id location;
	dcon::culture_id pop_culture;
	dcon::unit_type_id type;
	uint8_t padding = 0;
	dcon::province_id template_province{}; // 0: none
};
static_assert(sizeof(land_unit_construction_data) == 8);

// The culture takes the two bytes that older records leave zero: 0 cancels by type alone.
struct cancel_land_unit_data {
	dcon::province_id location;
	dcon::culture_id pop_culture;
	dcon::unit_type_id type;
	uint8_t padding2[3] = {};
};
static_assert(sizeof(cancel_land_unit_data) == 8);
static_assert(offsetof(cancel_land_unit_data, pop_culture) == offsetof(land_unit_construction_data, pop_culture));
static_assert(offsetof(cancel_land_unit_data, type) == 4);

struct stockpile_settings_data {
	float amount = 0.0f;
	dcon::commodity_id c;
	uint8_t draw_on_stockpiles = 0;
	uint8_t padding[2] = {};
};
static_assert(sizeof(stockpile_settings_data) == 8);

struct rally_point_data {
	dcon::province_id location;
	uint8_t naval = 0; // 1 naval, 0 land
	uint8_t enable = 0;
};
static_assert(sizeof(rally_point_data) == 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<national_focus_data>{
	COMMAND_FIELD(national_focus_data, target_state),
	COMMAND_FIELD(national_focus_data, focus, zero_allowed)
};
template<> inline constexpr field_list fields_of<start_research_data>{ COMMAND_FIELD(start_research_data, technology) };
template<> inline constexpr field_list fields_of<province_building_data>{
	COMMAND_FIELD(province_building_data, location),
	COMMAND_SMALL_FIELD(province_building_data, building_type, 7)
};
template<> inline constexpr field_list fields_of<factory_building_data>{
	COMMAND_FIELD(factory_building_data, location),
	COMMAND_FIELD(factory_building_data, type)
};
template<> inline constexpr field_list fields_of<naval_unit_construction_data>{
	COMMAND_FIELD(naval_unit_construction_data, location),
	COMMAND_FIELD(naval_unit_construction_data, type),
	COMMAND_FIELD(naval_unit_construction_data, template_province, zero_allowed)
};
template<> inline constexpr field_list fields_of<cancel_naval_unit_data>{
	COMMAND_FIELD(cancel_naval_unit_data, location),
	COMMAND_FIELD(cancel_naval_unit_data, type)
};
template<> inline constexpr field_list fields_of<factory_settings_data>{
	COMMAND_FIELD(factory_settings_data, location),
	COMMAND_FIELD(factory_settings_data, type),
	COMMAND_SMALL_FIELD(factory_settings_data, priority, 3)
};
template<> inline constexpr field_list fields_of<factory_in_province_data>{
	COMMAND_FIELD(factory_in_province_data, location),
	COMMAND_FIELD(factory_in_province_data, type)
};
template<> inline constexpr field_list fields_of<factory_in_state_data>{
	COMMAND_FIELD(factory_in_state_data, location),
	COMMAND_FIELD(factory_in_state_data, type)
};
template<> inline constexpr field_list fields_of<land_unit_construction_data>{
	COMMAND_FIELD(land_unit_construction_data, location),
	COMMAND_FIELD(land_unit_construction_data, pop_culture),
	COMMAND_FIELD(land_unit_construction_data, type),
	COMMAND_FIELD(land_unit_construction_data, template_province, zero_allowed)
};
template<> inline constexpr field_list fields_of<cancel_land_unit_data>{
	COMMAND_FIELD(cancel_land_unit_data, location),
	COMMAND_FIELD(cancel_land_unit_data, pop_culture, zero_allowed),
	COMMAND_FIELD(cancel_land_unit_data, type)
};
template<> inline constexpr field_list fields_of<stockpile_settings_data>{
	COMMAND_FIELD(stockpile_settings_data, amount),
	COMMAND_FIELD(stockpile_settings_data, c)
};
template<> inline constexpr field_list fields_of<rally_point_data>{ COMMAND_FIELD(rally_point_data, location) };

// ---- National focus (1)

[[nodiscard]] bool can_set_national_focus(sys::state const& s, dcon::nation_id source, national_focus_data const& d);
void execute_set_national_focus(sys::state& s, dcon::nation_id source, national_focus_data const& d);
namespace post {
void set_national_focus(sys::state& s, dcon::nation_id source, dcon::state_instance_id target_state,
	dcon::national_focus_id focus);
} // namespace post

// ---- Research (2)

[[nodiscard]] bool can_start_research(sys::state const& s, dcon::nation_id source, start_research_data const& d);
void execute_start_research(sys::state& s, dcon::nation_id source, start_research_data const& d);
namespace post {
void start_research(sys::state& s, dcon::nation_id source, dcon::technology_id tech);
} // namespace post

// ---- Province buildings (4)

[[nodiscard]] bool can_begin_province_building_construction(sys::state const& s, dcon::nation_id source,
	province_building_data const& d);
// The new construction, or 0 when the construction table is full (then nothing changes).
dcon::province_building_construction_id execute_begin_province_building_construction(sys::state& s,
	dcon::nation_id source, province_building_data const& d);
namespace post {
void begin_province_building_construction(sys::state& s, dcon::nation_id source, dcon::province_id p, uint8_t building_type);
} // namespace post

// ---- Factories (7, 10, 11, 84)

[[nodiscard]] bool can_begin_factory_building_construction(sys::state const& s, dcon::nation_id source,
	factory_building_data const& d);
void execute_begin_factory_building_construction(sys::state& s, dcon::nation_id source, factory_building_data const& d);
namespace post {
void begin_factory_building_construction(sys::state& s, dcon::nation_id source, dcon::state_instance_id location,
	dcon::factory_type_id type, bool is_upgrade);
} // namespace post

[[nodiscard]] bool can_cancel_factory_building_construction(sys::state const& s, dcon::nation_id source,
	factory_in_state_data const& d);
void execute_cancel_factory_building_construction(sys::state& s, dcon::nation_id source,
	factory_in_state_data const& d);
namespace post {
void cancel_factory_building_construction(sys::state& s, dcon::nation_id source, dcon::state_instance_id location,
	dcon::factory_type_id type);
} // namespace post

void execute_change_factory_settings(sys::state& s, dcon::nation_id source, factory_settings_data const& d);
// Fills the factory's province and type from the factory.
namespace post {
void change_factory_settings(sys::state& s, dcon::nation_id source, dcon::factory_id f, uint8_t priority, bool subsidized);
} // namespace post

// A land province in a state: a sea province or one outside every state is refused.
[[nodiscard]] bool can_delete_factory(sys::state const& s, dcon::nation_id source, factory_in_province_data const& d);
void execute_delete_factory(sys::state& s, dcon::nation_id source, factory_in_province_data const& d);
namespace post {
void delete_factory(sys::state& s, dcon::nation_id source, dcon::province_id location, dcon::factory_type_id type);
} // namespace post

// ---- Units (8, 9, 38, 39)

[[nodiscard]] bool can_start_naval_unit_construction(sys::state const& s, dcon::nation_id source,
	naval_unit_construction_data const& d);
void execute_start_naval_unit_construction(sys::state& s, dcon::nation_id source,
	naval_unit_construction_data const& d);
namespace post {
void start_naval_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location, dcon::unit_type_id type,
	dcon::province_id template_province = dcon::province_id{});
} // namespace post

[[nodiscard]] bool can_cancel_naval_unit_construction(sys::state const& s, dcon::nation_id source,
	cancel_naval_unit_data const& d);
void execute_cancel_naval_unit_construction(sys::state& s, dcon::nation_id source, cancel_naval_unit_data const& d);
namespace post {
void cancel_naval_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location, dcon::unit_type_id type);
} // namespace post

[[nodiscard]] bool can_start_land_unit_construction(sys::state const& s, dcon::nation_id source,
	land_unit_construction_data const& d);
void execute_start_land_unit_construction(sys::state& s, dcon::nation_id source, land_unit_construction_data const& d);
namespace post {
void start_land_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location,
	dcon::culture_id pop_culture, dcon::unit_type_id type, dcon::province_id template_province = dcon::province_id{});
} // namespace post

[[nodiscard]] bool can_cancel_land_unit_construction(sys::state const& s, dcon::nation_id source,
	cancel_land_unit_data const& d);
void execute_cancel_land_unit_construction(sys::state& s, dcon::nation_id source, cancel_land_unit_data const& d);
namespace post {
// Cancels the last construction of the type by a pop of the culture in the province (culture 0: of any pop).
void cancel_land_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location,
	dcon::culture_id pop_culture, dcon::unit_type_id type);
} // namespace post

// ---- Budget, stockpiles, rally points (16, 40, 82)

void execute_change_budget_settings(sys::state& s, dcon::nation_id source, budget_settings_data const& values);
namespace post {
void change_budget_settings(sys::state& s, dcon::nation_id source, budget_settings_data const& values);
} // namespace post

void execute_change_stockpile_settings(sys::state& s, dcon::nation_id source, stockpile_settings_data const& d);
namespace post {
void change_stockpile_settings(sys::state& s, dcon::nation_id source, dcon::commodity_id c, float amount, bool draw_on_stockpiles);
} // namespace post

void execute_set_rally_point(sys::state& s, dcon::nation_id source, rally_point_data const& d);
namespace post {
void set_rally_point(sys::state& s, dcon::nation_id source, dcon::province_id location, bool naval, bool enable);
} // namespace post

} // namespace command
