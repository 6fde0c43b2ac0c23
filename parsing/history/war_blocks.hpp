// Dated blocks of war history files and the goal groups of the war effect: their key tables.
//
// The handlers belong to the war history and effect code and are found by argument-dependent
// lookup in the namespace of the context type C:
//   war_add_attacker / war_add_defender / war_rem_attacker / war_rem_defender
//       (std::string_view tag, error_handler&, int32_t line, C&)
//   parse_war_history_goal(token_generator&, error_handler&, C&) -> goal, appended to C::wargoals
//   C::great_war (bool), set by world_war
//   effect_war_goal_country / effect_war_goal_casus_belli
//       (war_effect_goal&, std::string_view, error_handler&, int32_t line, C&)
//   effect_war_goal_province(war_effect_goal&, int32_t, error_handler&, int32_t line, C&)
#pragma once
#include <string_view>
#include <utility>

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
void add_attacker(no_result&, association_type, std::string_view v, error_handler& err, int32_t line, C& ctx) {
	war_add_attacker(v, err, line, ctx);
}
template<typename C>
void add_defender(no_result&, association_type, std::string_view v, error_handler& err, int32_t line, C& ctx) {
	war_add_defender(v, err, line, ctx);
}
template<typename C>
void rem_attacker(no_result&, association_type, std::string_view v, error_handler& err, int32_t line, C& ctx) {
	war_rem_attacker(v, err, line, ctx);
}
template<typename C>
void rem_defender(no_result&, association_type, std::string_view v, error_handler& err, int32_t line, C& ctx) {
	war_rem_defender(v, err, line, ctx);
}
template<typename C>
void world_war(no_result&, association_type, bool v, error_handler&, int32_t, C& ctx) {
	ctx.great_war = v;
}
template<typename C>
auto war_goal(token_generator& gen, error_handler& err, C& ctx) {
	return parse_war_history_goal(gen, err, ctx);
}
template<typename C>
using war_goal_t = decltype(war_goal<C>(std::declval<token_generator&>(), std::declval<error_handler&>(), std::declval<C&>()));
template<typename C>
void add_war_goal(no_result&, war_goal_t<C>&& goal, error_handler&, int32_t, C& ctx) {
	ctx.wargoals.push_back(std::move(goal));
}

template<typename C>
inline constexpr auto dated_block = make_block<no_result, C>(value<&add_attacker<C>>("add_attacker"),
	value<&add_defender<C>>("add_defender"), value<&rem_attacker<C>>("rem_attacker"), value<&rem_defender<C>>("rem_defender"),
	value<&world_war<C>>("world_war"), group<&war_goal<C>, &add_war_goal<C>>("war_goal"));

template<typename C>
void goal_country(war_effect_goal& g, association_type, std::string_view v, error_handler& err, int32_t line, C& ctx) {
	effect_war_goal_country(g, v, err, line, ctx);
}
template<typename C>
void goal_casus_belli(war_effect_goal& g, association_type, std::string_view v, error_handler& err, int32_t line, C& ctx) {
	effect_war_goal_casus_belli(g, v, err, line, ctx);
}
template<typename C>
void goal_province(war_effect_goal& g, association_type, int32_t v, error_handler& err, int32_t line, C& ctx) {
	effect_war_goal_province(g, v, err, line, ctx);
}

template<typename C>
inline constexpr auto effect_goal_block = make_block<war_effect_goal, C>(value<&goal_country<C>>("tag"),
	value<&goal_country<C>>("target"), value<&goal_country<C>>("country"), value<&goal_casus_belli<C>>("casus_belli"),
	value<&goal_province<C>>("state_province_id"));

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
