// Effect handlers between nations that are not plain rows: the value keys whose forms need a step
// of their own before (or instead of) their row, and the block keys of casus belli, war goals,
// wars, relations, influence, and political and population blocks.
#pragma once
#include <cstdint>

#include "parsing/text/error_handler.hpp"
#include "script/effect/arguments.hpp"
#include "script/effect/keyword_table.hpp"
#include "script/effect/parser.hpp"

namespace parsers {

using effect_value = effect::keywords::keyword_value;

// ---- value keys (text) ----
void compile_effect_release_vassal(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);
// In a nation scope "culture" is a word of its own; other text is left to the keyword row.
void compile_effect_change_tag(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);
// Accepts the same words as change_tag but compiles them to separate codes.
void compile_effect_change_tag_no_core_switch(effect_value const& v, error_handler& err, int32_t line,
	effect_building_context& context);
// Knows only "this" and "from", and only in a nation scope. No tag is looked up and no keyword row
// is used.
void compile_effect_masquerade_as_nation(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);
// The accepted scope depends on the text: a number needs a nation scope, other text a province or
// a state.
void compile_effect_add_core(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);
// As add_core, except that text which is no number may also stand in a nation scope.
void compile_effect_remove_core(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);
// Can append a node and report in the same call, when "from" falls back to null, so callers cannot
// read a report as nothing written.
void compile_effect_annex_to(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);
// An unknown three-character tag still yields a node in a province scope, with a warning, but
// yields only an error in a state scope.
void compile_effect_secede_province(effect_value const& v, error_handler& err, int32_t line, effect_building_context& context);

// ---- casus belli and war goals ----
void compile_effect_casus_belli(effect_body&, casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// Reads the same record type as casus_belli, so a field added to casus_belli_effect reaches both
// handlers.
void compile_effect_add_casus_belli(effect_body&, casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_remove_casus_belli(effect_body&, remove_casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// Shares its record type with remove_casus_belli; a change to those fields concerns both.
void compile_effect_this_remove_casus_belli(effect_body&, remove_casus_belli_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_add_war_goal(effect_body&, add_war_goal_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

// ---- war, relations, influence ----
void compile_effect_war(effect_body&, war_effect const& b, error_handler& err, int32_t line, effect_building_context& context);
void compile_effect_relation(effect_body&, relation_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_diplomatic_influence(effect_body&, diplomatic_influence_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

// ---- political and population blocks ----
void compile_effect_move_issue_percentage(effect_body&, move_issue_percentage_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// The fields that are set choose the form: an ideology first, then an issue, then unemployment.
// Each form has codes for province, state, pop and nation scopes.
void compile_effect_scaled_consciousness(effect_body&, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// Runs the same steps as scaled_consciousness with its own set of codes.
void compile_effect_scaled_militancy(effect_body&, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// Only for a pop or a nation scope.
void compile_effect_dominant_issue(effect_body&, dominant_issue_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// A province named in the block lifts the scope limit; without one the main slot must be a
// province.
void compile_effect_party_loyalty(effect_body&, party_loyalty_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// Only for a nation scope; elsewhere it reports and writes nothing.
void compile_effect_upper_house(effect_body&, upper_house_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
// Only for a pop scope; elsewhere it reports and writes nothing.
void compile_effect_ideology(effect_body&, ideology_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

} // namespace parsers
