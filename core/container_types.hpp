// Plain records and key ids stored in the data container's columns and pooled lists.
#pragma once

#include "core/container/ids.hpp"
#include "core/container/key_ids.hpp"
#include "core/dates.hpp"
#include "core/interface/gfx_ids.hpp"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The language handle of the text shaper, kept as an opaque pointer (same declaration as its header).
typedef const struct hb_language_impl_t* hb_language_t;

namespace economy {

// Up to 8 (or 6) goods amounts, filled from the front; empty slots hold 0.
struct commodity_set {
	static constexpr uint32_t set_size = 8;
	float commodity_amounts[set_size] = {};
	uint8_t commodity_type[set_size] = {}; // raw commodity id values
};
static_assert(sizeof(commodity_set) == 40);

struct small_commodity_set {
	static constexpr uint32_t set_size = 6;
	float commodity_amounts[set_size] = {};
	uint8_t commodity_type[set_size] = {};
	uint8_t padding[2] = {};
};
static_assert(sizeof(small_commodity_set) == 32);

} // namespace economy

namespace culture {
inline constexpr uint32_t max_issue_options = 11;
} // namespace culture

namespace sys {

inline constexpr uint32_t max_factory_bonuses = 8;
inline constexpr uint32_t max_event_options = 18;
inline constexpr uint32_t modifier_definition_size = 22;

// Up to 22 (value, slot) entries; the first slot number 0 ends the list.
struct provincial_modifier_definition {
	float values[modifier_definition_size] = {};
	uint8_t offsets[modifier_definition_size] = {};
	uint16_t padding = 0;
};
struct national_modifier_definition {
	float values[modifier_definition_size] = {};
	uint8_t offsets[modifier_definition_size] = {};
	uint16_t padding = 0;
};
static_assert(sizeof(provincial_modifier_definition) == 112 && sizeof(national_modifier_definition) == 112);

struct event_option {
	dcon::text_key name;
	dcon::value_modifier_key ai_chance;
	dcon::effect_key effect;
};
static_assert(sizeof(event_option) == 8);

struct unit_variable_stats {
	int32_t build_time = 0;
	int32_t default_organisation = 0;
	float maximum_speed = 0.0f;
	float defence_or_hull = 0.0f;
	float attack_or_gun_power = 0.0f;
	float supply_consumption = 0.0f;
	float support = 0.0f;
	float siege_or_torpedo_attack = 0.0f;
	float reconnaissance_or_fire_range = 0.0f;
	float discipline_or_evasion = 0.0f;
};
static_assert(sizeof(unit_variable_stats) == 40);

// A timed modifier: expiration (null date = permanent), then the modifier's raw id value.
struct dated_modifier {
	date expiration;
	uint16_t mod_id = 0;
	uint16_t padding = 0;
};
static_assert(sizeof(dated_modifier) == 8);

struct commodity_modifier {
	float amount = 0.0f;
	uint8_t type = 0; // raw commodity id value
	uint8_t padding[3] = {};
};
static_assert(sizeof(commodity_modifier) == 8);

struct rebel_org_modifier {
	float amount = 0.0f;
	uint16_t type = 0; // raw rebel type id value; 0 = every rebel type
	uint16_t padding = 0;
};
static_assert(sizeof(rebel_org_modifier) == 8);

struct unit_modifier : unit_variable_stats {
	dcon::unit_type_id type;
	uint8_t padding[3] = {};
};
static_assert(sizeof(unit_modifier) == 44);

} // namespace sys

namespace military {

// Pooled list items whose fields belong to the military rules; the container stores them whole.
struct ship_in_battle {
	uint16_t ship = 0;
	uint16_t target_slot = 0;
	uint16_t flags = 0;
};
static_assert(sizeof(ship_in_battle) == 6);

struct reserve_regiment {
	uint16_t regiment = 0;
	uint16_t flags = 0;
};
static_assert(sizeof(reserve_regiment) == 4);

struct mobilization_order {
	sys::date when;
	uint16_t where = 0;
	uint16_t padding = 0;
};
static_assert(sizeof(mobilization_order) == 8);

struct available_cb {
	sys::date expiration;
	uint16_t target = 0;
	uint16_t cb_type = 0;
};
static_assert(sizeof(available_cb) == 8);

} // namespace military
