// Religions of common/religion.txt and culture groups and cultures of common/cultures.txt.
#include "core/state.hpp"
#include "parsing/definitions/colours.hpp"
#include "platform/code_pages.hpp"
#include "scenario/culture/culture.hpp"
#include "scenario/registries.hpp"

namespace parsers {
namespace {

// Turns two definition files into rows of the state's container through nested block tables. A
// handler for a named block creates a row, enters its name in a map of the build context, then
// parses the block's body with a small context that carries the new id, so the column entries
// write straight into that row. Religions sit two levels deep in their file, cultures sit inside
// culture groups. National tags and leader graphics are looked up while cultures are read, so both
// maps must be filled before parse_cultures_file runs.
constexpr auto too_many_religions = make_report("Too many religions: ", report::name, " was not created (", report::file,
	" line ", report::line, ")\n");
constexpr auto too_many_cultures = make_report("Too many cultures: ", report::name, " was not created (", report::file,
	" line ", report::line, ")\n");
constexpr auto too_many_culture_groups = make_report("Too many culture groups: ", report::name, " was not created (",
	report::file, " line ", report::line, ")\n");
constexpr auto unknown_tag = make_report("Unknown national tag in file ", report::file, " line ", report::line, "\n");
constexpr auto unknown_leader = make_report("Unknown leader type ", report::name, " in file ", report::file, " line ",
	report::line, "\n");

// Each limit is tested before a row is created, so it is the highest count that can exist: with
// 125 religions one more is made, with 126 the next block is reported and skipped.
constexpr uint32_t religion_capacity = 126;
constexpr uint32_t culture_capacity = 2800;
constexpr uint32_t culture_group_capacity = 255;

// ---- religions ----

auto& religion_rows(religion_context& c) {
	return c.outer_context.state.container.religion;
}
using rk = dcon::detail::religion_kind;
inline constexpr auto religion_block = make_block<no_result, religion_context>(
	group_column<&parse_fractional_color<religion_context>, &religion_rows, &rk::color>("color"),
	column<&religion_rows, &rk::icon, &parse_int>("icon"),
	column<&religion_rows, &rk::is_pagan>("pagan"));

// A repeated name is not merged: it gets a second row, and the name map then points to the later
// one while the earlier row stays in the container.
void make_religion(scenario_building_context& ctx, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& container = ctx.state.container;
	if(container.religion_size() >= religion_capacity) {
		err.error(too_many_religions, name, line);
		// The body has to be consumed even when no row is made, or its contents would be read as
		// further entries of the enclosing group.
		gen.discard_group();
		return;
	}
	auto const id = container.create_religion();
	container.religion.name[id] = ctx.state.add_key_win1252(name);
	ctx.map_of_religion_names.insert_or_assign(name, id);
	religion_context inner{id, ctx};
	parse_religion(gen, err, inner);
}
inline constexpr auto religion_group_block = make_block<no_result, scenario_building_context>(any_group<&make_religion>());

// The group's own name is dropped, so religions of different groups end up in one flat list.
void on_religion_group(scenario_building_context& ctx, std::string_view, token_generator& gen, error_handler& err, int32_t) {
	parse_religion_group(gen, err, ctx);
}
inline constexpr auto religion_file = make_block<no_result, scenario_building_context>(any_group<&on_religion_group>());

// ---- cultures ----

void add_name(names_list_context& c, std::string_view name) {
	auto& state = c.outer_context.state;
	auto const id = add_unit_name(state, name);
	if(c.first_names)
		state.container.culture.first_names.push_back(c.id, id);
	else
		state.container.culture.last_names.push_back(c.id, id);
}
inline constexpr auto names_list_block = make_block<no_result, names_list_context>(free_value<&add_name>());

auto& culture_rows(culture_context& c) {
	return c.outer_context.state.container.culture;
}
using ck = dcon::detail::culture_kind;
// One reader serves both keys; the template argument becomes the first_names flag by which
// add_name picks the list to append to.
template<bool first>
void read_names(culture_context& c, token_generator& gen, error_handler& err, int32_t) {
	names_list_context names{c.id, first, c.outer_context};
	parse_names_list(gen, err, names);
}
// A block inside a culture whose key the table does not list becomes a culture of its own, a
// sibling and not a child: block B inside culture A of group 3 gets a new row that also belongs to
// group 3.
void make_nested_culture(culture_context& c, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& container = c.outer_context.state.container;
	make_culture(name, container.culture_get_group(c.id), gen, err, line, c.outer_context);
}
inline constexpr auto culture_block = make_block<no_result, culture_context>(
	group_column<&parse_color<culture_context>, &culture_rows, &ck::color>("color"),
	group_reader<&read_names<true>>("first_names"),
	group_reader<&read_names<false>>("last_names"),
	column<&culture_rows, &ck::radicalism, &parse_int>("radicalism"),
	ignore_value("primary"),
	any_group<&make_nested_culture>());

auto& culture_group_rows(culture_group_context& c) {
	return c.outer_context.state.container.culture_group;
}
auto const& leader_graphics_of(culture_group_context& c) {
	return c.outer_context.map_of_leader_graphics;
}
using gk = dcon::detail::culture_group_kind;
void make_group_culture(culture_group_context& c, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	make_culture(name, c.id, gen, err, line, c.outer_context);
}
// Any block under a key not named here is taken as a culture of this group. The union tag and the
// leader name are resolved on the spot, not kept for a later pass.
inline constexpr auto culture_group_block = make_block<no_result, culture_group_context>(
	value<&set_culture_group_union, &parse_tag>("union"),
	column_lookup<&culture_group_rows, &gk::leader, &leader_graphics_of, &unknown_leader>("leader"),
	column<&culture_group_rows, &gk::is_overseas>("is_overseas"),
	ignore_value("unit"),
	any_group<&make_group_culture>());

void make_culture_group(scenario_building_context& ctx, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& container = ctx.state.container;
	if(container.culture_group_size() >= culture_group_capacity) {
		err.error(too_many_culture_groups, name, line);
		gen.discard_group();
		return;
	}
	auto const id = container.create_culture_group();
	container.culture_group.name[id] = ctx.state.add_key_win1252(name);
	// The default must be set before the body is parsed: a group that says nothing is overseas,
	// and one with is_overseas = no overwrites this.
	container.culture_group.is_overseas.set(id, true);
	ctx.map_of_culture_group_names.insert_or_assign(name, id);
	culture_group_context inner{id, ctx};
	parse_culture_group(gen, err, inner);
}
inline constexpr auto cultures_file = make_block<no_result, scenario_building_context>(any_group<&make_culture_group>());

} // namespace

void parse_religion_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(religion_file, gen, err, context);
}

