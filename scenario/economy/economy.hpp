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

struct goods_group_context {
	commodity_group group = commodity_group::military_goods;
	scenario_building_context& outer_context;
};
struct good_context {
	dcon::commodity_id id; // commodity 1 once the block has turned out to be the money good
	scenario_building_context& outer_context;
};

void parse_goods_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_goods_group(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void parse_goods_group(token_generator& gen, error_handler& err, goods_group_context& context);
void parse_good(token_generator& gen, error_handler& err, good_context& context);

// ---- commodity amounts: { name = amount ... } into one amount per commodity (index id - 1) ----

void commodity_amount(std::vector<float>& amounts, std::string_view name, association_type, float amount, error_handler& err,
	int32_t line, scenario_building_context& context);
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
std::vector<int32_t> parse_int_list(token_generator& gen, error_handler& err, scenario_building_context& context);
building_definition parse_building_type(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_building(std::string_view name, building_definition&& b, error_handler& err, int32_t line, scenario_building_context& context);
void parse_buildings_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- commodity sets of unit types: up to 8 (commodity, amount) pairs in line order ----

struct commodity_set_block {
	economy::commodity_set set;
	int32_t count = 0;
};
void read_commodity_set_entry(commodity_set_block& block, std::string_view name, association_type, float amount,
	error_handler& err, int32_t line, scenario_building_context& context);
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

void read_production_pop_type(production_employee& e, std::string_view value, error_handler& err, int32_t line, production_context& context);
void production_type_kind(production_definition& p, std::string_view value, error_handler& err, int32_t line);
void production_type_template(production_definition& p, std::string_view name, error_handler& err, int32_t line, production_context& context);
void set_production_output(production_definition& p, std::string_view name, error_handler& err, int32_t line, production_context& context);
production_employee parse_production_employee(token_generator& gen, error_handler& err, production_context& context);
std::vector<production_employee> parse_production_employees(token_generator& gen, error_handler& err, production_context& context);
production_bonus parse_production_bonus(token_generator& gen, error_handler& err, production_context& context);
production_definition parse_production_type(token_generator& gen, error_handler& err, production_context& context);
void make_production_type(std::string_view name, token_generator& gen, error_handler& err, int32_t line, production_context& context);
void parse_production_types_file(token_generator& gen, error_handler& err, production_context& context);
// After the production types file: factory types without output and missing worker types are
// reported; unknown factory worker types or no primary worker make the build fatal.
void check_production_types(production_context const& context, error_handler& err);

// ---- technologies and inventions, first pass: rows, names, pictures, folders, kept blocks ----

struct tech_category_context {
	scenario_building_context& outer_context;
	culture::tech_category category = culture::tech_category::army;
};
struct invention_file_context {
	scenario_building_context& outer_context;
	culture::tech_category category = culture::tech_category::none_of_them;
};

// The category of an inventions file from its exact name ("army_inventions.txt" ...), else none_of_them.
culture::tech_category invention_category_of_file(std::string_view file_name);

void parse_technology_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_tech_folders(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_tech_schools(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_technology_folders(std::string_view key, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void parse_tech_folder_list(token_generator& gen, error_handler& err, tech_category_context& context);
void parse_technologies_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_technology(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void make_tech_school(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
// The picture file of a technology in gfx/pictures/tech: name.tga, or name.tga for a name.dds, or name.png, else noimage.tga.
std::string tech_picture_file_name(fs::folder const& directory, std::string_view name);
void parse_inventions_file(token_generator& gen, error_handler& err, invention_file_context& context);
void make_invention(std::string_view name, token_generator& gen, error_handler& err, int32_t line, invention_file_context& context);

// ---- technologies and inventions, second pass ----

struct technology_context {
	scenario_building_context& outer_context;
	dcon::technology_id id;
};
struct invention_context {
	scenario_building_context& outer_context;
	dcon::invention_id id;
};
// The stat changes of one unit type (a technology's or invention's block named after it).
sys::unit_modifier parse_unit_modifier(token_generator& gen, error_handler& err, scenario_building_context& context);
// ai_chance: a value modifier over a nation (main and this slots).
dcon::value_modifier_key make_technology_ai_chance(token_generator& gen, error_handler& err, technology_context& context);
modifier_base parse_technology(token_generator& gen, error_handler& err, technology_context& context);
modifier_base parse_invention(token_generator& gen, error_handler& err, invention_context& context);
modifier_base parse_invention_effect(token_generator& gen, error_handler& err, invention_context& context);
// Each parses the kept block and gives the object a modifier when the block holds modifier values.
void read_pending_technology(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::technology_id id);
void read_pending_invention(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::invention_id id);
// Walks one compiled condition from `node`; every technology test gives the invention that
// technology's category. Returns the word after the condition.
uint16_t const* invention_category_from_limit(uint16_t const* node, sys::state& state, dcon::invention_id id);
// Inventions still without a category take it from their limit; those still without are reported.
void find_invention_categories(error_handler& err, scenario_building_context& context);

} // namespace parsers
