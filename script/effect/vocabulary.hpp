// The keys of an effect block: each value key's reader and the handler (keyword row) it reaches,
// and the block-form keys. Several keys may share one handler; its messages name the handler.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/keyword_forms.hpp"

namespace effect::keywords {

using keyword_forms::reader;
using keyword_forms::value_key;

// clang-format off
inline constexpr value_key effect_value_keys[] = {
	// text
	{"activate_technology", reader::text, "activate_technology"},
	{"add_accepted_culture", reader::text, "add_accepted_culture"},
	{"add_core", reader::text, "add_core"},
	{"add_country_modifier", reader::text, "add_country_modifier"},
	{"add_crime", reader::text, "add_crime"},
	{"add_crisis_interest", reader::text, "add_crisis_interest"},
	{"add_province_modifier", reader::text, "add_province_modifier"},
	{"annex_to", reader::text, "annex_to"},
	{"assimilate", reader::text, "assimilate"},
	{"build_factory_in_capital_state", reader::text, "build_factory_in_capital_state"},
	{"change_controller", reader::text, "change_controller"},
	{"change_province_name", reader::text, "change_province_name"},
	{"change_region_name", reader::text, "change_region_name"},
	{"change_tag", reader::text, "change_tag"},
	{"change_tag_no_core_switch", reader::text, "change_tag_no_core_switch"},
	{"change_terrain", reader::text, "change_terrain"},
	{"clear_global_flag", reader::text, "clr_global_flag"},
	{"clear_news_flag", reader::text, "clr_country_flag"},
	{"clr_country_flag", reader::text, "clr_country_flag"},
	{"clr_global_flag", reader::text, "clr_global_flag"},
	{"clr_province_flag", reader::text, "clr_province_flag"},
	{"create_alliance", reader::text, "create_alliance"},
	{"create_vassal", reader::text, "create_vassal"},
	{"decrement_variable", reader::text, "decrement_variable"},
	{"economic_reform", reader::text, "economic_reform"},
	{"election", reader::text, "election"},
	{"enable_ideology", reader::text, "enable_ideology"},
	{"end_military_access", reader::text, "end_military_access"},
	{"end_war", reader::text, "end_war"},
	{"government", reader::text, "government"},
	{"increment_variable", reader::text, "increment_variable"},
	{"inherit", reader::text, "inherit"},
	{"kill_leader", reader::text, "kill_leader"},
	{"leave_alliance", reader::text, "leave_alliance"},
	{"masquerade_as_nation", reader::text, "masquerade_as_nation"},
	{"military_access", reader::text, "military_access"},
	{"military_reform", reader::text, "military_reform"},
	{"nationalize", reader::text, "nationalize"},
	{"nationalvalue", reader::text, "nationalvalue"},
	{"neutrality", reader::text, "neutrality"},
	{"political_reform", reader::text, "political_reform"},
	{"pop_type", reader::text, "pop_type"},
	{"primary_culture", reader::text, "primary_culture"},
	{"release", reader::text, "release"},
	{"release_vassal", reader::text, "release_vassal"},
	{"religion", reader::text, "religion"},
	{"remove_accepted_culture", reader::text, "remove_accepted_culture"},
	{"remove_core", reader::text, "remove_core"},
	{"remove_country_flag", reader::text, "clr_country_flag"},
	{"remove_country_modifier", reader::text, "remove_country_modifier"},
	{"remove_province_modifier", reader::text, "remove_province_modifier"},
	{"ruling_party_ideology", reader::text, "ruling_party_ideology"},
	{"secede_province", reader::text, "secede_province"},
	{"set_country_flag", reader::text, "set_country_flag"},
	{"set_global_flag", reader::text, "set_global_flag"},
	{"set_news_flag", reader::text, "set_country_flag"},
	{"set_province_flag", reader::text, "set_province_flag"},
	{"set_variable_to_zero", reader::text, "set_variable_to_zero"},
	{"social_reform", reader::text, "social_reform"},
	{"tech_school", reader::text, "tech_school"},
	{"trade_goods", reader::text, "trade_goods"},
	// numbers
	{"add_crisis_temperature", reader::number, "add_crisis_temperature"},
	{"add_tax_relative_income", reader::number, "add_tax_relative_income"},
	{"badboy", reader::number, "badboy"},
	{"consciousness", reader::number, "consciousness"},
	{"flashpoint_tension", reader::number, "flashpoint_tension"},
	{"literacy", reader::number, "literacy"},
	{"militancy", reader::number, "militancy"},
	{"money", reader::number, "money"},
	{"plurality", reader::number, "plurality"},
	{"prestige", reader::number, "prestige"},
	{"prestige_factor", reader::number, "prestige_factor"},
	{"reduce_pop", reader::number, "reduce_pop"},
	{"treasury", reader::number, "treasury"},
	{"war_exhaustion", reader::number, "war_exhaustion"},
	{"years_of_research", reader::number, "years_of_research"},
	// integers (`chance` fills the block's record; no handler)
	{"bank", reader::integer, "bank"},
	{"capital", reader::integer, "capital"},
	{"country_event", reader::integer, "country_event"},
	{"enable_canal", reader::integer, "enable_canal"},
	{"fort", reader::integer, "fort"},
	{"immigrator", reader::integer, "province_immigrator"},
	{"immigrator_selector", reader::integer, "province_immigrator"},
	{"infrastructure", reader::integer, "infrastructure"},
	{"leadership", reader::integer, "leadership"},
	{"life_rating", reader::integer, "life_rating"},
	{"move_pop", reader::integer, "move_pop"},
	{"naval_base", reader::integer, "naval_base"},
	{"province_event", reader::integer, "province_event"},
	{"province_immigrator", reader::integer, "province_immigrator"},
	{"province_selector", reader::integer, "province_selector"},
	{"railroad", reader::integer, "infrastructure"},
	{"remove_random_economic_reforms", reader::integer, "remove_random_economic_reforms"},
	{"remove_random_military_reforms", reader::integer, "remove_random_military_reforms"},
	{"research_points", reader::integer, "research_points"},
	{"rgo_size", reader::integer, "rgo_size"},
	{"university", reader::integer, "university"},
	// yes/no
	{"civilized", reader::yes_no, "civilized"},
	{"great_wars_enabled", reader::yes_no, "great_wars_enabled"},
	{"is_slave", reader::yes_no, "is_slave"},
	{"world_wars_enabled", reader::yes_no, "world_wars_enabled"},
};
// clang-format on
inline constexpr size_t effect_value_key_count = std::size(effect_value_keys);
// `chance` has no row above, because it fills the block's record and reaches no handler, so it is
// added here as the one extra key. The rows give 61 text, 15 number, 21 integer and 4 yes/no keys,
// 101 in all, and 101 + 1 = 102. A new or dropped row stops the build until this total is changed
// with it. The total counts spellings and not handlers: `railroad` and `infrastructure` are two
// rows that reach one handler, and so are `immigrator`, `immigrator_selector` and
// `province_immigrator`, three rows for one.
static_assert(effect_value_key_count + 1 == 102, "the value keys of an effect block, with `chance`");

// The keys whose value is a block of named fields (read by the sub-parsers of effect/arguments.hpp),
// and the two inline event keys.
inline constexpr std::string_view effect_block_keys[] = {"war", "ideology", "relation", "modify_relation", "sub_unit",
	"casus_belli", "add_casus_belli", "remove_casus_belli", "this_remove_casus_belli", "add_war_goal", "diplomatic_influence",
	"define_general", "define_admiral", "upper_house", "dominant_issue", "move_issue_percentage", "party_loyalty",
	"scaled_militancy", "scaled_consciousness", "trigger_revolt", "set_variable", "change_variable", "country_event",
	"province_event", "add_country_modifier", "add_province_modifier", "build_bank_in_capital", "build_fort_in_capital",
	"build_railway_in_capital", "build_university_in_capital", "lambda_country_event", "lambda_province_event"};
// Taken from the array itself, so it follows any edit of the list. It can't simply be added to the
// value key count to get the number of distinct keys: `country_event`, `province_event`,
// `add_country_modifier` and `add_province_modifier` stand in both lists, since each may be given
// either a single value or a block. That makes 101 + 32 - 4 = 129 different names, or 130 with
// `chance`. Which list applies to those four depends on the form of the value, so the name alone
// doesn't settle it, and renaming one of them means changing both lists.
inline constexpr size_t effect_block_key_count = std::size(effect_block_keys);
// The array takes its size from its initialiser, so a lost entry would otherwise compile without
// notice. A forgotten comma is the subtle case: two neighbouring string literals join into one, so
// "war" "ideology" would become the single key `warideology`, the count would fall to 31 and the
// build would stop here. Only the number is compared, so swapping one name for another passes, and
// spelling has to be checked by eye. Adding a block key means raising the 32 in the same edit.
static_assert(effect_block_key_count == 32);

} // namespace effect::keywords
