// The argument blocks of the condition keys that take a block of named values, and their parsers.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"

namespace parsers {

// A forward declaration is enough, since the context is only passed by reference here.
struct trigger_building_context;

// Texts are views into the file's text; `association` is the relation written before `value`.
struct relation_arguments {
	// Stays empty when the block has no `who`.
	std::string_view who;
	// Signed, because relations can be negative. The relation codes keep it in one word read as
	// signed, where -50 is 0xFFCE.
	int32_t value = 0;
	// Still none if no `value` was read, which tells a missing value from a written 0.
	association_type association = association_type::none;
};
struct upper_house_arguments {
	// The name as written; turning it into an id, and reporting an unknown one, is left to the
	// user of this structure.
	std::string_view ideology;
	// A float, matching the two float words that the upper_house code carries ahead of its
	// ideology id.
	float value = 0.0f;
	association_type association = association_type::none;
};
struct party_loyalty_arguments {
	std::string_view ideology;
	float value = 0.0f;
	association_type association = association_type::none;
	// 0 when the key is absent. A written 0 looks the same, so this field cannot tell the two
	// apart.
	int32_t province_id = 0;
};
struct check_variable_arguments {
	// Being a view, it must not outlive the file's text; copy the name if it has to be kept
	// longer.
	std::string_view which;
	float value = 0.0f;
	association_type association = association_type::none;
};
struct work_available_arguments {
	// Ids in the order written. Duplicates are kept, so naming the same type twice gives two
	// entries.
	std::vector<dcon::pop_type_id> workers;
	// A pop type name: its id is added, or the name is reported.
	void worker(association_type, std::string_view name, error_handler& err, int32_t line, trigger_building_context& context);
};
struct unemployment_by_type_arguments {
	// A single type, so a second `type` key replaces the first, unlike the list of workers above.
	std::string_view type;
	float value = 0.0f;
	association_type association = association_type::none;
};
struct can_build_in_province_arguments {
	std::string_view building;
	// Optional, and false unless the block sets it.
	bool limit_to_world_greatest_level = false;
};
struct can_build_in_capital_arguments {
	// The capital variant has no building name, only this flag and the next.
	bool in_whole_capital_state = false;
	bool limit_to_world_greatest_level = false;
};

// The parsers share one signature: they read from the generator, report through err and pass the
// context on to the key handlers.
relation_arguments parse_relation_arguments(token_generator& gen, error_handler& err, trigger_building_context& context);
upper_house_arguments parse_upper_house_arguments(token_generator& gen, error_handler& err, trigger_building_context& context);
party_loyalty_arguments parse_party_loyalty_arguments(token_generator& gen, error_handler& err, trigger_building_context& context);
check_variable_arguments parse_check_variable_arguments(token_generator& gen, error_handler& err, trigger_building_context& context);
work_available_arguments parse_work_available_arguments(token_generator& gen, error_handler& err, trigger_building_context& context);
unemployment_by_type_arguments parse_unemployment_by_type_arguments(token_generator& gen, error_handler& err,
	trigger_building_context& context);
can_build_in_province_arguments parse_can_build_in_province_arguments(token_generator& gen, error_handler& err,
	trigger_building_context& context);
can_build_in_capital_arguments parse_can_build_in_capital_arguments(token_generator& gen, error_handler& err,
	trigger_building_context& context);

} // namespace parsers
