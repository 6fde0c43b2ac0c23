// Goods, buildings, production types, commodity sets and the first pass over technologies and inventions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/definitions/game_definitions.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/definitions/modifier_block.hpp"

namespace parsers {

// ---- goods (common/goods.txt) ----

// The code of a goods group key, compared with its case.
enum class commodity_group : uint8_t {
	military_goods, raw_material_goods, industrial_goods, consumer_goods, industrial_and_consumer_goods
};

void parse_goods_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- commodity amounts: { name = amount ... } into one amount per commodity (index id - 1) ----

// The list has as many entries as there are commodities when it is returned.
std::vector<float> parse_commodity_amounts(token_generator& gen, error_handler& err, scenario_building_context& context);

// Positive amounts of a per-commodity list, in commodity order, into the next free slots of a
// commodity set; each good past the last slot adds the overflow report (name slot: the definition).
template<size_t N, size_t M>
void fill_commodity_slots(float (&amounts)[N], uint8_t (&types)[N], std::vector<float> const& list, uint32_t commodity_count,
	report_form<M> const& overflow, std::string_view name, error_handler& err, bool as_warning = false) {
	size_t used = 0;
	for(uint32_t c = 1; c <= commodity_count; ++c) {
		float const amount = c - 1 < list.size() ? list[c - 1] : 0.0f;
		if(!(amount > 0.0f))
			continue;
		if(used < N) {
			amounts[used] = amount;
			types[used] = uint8_t(c);
			++used;
		} else if(as_warning) {
			err.warning(overflow, name, 0);
		} else {
			err.error(overflow, name, 0);
		}
	}
}

// ---- buildings (common/buildings.txt) ----

enum class building_kind : uint8_t {
	railroad = 0, fort, naval_base, bank, university, mine, farmland, urban_center,
	factory = 9, province_selector = 10, immigrator = 11
};

// One building block as read: its modifier values and icon, and the building's own fields.
struct building_definition : modifier_base {
	std::vector<int32_t> colonial_points;
	std::vector<float> goods_cost; // index commodity id - 1
	bool default_enabled = false;
	std::string_view production_type; // into the mapped file
	float infrastructure = 0.0f;
	int32_t colonial_range = 0;
	int32_t max_level = 0;
	int32_t naval_capacity = 0; // stored, unread
	int32_t time = 0;
	int32_t cost = 0; // stored, unread
	building_kind type = building_kind::factory;
};

void set_building_kind(building_definition& b, std::string_view text, error_handler& err, int32_t line);
building_definition parse_building_type(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_buildings_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- commodity sets of unit types: up to 8 (commodity, amount) pairs in line order ----

struct commodity_set_block {
	economy::commodity_set set;
	int32_t count = 0;
};
commodity_set_block parse_commodity_set(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- production types (common/production_types.txt) ----

struct production_employee {
	float amount = 0.0f;
	dcon::pop_type_id type;
};
struct production_bonus {
	dcon::trigger_key trigger;
	float value = 0.0f;
};
struct production_definition {
	std::vector<float> efficiency_goods;
	std::vector<float> input_goods;
	production_employee owner;
	std::vector<production_employee> employees;
	int32_t workforce = 0;
	bool farm = false;
	bool mine = false;
	bool is_coastal = false;
	float value = 0.0f;
	std::vector<production_bonus> bonuses;
	dcon::commodity_id output_goods;
	int32_t type = 0; // 1 factory, 2 rgo, 3 artisan
};

// The production types file's own context: templates by name, and whether the factory workers are known.
struct production_context {
	scenario_building_context& outer_context;
	ordered_map<std::string, production_definition> templates;
	bool found_worker_types = false;
};

void parse_production_types_file(token_generator& gen, error_handler& err, production_context& context);
// After the production types file: factory types without output and missing worker types are
// reported; unknown factory worker types or no primary worker make the build fatal.
void check_production_types(production_context const& context, error_handler& err);

// ---- technologies and inventions, first pass: rows, names, pictures, folders, kept blocks ----

struct invention_file_context {
	scenario_building_context& outer_context;
	culture::tech_category category = culture::tech_category::none_of_them;
};

// The category of an inventions file from its exact name ("army_inventions.txt" ...), else none_of_them.
culture::tech_category invention_category_of_file(std::string_view file_name);

void parse_technology_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// The pictures that the technologies of every file of the technologies folder may have, looked for at
// once: what technology.txt's files look for, answered ahead (its steps look again for any other).
known_files look_for_technology_pictures(sys::state const& s);
void parse_technologies_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_inventions_file(token_generator& gen, error_handler& err, invention_file_context& context);

// ---- technologies and inventions, second pass ----

struct technology_context {
	scenario_building_context& outer_context;
	dcon::technology_id id;
};
struct invention_context {
	scenario_building_context& outer_context;
	dcon::invention_id id;
};
modifier_base parse_technology(token_generator& gen, error_handler& err, technology_context& context);
modifier_base parse_invention(token_generator& gen, error_handler& err, invention_context& context);
// Each parses the kept block and gives the object a modifier when the block holds modifier values.
void read_pending_technology(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::technology_id id);
void read_pending_invention(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::invention_id id);
// Inventions still without a category take it from their limit; those still without are reported.
void find_invention_categories(error_handler& err, scenario_building_context& context);

} // namespace parsers
