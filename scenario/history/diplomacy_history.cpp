// Diplomatic history: relation blocks of order-of-battle files and the files of history/diplomacy.
#include <algorithm>
#include <string>

#include "core/state.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "scenario/history/history.hpp"
#include "scenario/history/history_common.hpp"

namespace parsers {

namespace {

struct diplomatic_pair {
	dcon::nation_id first;
	dcon::nation_id second;
	bool outside_dates = false;
};

constexpr auto relation_with_self = make_report("Relation with self (", report::file, " line ", report::line, ")\n");
constexpr auto relation_range = make_report("Relation value ", report::name, " is not between [-200,-200] (", report::file, " line ",
	report::line, ")\n");
constexpr auto level_with_self = make_report("Influence level with self (", report::file, " line ", report::line, ")\n");
constexpr auto level_neutral = make_report("Influence level ", report::name, " defaults to 'neutral' (", report::file, " line ",
	report::line, ")\n");
constexpr auto influence_with_self = make_report("Influence with self (", report::file, " line ", report::line, ")\n");
constexpr auto influence_range = make_report("Influence value ", report::name, " is not between [0,100] (", report::file, " line ",
	report::line, ")\n");
constexpr auto truce_with_self = make_report("Truce with self (", report::file, " line ", report::line, ")\n");
constexpr auto pair_with_self = make_report("Diplomatic relation of a nation with itself ignored (", report::file, " line ",
	report::line, ")\n");
constexpr auto ruler_cycle = make_report("Subject relation that would make a nation rule its own overlord ignored (", report::file,
	" line ", report::line, ")\n");

dcon::diplomatic_relation_id relation_of(sys::state& state, dcon::nation_id a, dcon::nation_id b, error_handler& err, int32_t line) {
	auto& c = state.container;
	auto r = c.find_diplomatic_relation(a, b);
	if(!r) {
		r = c.create_diplomatic_relation(a, b);
		if(!r)
			report_table_full(err, "diplomatic relation", line);
	}
	return r;
}

dcon::gp_relationship_id influence_of(sys::state& state, dcon::nation_id gp, dcon::nation_id target, error_handler& err, int32_t line) {
	auto& c = state.container;
	auto r = c.find_gp_relationship(target, gp);
	if(!r) {
		r = c.create_gp_relationship(target, gp);
		if(!r)
			report_table_full(err, "influence relation", line);
	}
	return r;
}

} // namespace

void oob_relation_value(oob_relationship_context& ctx, int32_t v, error_handler& err, int32_t line) {
	if(ctx.nation == ctx.target) {
		err.warning(relation_with_self, {}, line);
		return;
	}
	if(v < -200 || v > 200) {
		err.warning(relation_range, std::to_string(v), line);
		v = std::clamp(v, -200, 200);
	}
	if(v == 0)
		return;
	auto& state = ctx.outer_context.state;
	if(auto const r = relation_of(state, ctx.nation, ctx.target, err, line); r)
		state.container.diplomatic_relation.value[r] = float(v);
}

void oob_influence_level(oob_relationship_context& ctx, int32_t level, error_handler& err, int32_t line) {
	if(ctx.nation == ctx.target) {
		err.warning(level_with_self, {}, line);
		return;
	}
	// File levels 0..5 to stored levels; 2 (neutral) writes nothing.
	static constexpr int8_t stored[] = {2, 1, -1, 3, 4, 5};
	if(level < 0 || level > 5) {
		err.warning(level_neutral, std::to_string(level), line);
		return;
	}
	if(stored[level] < 0)
		return;
	auto& state = ctx.outer_context.state;
	if(auto const r = influence_of(state, ctx.nation, ctx.target, err, line); r)
		state.container.gp_relationship.status[r] = uint8_t(stored[level]);
}

void oob_influence_value(oob_relationship_context& ctx, float v, error_handler& err, int32_t line) {
	if(ctx.nation == ctx.target) {
		err.warning(influence_with_self, {}, line);
		return;
	}
	auto& state = ctx.outer_context.state;
	if(v != 0.0f) {
		if(auto const r = influence_of(state, ctx.nation, ctx.target, err, line); r)
			state.container.gp_relationship.influence[r] = v;
	}
	if(v < 0.0f || v > 100.0f)
		err.warning(influence_range, fixed_six(double(v)), line);
}

void oob_truce_until(oob_relationship_context& ctx, sys::year_month_day d, error_handler& err, int32_t line) {
	if(ctx.nation == ctx.target) {
		err.warning(truce_with_self, {}, line);
		return;
	}
	auto& state = ctx.outer_context.state;
	if(auto const r = relation_of(state, ctx.nation, ctx.target, err, line); r)
		state.container.diplomatic_relation.truce_until[r] = sys::date(d, state.start_date);
}

namespace {

constexpr auto relationship_block = make_block<no_result, oob_relationship_context>(value<&oob_relation_value>("value"),
	value<&oob_influence_level>("level"), value<&oob_influence_value>("influence_value"),
	value<&oob_truce_until>("truce_until"), ignore_value("military_access"));

} // namespace

void parse_oob_relationship(token_generator& gen, error_handler& err, oob_relationship_context& context) {
	parse_block(relationship_block, gen, err, context);
}

// ---- diplomacy files ----

namespace {

int64_t current_day(sys::state const& state) {
	return state.start_date + int64_t(state.current_date.value) - 1;
}

void pair_start_date(diplomatic_pair& p, sys::year_month_day d, scenario_building_context& ctx) {
	if(current_day(ctx.state) < sys::year_month_day_to_days(d))
		p.outside_dates = true;
}

void pair_end_date(diplomatic_pair& p, sys::year_month_day d, scenario_building_context& ctx) {
	if(sys::year_month_day_to_days(d) <= current_day(ctx.state))
		p.outside_dates = true;
}

} // namespace

void diplomacy_first(diplomatic_pair& p, std::string_view tag, error_handler& err, int32_t line, scenario_building_context& ctx) {
	(void)tag_nation(ctx, tag, err, line, p.first);
}

void diplomacy_second(diplomatic_pair& p, std::string_view tag, error_handler& err, int32_t line, scenario_building_context& ctx) {
	(void)tag_nation(ctx, tag, err, line, p.second);
}

namespace {

constexpr auto pair_block = make_block<diplomatic_pair, scenario_building_context>(value<&diplomacy_first>("first"),
	value<&diplomacy_second>("second"), value<&pair_start_date>("start_date"), value<&pair_end_date>("end_date"));

} // namespace

diplomatic_pair parse_diplomatic_pair(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(pair_block, gen, err, context);
}

namespace {

// The pair when it applies: in force, both nations set and two different nations.
bool applies(diplomatic_pair const& p, error_handler& err, int32_t line) {
	if(p.outside_dates || !p.first || !p.second)
		return false;
	if(p.first == p.second) {
		// A nation allied with or subject to itself would make loops of overlords and self relations.
		err.warning(pair_with_self, {}, line);
		return false;
	}
	return true;
}

// The pair's relation is allied. The alliance and subject counts are derived values that no save
// holds: the build leaves them to the rules' recount from the relations (as a load must), so that a
// built game and the same game loaded agree.
void make_alliance(scenario_building_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	auto const p = parse_diplomatic_pair(gen, err, ctx);
	if(!applies(p, err, line))
		return;
	if(auto const r = relation_of(ctx.state, p.first, p.second, err, line); r)
		ctx.state.container.diplomatic_relation.are_allied.set(r, true);
}

// The second nation becomes the first's subject, replacing any earlier overlord, even when either
// owns nothing yet. A pair that would make a nation rule its own overlord is refused: every walk up
// or down a chain of subjects would go round for ever.
bool make_subject(scenario_building_context& ctx, diplomatic_pair const& p, error_handler& err, int32_t line) {
	if(!applies(p, err, line))
		return false;
	auto& state = ctx.state;
	if(nations::rules_over(state, p.second, p.first)) {
		err.warning(ruler_cycle, {}, line);
		return false;
	}
	state.container.nation_set_ruler(p.second, p.first);
	return true;
}

void make_substate(scenario_building_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	auto const p = parse_diplomatic_pair(gen, err, ctx);
	if(make_subject(ctx, p, err, line))
		ctx.state.container.nation.is_substate.set(p.second, true);
}

} // namespace

void make_vassal_relation(scenario_building_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	(void)make_subject(ctx, parse_diplomatic_pair(gen, err, ctx), err, line);
}

namespace {

constexpr auto diplomacy_file_block = make_block<no_result, scenario_building_context>(group_reader<&make_alliance>("alliance"),
	group_reader<&make_vassal_relation>("vassal"), group_reader<&make_vassal_relation>("union"),
	group_reader<&make_substate>("substate"));

} // namespace

void parse_diplomacy_history_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(diplomacy_file_block, gen, err, context);
}

} // namespace parsers
