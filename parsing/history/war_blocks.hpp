// Dated blocks of war history files and the goal groups of the war effect: their key tables.
//
// The handlers belong to the war history and effect code, as members of the context type C:
//   void war_add_attacker / war_add_defender / war_rem_attacker / war_rem_defender
//       (std::string_view tag, error_handler&, int32_t line)
//   bool great_war, set by world_war
//   static goal parse_history_war_goal(token_generator&, error_handler&, C&), read after "{" through "}"
//   void add_war_goal(goal&&)
//   static void effect_war_goal_country / effect_war_goal_casus_belli
//       (war_effect_goal&, std::string_view, error_handler&, int32_t line, C&)
//   static void effect_war_goal_province(war_effect_goal&, int32_t, error_handler&, int32_t line, C&)
#pragma once
#include <string_view>

#include "core/data_container_ids.hpp"
#include "parsing/text/block_parser.hpp"

namespace parsers {

// One goal group of the war effect; all none or false until its keys fill it.
struct war_effect_goal {
	dcon::cb_type_id casus_belli;
	dcon::national_identity_id tag;
	bool tag_is_this = false;
	bool tag_is_from = false;
	dcon::province_id state_province;
	bool test_end_war = false;
	bool call_allies_cb = false;
};

namespace war_blocks_detail {

template<typename C>
inline constexpr auto dated_block = make_block<no_result, C>(value<&C::war_add_attacker>("add_attacker"),
	value<&C::war_add_defender>("add_defender"), value<&C::war_rem_attacker>("rem_attacker"),
	value<&C::war_rem_defender>("rem_defender"), field<&C::great_war>("world_war"),
	group<&C::parse_history_war_goal, &C::add_war_goal>("war_goal"));

template<typename C>
inline constexpr auto effect_goal_block = make_block<war_effect_goal, C>(value<&C::effect_war_goal_country>("tag"),
	value<&C::effect_war_goal_country>("target"), value<&C::effect_war_goal_country>("country"),
	value<&C::effect_war_goal_casus_belli>("casus_belli"), value<&C::effect_war_goal_province>("state_province_id"));

} // namespace war_blocks_detail

// One dated group of a war history file, after its "{", through its "}".
template<typename C>
void parse_war_dated_block(token_generator& gen, error_handler& err, C& ctx) {
	parse_block(war_blocks_detail::dated_block<C>, gen, err, ctx);
}

// One attacker_goal / defender_goal group of the war effect, after its "{", through its "}".
template<typename C>
war_effect_goal parse_war_effect_goal(token_generator& gen, error_handler& err, C& ctx) {
	return parse_block(war_blocks_detail::effect_goal_block<C>, gen, err, ctx);
}

} // namespace parsers
