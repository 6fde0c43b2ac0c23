// The records of the effect keys whose value is a block of named fields, and their sub-parsers.
// A sub-parser turns text into values and ids (reporting names it cannot resolve) and writes no
// effect words; the key's handler decides what the record means.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "parsing/history/war_blocks.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

struct effect_building_context;

// Texts are views into the file's text.
struct war_effect {
	bool call_ally = true;
	std::string_view target;
	war_effect_goal defender_goal;
	war_effect_goal attacker_goal;
};
struct ideology_effect {
	float factor = 0.0f;
	dcon::ideology_id value;
};
struct relation_effect {
	std::string_view who; // who, with or tag
	int32_t value = 0;    // value or relation
};
struct sub_unit_effect {
	std::string_view value;
	dcon::unit_type_id type;
};
struct casus_belli_effect {
	dcon::cb_type_id type;
	std::string_view target;
	int32_t months = 0;
};
struct remove_casus_belli_effect {
	dcon::cb_type_id type;
	std::string_view target;
};
struct add_war_goal_effect {
	dcon::cb_type_id casus_belli;
};
struct diplomatic_influence_effect {
	std::string_view who;
	int32_t value = 0;
};
struct define_leader_effect {
	std::string_view name;
	dcon::leader_trait_id background;
	dcon::leader_trait_id personality;
};
struct upper_house_effect {
	float value = 0.0f;
	dcon::ideology_id ideology;
};
struct dominant_issue_effect {
	float factor = 0.0f;
	dcon::issue_option_id value;
};
struct move_issue_percentage_effect {
	float value = 0.0f;
	dcon::issue_option_id from;
	dcon::issue_option_id to;
};
struct party_loyalty_effect {
	float loyalty_value = 0.0f;
	dcon::province_id province_id; // none: the province in scope
	dcon::ideology_id ideology;
};
struct scaled_effect {
	float factor = 0.0f; // factor or value
	float unemployment = 0.0f;
	dcon::ideology_id ideology;
	dcon::issue_option_id issue;
};
struct trigger_revolt_effect {
	dcon::culture_id culture;
	dcon::religion_id religion;
	dcon::ideology_id ideology;
	dcon::rebel_type_id type;
};
struct variable_effect {
	float value = 0.0f;
	uint16_t which = 0; // national variable id, made on first use
};
struct country_event_effect {
	int32_t days = -1;
	dcon::national_event_id id;
};
struct province_event_effect {
	int32_t days = -1;
	dcon::provincial_event_id id;
};
struct timed_modifier_effect {
	dcon::modifier_id name;
	int32_t duration = 0;
};
struct build_in_capital_effect {
	bool limit_to_world_greatest_level = false;
	bool in_whole_capital_state = false;
};

using effect_ctx = effect_building_context;
war_effect parse_war_effect(token_generator& gen, error_handler& err, effect_ctx& context);
ideology_effect parse_ideology_effect(token_generator& gen, error_handler& err, effect_ctx& context);
relation_effect parse_relation_effect(token_generator& gen, error_handler& err, effect_ctx& context);
sub_unit_effect parse_sub_unit_effect(token_generator& gen, error_handler& err, effect_ctx& context);
casus_belli_effect parse_casus_belli_effect(token_generator& gen, error_handler& err, effect_ctx& context);
remove_casus_belli_effect parse_remove_casus_belli_effect(token_generator& gen, error_handler& err, effect_ctx& context);
add_war_goal_effect parse_add_war_goal_effect(token_generator& gen, error_handler& err, effect_ctx& context);
diplomatic_influence_effect parse_diplomatic_influence_effect(token_generator& gen, error_handler& err, effect_ctx& context);
define_leader_effect parse_define_leader_effect(token_generator& gen, error_handler& err, effect_ctx& context);
upper_house_effect parse_upper_house_effect(token_generator& gen, error_handler& err, effect_ctx& context);
dominant_issue_effect parse_dominant_issue_effect(token_generator& gen, error_handler& err, effect_ctx& context);
move_issue_percentage_effect parse_move_issue_percentage_effect(token_generator& gen, error_handler& err, effect_ctx& context);
party_loyalty_effect parse_party_loyalty_effect(token_generator& gen, error_handler& err, effect_ctx& context);
scaled_effect parse_scaled_effect(token_generator& gen, error_handler& err, effect_ctx& context);
trigger_revolt_effect parse_trigger_revolt_effect(token_generator& gen, error_handler& err, effect_ctx& context);
variable_effect parse_variable_effect(token_generator& gen, error_handler& err, effect_ctx& context);
country_event_effect parse_country_event_effect(token_generator& gen, error_handler& err, effect_ctx& context);
province_event_effect parse_province_event_effect(token_generator& gen, error_handler& err, effect_ctx& context);
timed_modifier_effect parse_timed_modifier_effect(token_generator& gen, error_handler& err, effect_ctx& context);
build_in_capital_effect parse_build_in_capital_effect(token_generator& gen, error_handler& err, effect_ctx& context);

// The event number of a `country_event` / `province_event` block, resolved to its event row
// (made on first reference; when the kind is full, reported and left 0) and stored in the record.
void resolve_country_event_id(country_event_effect& record, int32_t number, error_handler& err, int32_t line, effect_ctx& context);
void resolve_province_event_id(province_event_effect& record, int32_t number, error_handler& err, int32_t line, effect_ctx& context);

} // namespace parsers