void parse_religion_group(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_block(religion_group_block, gen, err, context);
}

void parse_religion(token_generator& gen, error_handler& err, religion_context& context) {
	(void)parse_block(religion_block, gen, err, context);
}

void parse_cultures_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(cultures_file, gen, err, context);
}

void parse_culture_group(token_generator& gen, error_handler& err, culture_group_context& context) {
	(void)parse_block(culture_group_block, gen, err, context);
}

void parse_culture(token_generator& gen, error_handler& err, culture_context& context) {
	(void)parse_block(culture_block, gen, err, context);
}

void parse_names_list(token_generator& gen, error_handler& err, names_list_context& context) {
	(void)parse_block(names_list_block, gen, err, context);
}

// An unknown tag is reported and the group's identity is left as it was; reading goes on with the
// next entry.
void set_culture_group_union(culture_group_context& context, uint32_t tag, error_handler& err, int32_t line) {
	auto const* identity = context.outer_context.map_of_national_tags.find(tag);
	if(!identity) {
		err.error(unknown_tag, "", line);
		return;
	}
	context.outer_context.state.container.culture_group_set_identity(context.id, *identity);
}

// Reached both from a group's body and from inside another culture's body, so the limit counts
// cultures across all groups together.
void make_culture(std::string_view name, dcon::culture_group_id group, token_generator& gen, error_handler& err, int32_t line,
	scenario_building_context& context) {
	auto& container = context.state.container;
	if(container.culture_size() >= culture_capacity) {
		err.error(too_many_cultures, name, line);
		gen.discard_group();
		return;
	}
	auto const id = container.create_culture();
	container.culture.name[id] = context.state.add_key_win1252(name);
	// The group must be set before the body is parsed, because make_nested_culture reads it back
	// from this row to place the cultures it finds inside.
	container.culture_set_group(id, group);
	context.map_of_culture_names.insert_or_assign(name, id);
	culture_context inner{id, context};
	parse_culture(gen, err, inner);
}

} // namespace parsers
