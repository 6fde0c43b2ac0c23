// The modifiers of common/static_modifiers.txt: one fixed name each, found by the rules through a
// member of the state's national definitions.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/definitions/game_definitions.hpp"
#include "scenario/scripted/modifiers.hpp"

namespace parsers {

// The fixed names in member order: name, storage (national: the national definition; province: both
// lists as read), icon (block: the block's; ten: always 10) and whether a handler of its own reads it.
#define SORVELIN_STATIC_MODIFIERS(X)                      \
	X(very_easy_player, national, block, handler)          \
	X(easy_player, national, block, handler)               \
	X(hard_player, national, block, handler)               \
	X(very_hard_player, national, block, handler)          \
	X(very_easy_ai, national, block, handler)              \
	X(easy_ai, national, block, handler)                   \
	X(hard_ai, national, block, handler)                   \
	X(very_hard_ai, national, block, handler)              \
	X(overseas, province, block, handler)                  \
	X(coastal, province, block, handler)                   \
	X(non_coastal, province, block, handler)               \
	X(coastal_sea, province, block, handler)               \
	X(sea_zone, province, block, handler)                  \
	X(land_province, province, block, file)                \
	X(blockaded, province, block, file)                    \
	X(no_adjacent_controlled, province, block, handler)    \
	X(core, province, block, file)                         \
	X(has_siege, province, block, handler)                 \
	X(occupied, province, block, handler)                  \
	X(nationalism, province, block, handler)               \
	X(infrastructure, province, block, handler)            \
	X(base_values, national, block, handler)               \
	X(war, national, block, file)                          \
	X(peace, national, block, file)                        \
	X(disarming, national, block, file)                    \
	X(war_exhaustion, national, block, handler)            \
	X(badboy, national, block, file)                       \
	X(debt_default_to, national, block, handler)           \
	X(bad_debter, national, ten, file)                     \
	X(great_power, national, block, handler)               \
	X(second_power, national, block, handler)              \
	X(civ_nation, national, block, handler)                \
	X(unciv_nation, national, block, handler)              \
	X(average_literacy, national, block, handler)          \
	X(plurality, national, block, handler)                 \
	X(generalised_debt_default, national, ten, file)       \
	X(total_occupation, national, block, handler)          \
	X(total_blockaded, national, block, handler)           \
	X(in_bankrupcy, national, block, handler)

enum class static_modifier_storage : uint8_t { national, province };
enum class static_modifier_icon : uint8_t { block, ten };

struct static_modifier_row {
	std::string_view name;
	dcon::modifier_id nations::national_definitions::*member;
	static_modifier_storage storage;
	static_modifier_icon icon;
};

inline constexpr std::array<static_modifier_row, 39> static_modifier_table = {{
#define SORVELIN_STATIC_ROW(name, storage, icon, reader) \
	{#name, &nations::national_definitions::name, static_modifier_storage::storage, static_modifier_icon::icon},
	SORVELIN_STATIC_MODIFIERS(SORVELIN_STATIC_ROW)
#undef SORVELIN_STATIC_ROW
}};

// The thirty handlers of the names that have one: each reads its block (the generator after its "{")
// as the file does under its own name.
#define SORVELIN_STATIC_HANDLER_handler(name) \
	void make_static_modifier_##name(token_generator& gen, error_handler& err, scenario_building_context& ctx);
#define SORVELIN_STATIC_HANDLER_file(name)
#define SORVELIN_STATIC_HANDLER(name, storage, icon, reader) SORVELIN_STATIC_HANDLER_##reader(name)
SORVELIN_STATIC_MODIFIERS(SORVELIN_STATIC_HANDLER)
#undef SORVELIN_STATIC_HANDLER

// common/static_modifiers.txt: each fixed name as a group key (any letter case).
void parse_static_modifiers_file(token_generator& gen, error_handler& err, scenario_building_context& context);

} // namespace parsers
