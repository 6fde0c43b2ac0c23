// Orders of battle: a nation's armies, navies, regiments, ships and leaders, and its relation blocks.
#include <string>
#include <vector>

#include "core/state.hpp"
#include "gamerules/military/units.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "scenario/history/history.hpp"
#include "scenario/history/history_common.hpp"
#include "scenario/registries.hpp"

namespace parsers {

namespace {

struct army_context {
	scenario_building_context& outer_context;
	dcon::army_id id;
	dcon::nation_id nation;
};

struct navy_context {
	scenario_building_context& outer_context;
	dcon::navy_id id;
	dcon::nation_id nation;
};

struct regiment_context {
	scenario_building_context& outer_context;
	dcon::regiment_id id;
};

struct ship_context {
	scenario_building_context& outer_context;
	dcon::ship_id id;
};

struct oob_leader {
	float prestige = 0.0f;
	dcon::unit_name_id name;
	sys::date since;
	dcon::leader_trait_id personality;
	dcon::leader_trait_id background;
	bool is_land = true;
};

// An army or navy group, after its "{": the unit of the context's nation, read through its "}".
// Armies and navies may nest in the file; each is still its nation's own unit.
template<typename C>
void make_oob_army(C& context, token_generator& gen, error_handler& err, int32_t line);
template<typename C>
void make_oob_navy(C& context, token_generator& gen, error_handler& err, int32_t line);

constexpr auto province_too_large = make_report("Province id ", report::name, " is too large (", report::file, " line ",
	report::line, ")\n");
constexpr auto no_soldiers = make_report("No soldiers in province regiment comes from (", report::file, " line ", report::line,
	")\n");
constexpr auto invalid_unit_type = make_report("Invalid unit type ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto admiral_in_army = make_report("Cannot attach an admiral to an army (", report::file, " line ", report::line, ")\n");
constexpr auto general_in_navy = make_report("Cannot attach an general to a navy (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_trait = make_report("Invalid leader trait ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto neither_land_nor_sea = make_report("Leader of type neither land nor sea (", report::file, " line ", report::line,
	")\n");
// Kept letter for letter, double space included: the text existing logs show.
constexpr auto invalid_tag_key = make_report("invalid tag ", report::name, " encountered  (", report::file, ")\n");
constexpr auto regiment_without_type = make_report("Army defined in ", report::name,
	" has a regiment, that does not have a valid type (", report::file, ")\n");
constexpr auto ship_without_type = make_report("Navy defined in ", report::name, " has a ship, that does not have a valid type (",
	report::file, ")\n");

std::string_view nation_name(sys::state const& state, dcon::nation_id n) {
	auto const identity = state.container.identity_holder_of_nation(n);
	return identity ? state.to_string_view(state.container.national_identity.name[identity]) : std::string_view{};
}

// True when the number lies inside the province number table; a number outside it is reported.
bool number_in_table(scenario_building_context& context, int32_t n, error_handler& err, int32_t line) {
	if(province_number_in_table(context, n))
		return true;
	err.error(province_too_large, std::to_string(n), line);
	return false;
}

} // namespace

// ---- leaders ----

void oob_leader_personality(oob_leader& l, std::string_view name, error_handler& err, int32_t line, oob_file_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_leader_traits.find(name); found)
		l.personality = *found;
	else
		err.error(invalid_trait, name, line);
}

void oob_leader_background(oob_leader& l, std::string_view name, error_handler& err, int32_t line, oob_file_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_leader_traits.find(name); found)
		l.background = *found;
	else
		err.error(invalid_trait, name, line);
}

void oob_leader_type(oob_leader& l, std::string_view value, error_handler& err, int32_t line, oob_file_context&) {
	if(is_fixed_token_ci(value, "land"))
		l.is_land = true;
	else if(is_fixed_token_ci(value, "sea"))
		l.is_land = false;
	else
		err.error(neither_land_nor_sea, {}, line);
}

namespace {

void leader_name(oob_leader& l, std::string_view name, oob_file_context& ctx) {
	l.name = add_unit_name(ctx.outer_context.state, name);
}
void leader_date(oob_leader& l, sys::year_month_day d, oob_file_context& ctx) {
	l.since = sys::date(d, ctx.outer_context.state.start_date);
}

constexpr auto leader_block = make_block<oob_leader, oob_file_context>(value<&leader_name>("name"), value<&leader_date>("date"),
	value<&oob_leader_type>("type"), value<&oob_leader_personality>("personality"),
	value<&oob_leader_background>("background"), field<&oob_leader::prestige>("prestige"), ignore_value("picture"));

// A leader row of the nation, or null after a report when the table is full.
dcon::leader_id make_leader(sys::state& state, oob_leader const& l, dcon::nation_id n, error_handler& err, int32_t line) {
	auto& c = state.container;
	auto const id = c.create_leader();
	if(!id) {
		report_table_full(err, "leader", line);
		return id;
	}
	c.leader.name[id] = l.name;
	c.leader.personality[id] = l.personality;
	c.leader.background[id] = l.background;
	c.leader.since[id] = l.since;
	c.leader.prestige[id] = l.prestige;
	c.leader.is_admiral.set(id, !l.is_land);
	c.leader_set_nation(id, n);
	return id;
}

} // namespace

oob_leader parse_oob_leader(token_generator& gen, error_handler& err, oob_file_context& ctx) {
	return parse_block(leader_block, gen, err, ctx);
}

void make_oob_leader(oob_file_context& ctx, oob_leader&& l, error_handler& err, int32_t line) {
	(void)make_leader(ctx.outer_context.state, l, ctx.nation, err, line);
}

void oob_army_leader(army_context& ctx, oob_leader&& l, error_handler& err, int32_t line) {
	if(!l.is_land) {
		err.error(admiral_in_army, {}, line);
		return;
	}
	if(auto const id = make_leader(ctx.outer_context.state, l, ctx.nation, err, line); id)
		ctx.outer_context.state.container.army_set_general(ctx.id, id);
}

void oob_navy_leader(navy_context& ctx, oob_leader&& l, error_handler& err, int32_t line) {
	if(l.is_land) {
		err.error(general_in_navy, {}, line);
		return;
	}
	if(auto const id = make_leader(ctx.outer_context.state, l, ctx.nation, err, line); id)
		ctx.outer_context.state.container.navy_set_admiral(ctx.id, id);
}

// ---- regiments and ships ----

void oob_regiment_type(regiment_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_unit_types.find(name); found)
		ctx.outer_context.state.container.regiment.type[ctx.id] = *found;
	else
		err.error(invalid_unit_type, name, line);
}

