// War history: a war's sides and goals from dated blocks, made into a war once the file is read.
#include <algorithm>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "parsing/history/war_blocks.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "scenario/history/history.hpp"
#include "scenario/history/history_common.hpp"

namespace parsers {

namespace {

// Kept letter for letter, "type type" and double space included: the text existing logs show.
constexpr auto invalid_cb = make_report("invalid cb type type ", report::name, " encountered  (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_goal_province = make_report("history wargoal given an invalid province id (", report::file, ", line ",
	report::line, ")\n");
constexpr auto goal_dropped = make_report("war goal without a valid casus belli, actor and receiver dropped (", report::file, ")\n");

} // namespace

void war_history_context::war_add_attacker(std::string_view tag, error_handler& err, int32_t line) {
	dcon::nation_id n;
	if(tag_nation(outer_context, tag, err, line, n) && n)
		attackers.push_back(n);
}

void war_history_context::war_add_defender(std::string_view tag, error_handler& err, int32_t line) {
	dcon::nation_id n;
	if(tag_nation(outer_context, tag, err, line, n) && n)
		defenders.push_back(n);
}

void war_history_context::war_rem_attacker(std::string_view tag, error_handler& err, int32_t line) {
	dcon::nation_id n;
	if(tag_nation(outer_context, tag, err, line, n))
		std::erase(attackers, n);
}

void war_history_context::war_rem_defender(std::string_view tag, error_handler& err, int32_t line) {
	dcon::nation_id n;
	if(tag_nation(outer_context, tag, err, line, n))
		std::erase(defenders, n);
}

void war_history_context::add_war_goal(history_war_goal&& goal) {
	wargoals.push_back(goal);
}

void war_goal_actor(history_war_goal& g, std::string_view tag, error_handler& err, int32_t line, war_history_context& ctx) {
	(void)tag_nation(ctx.outer_context, tag, err, line, g.actor);
}
void war_goal_receiver(history_war_goal& g, std::string_view tag, error_handler& err, int32_t line, war_history_context& ctx) {
	(void)tag_nation(ctx.outer_context, tag, err, line, g.receiver);
}
void war_goal_country(history_war_goal& g, std::string_view tag, error_handler& err, int32_t line, war_history_context& ctx) {
	(void)tag_nation(ctx.outer_context, tag, err, line, g.country);
}

void war_goal_casus_belli(history_war_goal& g, std::string_view name, error_handler& err, int32_t line, war_history_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_cb_types.find(name); found)
		g.casus_belli = found->id;
	else
		err.error(invalid_cb, name, line);
}

void war_goal_state_province(history_war_goal& g, int32_t n, error_handler& err, int32_t line, war_history_context& ctx) {
	if(province_number_in_table(ctx.outer_context, n))
		g.state_province_id = province_of_number(ctx.outer_context, n);
	else
		err.error(invalid_goal_province, {}, line);
}

namespace {

constexpr auto goal_block = make_block<history_war_goal, war_history_context>(value<&war_goal_actor>("actor"),
	value<&war_goal_receiver>("receiver"), value<&war_goal_country>("country"), value<&war_goal_casus_belli>("casus_belli"),
	value<&war_goal_state_province>("state_province_id"));

void war_dated_block(war_history_context& ctx, std::string_view key, token_generator& gen, error_handler& err, int32_t) {
	auto const& state = ctx.outer_context.state;
	// The key's date reader reports on line 0.
	if(history_date_applies(state, history_block_date(state, key, 0, err)))
		parse_war_dated_block(gen, err, ctx);
	else
		gen.discard_group();
}

constexpr auto war_file_block = make_block<no_result, war_history_context>(field<&war_history_context::name>("name"),
	any_group<&war_dated_block>());

} // namespace

history_war_goal war_history_context::parse_history_war_goal(token_generator& gen, error_handler& err, war_history_context& context) {
	return parse_block(goal_block, gen, err, context);
}

namespace {

// The war stands as the history gives it; it is not declared, so nothing of a declaration happens
// (no subject is released or joins, no ally is called, no alliance across the sides breaks, no goal's
// on_add effect runs, nothing is posted). Its rows and the participants' at-war bits are written as
// the war's services leave them.
void make_war(war_history_context& context, error_handler& err) {
	auto& state = context.outer_context.state;
	auto& c = state.container;
	// A goal without its cb type, actor or receiver would make a war goal the rules cannot read.
	std::vector<history_war_goal> goals;
	for(auto const& g : context.wargoals) {
		if(g.casus_belli && g.actor && g.receiver)
			goals.push_back(g);
		else
			err.error(goal_dropped, {}, 0);
	}
	// A nation takes part in a war at most once: a side listed again, or a nation listed on both
	// sides, keeps its first place (attackers before defenders).
	std::vector<dcon::nation_id> attackers;
	std::vector<dcon::nation_id> defenders;
	for(auto const n : context.attackers)
		if(std::find(attackers.begin(), attackers.end(), n) == attackers.end())
			attackers.push_back(n);
	for(auto const n : context.defenders)
		if(std::find(attackers.begin(), attackers.end(), n) == attackers.end() &&
			std::find(defenders.begin(), defenders.end(), n) == defenders.end())
			defenders.push_back(n);
	if(attackers.empty() || defenders.empty() || goals.empty())
		return;
	if(c.war_participant_size() + attackers.size() + defenders.size() > dcon::detail::war_participant_kind::capacity) {
		report_table_full(err, "war participant", 0);
		return;
	}
	std::vector<dcon::wargoal_id> rows;
	for(size_t i = 0; i < goals.size(); ++i) {
		auto const w = c.create_wargoal();
		if(!w) {
			report_table_full(err, "war goal", 0);
			break;
		}
		rows.push_back(w);
	}
	auto const war = rows.empty() ? dcon::war_id{} : c.create_war();
	if(!war) {
		if(!rows.empty())
			report_table_full(err, "war", 0);
		for(auto const w : rows)
			c.delete_wargoal(w);
		return;
	}
	c.war.start_date[war] = sys::date(1);
	c.war.primary_attacker[war] = attackers[0];
	c.war.primary_defender[war] = defenders[0];
	c.war.original_target[war] = defenders[0];
	c.war.is_great.set(war, context.great_war);
	c.war.name[war] = find_text_key(state, "agression_war_name");
	for(auto const n : attackers) {
		c.war_participant.is_attacker.set(c.create_war_participant(war, n), true);
		c.nation.is_at_war.set(n, true);
	}
	for(auto const n : defenders) {
		c.war_participant.is_attacker.set(c.create_war_participant(war, n), false);
		c.nation.is_at_war.set(n, true);
	}
	for(size_t i = 0; i < rows.size(); ++i) {
		auto const& g = goals[i];
		auto const w = rows[i];
		c.wargoal.added_by[w] = g.actor;
		if(g.actor == attackers[0])
			c.war.name[war] = c.cb_type.war_name[g.casus_belli];
		c.wargoal.target_nation[w] = g.receiver;
		c.wargoal.type[w] = g.casus_belli;
		c.wargoal.secondary_nation[w] = g.country;
		c.wargoal.associated_tag[w] = g.country ? c.identity_holder_of_nation(g.country) : dcon::national_identity_id{};
		c.wargoal.associated_state[w] = g.state_province_id ? c.province_get_state(g.state_province_id) : dcon::state_definition_id{};
		c.wargoal_set_war(w, war);
	}
}

} // namespace

void parse_war_history_file(token_generator& gen, error_handler& err, war_history_context& context) {
	parse_file(war_file_block, gen, err, context);
	make_war(context, err);
}

} // namespace parsers
