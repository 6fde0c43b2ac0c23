// The political definitions of common/: ideologies, issues and reforms, governments, party entries,
// rebel types, casus belli, leader traits, crimes and national focuses (their first passes), with
// the handlers that other files' parsers call (party entries of country files).
#pragma once
#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/definitions/modifier_block.hpp"

namespace parsers {

struct individual_issue_option_context {
	scenario_building_context& outer_context;
	dcon::issue_option_id id;
};
struct individual_option_context {
	scenario_building_context& outer_context;
	dcon::reform_option_id id;
};
struct rebel_type_context {
	scenario_building_context& outer_context;
	dcon::rebel_type_id id;
};
// The party a "party" block of a country file describes.
struct party_context {
	scenario_building_context& outer_context;
	dcon::political_party_id id;
};

// ---- whole files (first passes) ----

void parse_ideologies_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_issues_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_governments_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_cb_types_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_traits_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_crime_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_rebel_types_file(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_national_focus_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// Gives every issue and reform the type of the group that listed it (after issues.txt).
void set_issue_types(scenario_building_context& context);

// ---- ideologies ----

void read_pending_ideology(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::ideology_id id);
// After the second pass: an ideology named "conservative" stands in (with a warning) when none can
// reduce militancy; with neither a warning says that the world has no conservative ideology.
void find_conservative_ideology(error_handler& err, scenario_building_context& context);

// ---- issues and reforms ----

// Second pass over the option blocks.
struct issue_option_modifier : modifier_base { };
issue_option_modifier parse_issue_option(token_generator& gen, error_handler& err, individual_issue_option_context& context);
modifier_base parse_reform_option(token_generator& gen, error_handler& err, individual_option_context& context);
// The option's modifier is made from its national values (and the national counterparts of its
// provincial ones) when the block gave any.
void read_pending_issue_option(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::issue_option_id id);
void read_pending_reform_option(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::reform_option_id id);

// ---- party entries of country files ----

// ideology = name
void read_party_ideology(party_context& context, std::string_view value, error_handler& err, int32_t line);
// issue = option, for any other key of a party block
void read_party_issue(party_context& context, std::string_view issue, association_type, std::string_view option,
	error_handler& err, int32_t line);

// ---- rebel types ----

// The rebel type block (second pass).
void parse_rebel_type(token_generator& gen, error_handler& err, rebel_type_context& context);
void read_pending_rebel_type(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::rebel_type_id id);

// ---- casus belli ----

void read_pending_cb_type(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::cb_type_id id);
// war_name = X of a cb type block (second pass).
void read_cb_war_name(scenario_building_context& context, dcon::cb_type_id id, std::string_view value);

// ---- crimes (second pass) ----

void read_pending_crime(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::crime_id id);

} // namespace parsers