void oob_ship_type(ship_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_unit_types.find(name); found)
		ctx.outer_context.state.container.ship.type[ctx.id] = *found;
	else
		err.error(invalid_unit_type, name, line);
}

void oob_regiment_home(regiment_context& ctx, int32_t n, error_handler& err, int32_t line) {
	if(!number_in_table(ctx.outer_context, n, err, line))
		return;
	auto& state = ctx.outer_context.state;
	auto& c = state.container;
	// A number no province has is a province without soldiers.
	if(auto const home = province_of_number(ctx.outer_context, n); home) {
		for(auto const p : c.pop_location_of_province(home)) {
			if(c.pop.poptype[p] == state.culture_definitions.soldiers) {
				c.regiment_set_pop(ctx.id, p);
				return;
			}
		}
	}
	err.warning(no_soldiers, {}, line);
}

namespace {

void regiment_name(regiment_context& ctx, std::string_view name) {
	ctx.outer_context.state.container.regiment.name[ctx.id] = add_unit_name(ctx.outer_context.state, name);
}
void ship_name(ship_context& ctx, std::string_view name) {
	ctx.outer_context.state.container.ship.name[ctx.id] = add_unit_name(ctx.outer_context.state, name);
}

constexpr auto regiment_block = make_block<no_result, regiment_context>(value<&regiment_name>("name"),
	value<&oob_regiment_type>("type"), value<&oob_regiment_home>("home"));
constexpr auto ship_block = make_block<no_result, ship_context>(value<&ship_name>("name"), value<&oob_ship_type>("type"));

} // namespace

