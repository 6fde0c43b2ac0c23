// ideologies.txt: ideology groups and their ideologies (first pass), then each ideology's body with
// its colour, date and reform weights (second pass) and the conservative ideology.
#include "core/state.hpp"
#include "parsing/definitions/colours.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/politics/politics_support.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

struct ideology_group_context {
	scenario_building_context& outer_context;
	dcon::ideology_group_id id;
};

struct individual_ideology_context {
	scenario_building_context& outer_context;
	dcon::ideology_id id;
};

// One ideology group's body: every group key is an ideology, made here and kept for the second pass.
void parse_ideology_group(token_generator& gen, error_handler& err, ideology_group_context& context);

// An ideology of the group; its body is read again once every name exists. The container holds
// at most 64 ideologies (a government's allowed ideologies are one bit each of a 64-bit set): a
// 65th is refused, its body skipped.
void make_ideology(ideology_group_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.outer_context.state;
	auto& container = state.container;
	if(!has_room_for(err, container.ideology_size(), container.ideology.capacity, "ideologies", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_ideology();
	container.ideology.name[id] = state.add_key_win1252(name);
	container.ideology_set_ideology_group(id, context.id);
	context.outer_context.map_of_ideologies.insert_or_assign(name, pending_content<dcon::ideology_id>{gen, id});
	gen.discard_group();
}

inline constexpr auto ideology_group_block = make_block<no_result, ideology_group_context>(any_group<&make_ideology>());

void make_ideology_group(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& container = context.state.container;
	if(!has_room_for(err, container.ideology_group_size(), container.ideology_group.capacity, "ideology groups", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_ideology_group();
	container.ideology_group.name[id] = context.state.add_key_win1252(name);
	context.map_of_ideology_group_names.insert_or_assign(name, id);
	ideology_group_context group{context, id};
	parse_ideology_group(gen, err, group);
}

inline constexpr auto ideologies_file_block = make_block<no_result, scenario_building_context>(any_group<&make_ideology_group>());

// ---- second pass ----

auto& ideology_rows(individual_ideology_context& c) {
	return c.outer_context.state.container.ideology;
}
void set_colour(individual_ideology_context& c, uint32_t colour) {
	ideology_rows(c).color[c.id] = colour;
}
void set_date(individual_ideology_context& c, sys::year_month_day date) {
	ideology_rows(c).activation_date[c.id] = sys::date(date, c.outer_context.state.start_date);
}
void set_civilized(individual_ideology_context& c, bool v) {
	ideology_rows(c).is_civilized_only.set(c.id, v);
}
void set_uncivilized(individual_ideology_context& c, bool v) {
	ideology_rows(c).is_civilized_only.set(c.id, !v);
}
void set_can_reduce_militancy(individual_ideology_context& c, bool v) {
	if(v)
		c.outer_context.state.culture_definitions.conservative = c.id;
}
template<auto column>
void set_reform_weight(individual_ideology_context& c, dcon::value_modifier_key key) {
	(ideology_rows(c).*column)[c.id] = key;
}
// Without a date the ideology exists from the start.
void enable_undated(individual_ideology_context& c) {
	if(!ideology_rows(c).activation_date[c.id])
		ideology_rows(c).enabled.set(c.id, true);
}

using ik = dcon::detail::ideology_kind;
constexpr auto reform_weight = &read_value_modifier<slot::nation, slot::nation, slot::empty, individual_ideology_context>;

inline constexpr auto ideology_block = make_block<no_result, individual_ideology_context>(
	value<&set_date>("date"),
	value<&set_civilized>("civilized"),
	value<&set_uncivilized>("uncivilized"),
	value<&set_can_reduce_militancy>("can_reduce_militancy"),
	group<&parse_color<individual_ideology_context>, &set_colour>("color"),
	group<reform_weight, &set_reform_weight<&ik::add_political_reform>>("add_political_reform"),
	group<reform_weight, &set_reform_weight<&ik::remove_political_reform>>("remove_political_reform"),
	group<reform_weight, &set_reform_weight<&ik::add_social_reform>>("add_social_reform"),
	group<reform_weight, &set_reform_weight<&ik::remove_social_reform>>("remove_social_reform"),
	group<reform_weight, &set_reform_weight<&ik::add_military_reform>>("add_military_reform"),
	group<reform_weight, &set_reform_weight<&ik::add_economic_reform>>("add_economic_reform"),
	finish<&enable_undated>());

// Second pass: one ideology's body (colour, date, civilised, reform weights, conservative).
void parse_ideology(token_generator& gen, error_handler& err, individual_ideology_context& context) {
	(void)parse_block(ideology_block, gen, err, context);
}

} // namespace

void read_pending_ideology(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::ideology_id id) {
	individual_ideology_context c{context, id};
	parse_ideology(gen, err, c);
}

void find_conservative_ideology(error_handler& err, scenario_building_context& context) {
	static constexpr auto by_name = make_report("conservative ideology lacks \"can_reduce_militancy = 1\" key\n");
	static constexpr auto none = make_report(
		"no ideology can reduce militancy (can_reduce_militancy) and none is named conservative: the rules that need one leave it out\n");
	auto& conservative = context.state.culture_definitions.conservative;
	if(!conservative) {
		if(auto const* found = context.map_of_ideologies.find(std::string_view("conservative"))) {
			conservative = found->id;
			err.warning(by_name, {}, 0);
		}
	}
	// A world of its own ideologies plays without one: every reader takes "none" as no such ideology.
	if(!conservative)
		err.warning(none, {}, 0);
}

namespace {

void parse_ideology_group(token_generator& gen, error_handler& err, ideology_group_context& context) {
	parse_block(ideology_group_block, gen, err, context);
}

} // namespace

void parse_ideologies_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(ideologies_file_block, gen, err, context);
}

} // namespace parsers
