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

// Issue and reform categories, in the order of their groups in issues.txt.
enum class issue_category : uint8_t {
	party = 0,
	political = 1,
	social = 2,
	military = 3,
	economic = 4,
};

struct ideology_group_context {
	scenario_building_context& outer_context;
	dcon::ideology_group_id id;
};
struct issue_group_context {
	scenario_building_context& outer_context;
	issue_category category = issue_category::party;
};
struct issue_context {
	scenario_building_context& outer_context;
	dcon::issue_id id;
};
struct reform_context {
	scenario_building_context& outer_context;
	dcon::reform_id id;
};
struct government_type_context {
	scenario_building_context& outer_context;
	dcon::government_type_id id;
};
struct individual_ideology_context {
	scenario_building_context& outer_context;
	dcon::ideology_id id;
};
struct individual_cb_context {
	scenario_building_context& outer_context;
	dcon::cb_type_id id;
};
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
struct trait_context {
	scenario_building_context& outer_context;
	dcon::leader_trait_id id;
};
// One category group of national_focus.txt: its code (0 for an unknown group name) and the focus
// made last in it.
struct national_focus_context {
	scenario_building_context& outer_context;
	dcon::national_focus_id id;
	uint8_t category = 0;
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

// One ideology group's body: every group key is an ideology, made here and kept for the second pass.
void parse_ideology_group(token_generator& gen, error_handler& err, ideology_group_context& context);

// Second pass: one ideology's body (colour, date, civilised, reform weights, conservative).
void parse_ideology(token_generator& gen, error_handler& err, individual_ideology_context& context);
void read_pending_ideology(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::ideology_id id);
// After the second pass: an ideology named "conservative" stands in (with a warning) when none can
// reduce militancy; with neither the build is fatal.
void find_conservative_ideology(error_handler& err, scenario_building_context& context);

// ---- issues and reforms ----

void make_issue_group(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
void parse_issue_group(token_generator& gen, error_handler& err, issue_group_context& context);
void make_issue(issue_group_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line);
void parse_issue(token_generator& gen, error_handler& err, issue_context& context);
void parse_reform(token_generator& gen, error_handler& err, reform_context& context);
void make_issue_option(issue_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line);
void make_reform_option(reform_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line);
void reject_reform_administrative(reform_context& context, std::string_view value, error_handler& err, int32_t line);

// Second pass over the option blocks.
struct issue_option_modifier : modifier_base { };
struct on_execute_block {
	dcon::trigger_key trigger;
	dcon::effect_key effect;
};
issue_option_modifier parse_issue_option(token_generator& gen, error_handler& err, individual_issue_option_context& context);
modifier_base parse_reform_option(token_generator& gen, error_handler& err, individual_option_context& context);
// rules = { ... } of either kind of option: each yes ORs its bit into the option's rule word.
template<typename C>
void parse_option_rules(token_generator& gen, error_handler& err, C& context);
template<typename C>
on_execute_block parse_on_execute(token_generator& gen, error_handler& err, C& context);
void make_vote_modifier(individual_issue_option_context& context, std::string_view target, token_generator& gen, error_handler& err,
	int32_t line);
void reject_reform_vote_modifier(individual_option_context& context, std::string_view target, token_generator& gen,
	error_handler& err, int32_t line);
// The option's modifier is made from its national values (and the national counterparts of its
// provincial ones) when the block gave any.
void read_pending_issue_option(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::issue_option_id id);
void read_pending_reform_option(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::reform_option_id id);

// ---- governments ----

void make_government(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
void parse_government_type(token_generator& gen, error_handler& err, government_type_context& context);
void read_government_flag_type(government_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_government_ideology(government_type_context& context, std::string_view name, association_type, bool value,
	error_handler& err, int32_t line);

// ---- party entries of country files ----

// ideology = name
void read_party_ideology(party_context& context, std::string_view value, error_handler& err, int32_t line);
// issue = option, for any other key of a party block
void read_party_issue(party_context& context, std::string_view issue, association_type, std::string_view option,
	error_handler& err, int32_t line);

// ---- rebel types ----

void make_rebel_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
// The rebel type block (second pass).
void parse_rebel_type(token_generator& gen, error_handler& err, rebel_type_context& context);
void read_pending_rebel_type(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::rebel_type_id id);
void parse_rebel_government_changes(token_generator& gen, error_handler& err, rebel_type_context& context);
void read_rebel_area(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_rebel_defection(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_rebel_independence(rebel_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_rebel_government_change(rebel_type_context& context, std::string_view from, association_type, std::string_view to,
	error_handler& err, int32_t line);

// ---- casus belli ----

void make_cb_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
// The top-level peace_order block: a list of words, accepted and unused.
void parse_peace_order(token_generator& gen, error_handler& err, scenario_building_context& context);
// Second pass: one cb type block (flags, numbers, conditions, effects).
void parse_cb_type(token_generator& gen, error_handler& err, individual_cb_context& context);
void read_pending_cb_type(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::cb_type_id id);
// war_name = X of a cb type block (second pass).
void read_cb_war_name(scenario_building_context& context, dcon::cb_type_id id, std::string_view value);

// ---- crimes (second pass) ----

struct crime_modifier : modifier_base {
	bool active = false;
	dcon::trigger_key trigger;
};
crime_modifier parse_crime(token_generator& gen, error_handler& err, scenario_building_context& context);
void read_pending_crime(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::crime_id id);

// ---- leader traits ----

void parse_trait_group(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_leader_trait(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
void parse_trait(token_generator& gen, error_handler& err, trait_context& context);

// ---- national focuses ----

void make_national_focus_group(scenario_building_context& context, std::string_view name, token_generator& gen,
	error_handler& err, int32_t line);
void parse_focus_group(token_generator& gen, error_handler& err, national_focus_context& context);
void make_national_focus(national_focus_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);

} // namespace parsers