void parse_oob_regiment(token_generator& gen, error_handler& err, regiment_context& ctx) {
	parse_block(regiment_block, gen, err, ctx);
}

void parse_oob_ship(token_generator& gen, error_handler& err, ship_context& ctx) {
	parse_block(ship_block, gen, err, ctx);
}

// ---- armies and navies ----

void oob_army_location(army_context& ctx, int32_t n, error_handler& err, int32_t line) {
	// A number no province has leaves the army without a location.
	if(number_in_table(ctx.outer_context, n, err, line))
		ctx.outer_context.state.container.army_set_location(ctx.id, province_of_number(ctx.outer_context, n));
}

void oob_navy_location(navy_context& ctx, int32_t n, error_handler& err, int32_t line) {
	if(number_in_table(ctx.outer_context, n, err, line))
		ctx.outer_context.state.container.navy_set_location(ctx.id, province_of_number(ctx.outer_context, n));
}

namespace {


void army_name(army_context& ctx, std::string_view name) {
	ctx.outer_context.state.container.army.name[ctx.id] = add_unit_name(ctx.outer_context.state, name);
}
void navy_name(navy_context& ctx, std::string_view name) {
	ctx.outer_context.state.container.navy.name[ctx.id] = add_unit_name(ctx.outer_context.state, name);
}

void army_regiment(army_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	auto& state = ctx.outer_context.state;
	// The rule's regiment: full strength and organisation, the nation's starting experience (none
	// while the scenario is built); its type is read from the block.
	auto const r = military::create_regiment(state, ctx.nation, dcon::unit_type_id{});
	if(!r) {
		report_table_full(err, "regiment", line);
		gen.discard_group();
		return;
	}
	state.container.regiment_set_army(r, ctx.id);
	regiment_context rc{ctx.outer_context, r};
	parse_oob_regiment(gen, err, rc);
}

void navy_ship(navy_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	auto& c = ctx.outer_context.state.container;
	auto const s = c.create_ship();
	if(!s) {
		report_table_full(err, "ship", line);
		gen.discard_group();
		return;
	}
	c.ship.strength[s] = 1.0f;
	c.ship.org[s] = 1.0f;
	c.ship_set_navy(s, ctx.id);
	ship_context sc{ctx.outer_context, s};
	parse_oob_ship(gen, err, sc);
}

template<typename C, auto attach>
void body_leader(C& ctx, token_generator& gen, error_handler& err, int32_t line) {
	oob_file_context lc{ctx.outer_context, ctx.nation};
	attach(ctx, parse_oob_leader(gen, err, lc), err, line);
}

constexpr auto army_body = make_block<no_result, army_context>(value<&army_name>("name"), value<&oob_army_location>("location"),
	group_reader<&army_regiment>("regiment"), group_reader<&body_leader<army_context, &oob_army_leader>>("leader"),
	group_reader<&make_oob_army<army_context>>("army"), group_reader<&make_oob_navy<army_context>>("navy"));

constexpr auto navy_body = make_block<no_result, navy_context>(value<&navy_name>("name"), value<&oob_navy_location>("location"),
	group_reader<&navy_ship>("ship"), group_reader<&body_leader<navy_context, &oob_navy_leader>>("leader"),
	group_reader<&make_oob_army<navy_context>>("army"), group_reader<&make_oob_navy<navy_context>>("navy"));

} // namespace

void parse_army_body(token_generator& gen, error_handler& err, army_context& ctx) {
	parse_block(army_body, gen, err, ctx);
}

void parse_navy_body(token_generator& gen, error_handler& err, navy_context& ctx) {
	parse_block(navy_body, gen, err, ctx);
}

namespace {

// Units left without a type are reported, then deleted: the rules read a unit's type definition.
void make_army(token_generator& gen, error_handler& err, scenario_building_context& outer, dcon::nation_id nation) {
	int32_t const line = gen.current_line;
	auto& state = outer.state;
	auto& c = state.container;
	auto const a = c.create_army();
	if(!a) {
		report_table_full(err, "army", line);
		gen.discard_group();
		return;
	}
	c.army_control_set_controller(a, nation);
	army_context ctx{outer, a, nation};
	parse_army_body(gen, err, ctx);
	std::vector<dcon::regiment_id> typeless;
	for(auto const r : c.army_membership_of_army(a)) {
		if(!c.regiment.type[r]) {
			err.error(regiment_without_type, nation_name(state, nation), line);
			typeless.push_back(r);
		}
	}
	for(auto const r : typeless)
		c.delete_regiment(r);
}

void make_navy(token_generator& gen, error_handler& err, scenario_building_context& outer, dcon::nation_id nation) {
	int32_t const line = gen.current_line;
	auto& state = outer.state;
	auto& c = state.container;
	auto const n = c.create_navy();
	if(!n) {
		report_table_full(err, "navy", line);
		gen.discard_group();
		return;
	}
	c.navy_control_set_controller(n, nation);
	navy_context ctx{outer, n, nation};
	parse_navy_body(gen, err, ctx);
	std::vector<dcon::ship_id> typeless;
	for(auto const s : c.navy_membership_of_navy(n)) {
		if(!c.ship.type[s]) {
			err.error(ship_without_type, nation_name(state, nation), line);
			typeless.push_back(s);
		}
	}
	for(auto const s : typeless)
		c.delete_ship(s);
}

template<typename C>
void make_oob_army(C& ctx, token_generator& gen, error_handler& err, int32_t) {
	make_army(gen, err, ctx.outer_context, ctx.nation);
}
template<typename C>
void make_oob_navy(C& ctx, token_generator& gen, error_handler& err, int32_t) {
	make_navy(gen, err, ctx.outer_context, ctx.nation);
}

} // namespace

// ---- the file ----

dcon::nation_id oob_file_nation(scenario_building_context& context, std::string_view file_name, error_handler& err) {
	static constexpr auto invalid = make_report("invalid tag ", report::name, " encountered while scanning oob files\n");
	static constexpr auto dead = make_report("dead tag ", report::name, " encountered while scanning oob files\n");
	if(file_name.size() < 3)
		return dcon::nation_id{};
	auto const tag = file_name.substr(0, 3);
	auto const identity = identity_of_tag(context, tag);
	if(!identity) {
		err.warning(invalid, tag, 0);
		return dcon::nation_id{};
	}
	auto const n = context.state.container.national_identity_get_holder(identity);
	if(!n)
		err.warning(dead, tag, 0);
	return n;
}

void make_oob_relationship(oob_file_context& ctx, std::string_view key, token_generator& gen, error_handler& err, int32_t) {
	auto const identity = identity_of_tag(ctx.outer_context, key);
	if(!identity) {
		err.error(invalid_tag_key, key, 0);
		gen.discard_group();
		return;
	}
	auto const target = ctx.outer_context.state.container.national_identity_get_holder(identity);
	if(!target) {
		gen.discard_group();
		return;
	}
	oob_relationship_context rc{ctx.outer_context, ctx.nation, target};
	parse_oob_relationship(gen, err, rc);
}

namespace {

constexpr auto oob_file_block = make_block<no_result, oob_file_context>(ignore_group("ai"),
	group_reader<&make_oob_army<oob_file_context>>("army"), group_reader<&make_oob_navy<oob_file_context>>("navy"),
	group<&parse_oob_leader, &make_oob_leader>("leader"), any_group<&make_oob_relationship>());

} // namespace

void parse_oob_file(token_generator& gen, error_handler& err, oob_file_context& context) {
	parse_file(oob_file_block, gen, err, context);
}

} // namespace parsers
