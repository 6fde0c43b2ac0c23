// First pass of issues.txt: issue and reform groups, issues, reforms and their options, each
// option's block kept for the second pass; and the issue types taken from the groups afterwards.
#include <algorithm>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics.hpp"
#include "scenario/politics_support.hpp"

namespace parsers {
namespace {

// make_issue_group casts the index found here straight to issue_category, so this order and the
// enumerators' values must agree. With "social_reforms" at index 2, moving it would file its
// issues under another category.
inline constexpr std::array<std::string_view, 5> issue_group_names = {
	"party_issues", "political_reforms", "social_reforms", "military_reforms", "economic_reforms"};

constexpr auto unknown_issue_group = make_report("Unknown issue group ", report::name, " in file ", report::file, "\n");
// The count in this report is always 10, although 11 options fit.
constexpr auto too_many_options = make_report("Option ", report::name, " in file ", report::file, " was the 10th or later option\n");

// Chooses between two tables in make_issue: these two categories make reform rows, the rest make
// issue rows. The two kinds have different id types, contexts and body readers.
bool is_reform_category(issue_category c) noexcept {
	return c == issue_category::military || c == issue_category::economic;
}

// make_issue calls this after ruling out the reform categories, so the default branch stands for
// party, the category that unknown groups get as well.
std::vector<dcon::issue_id>& issue_list(culture::culture_definitions& d, issue_category c) {
	switch(c) {
	case issue_category::political:
		return d.political_issues;
	case issue_category::social:
		return d.social_issues;
	default:
		return d.party_issues;
	}
}

// The option goes into the first empty slot; with all 11 taken it belongs to no issue.
template<typename option_id>
void place_option(std::array<option_id, culture::max_issue_options>& slots, option_id id, std::string_view name, error_handler& err) {
	// A default id marks an empty slot, so options fill the array from the front in file order and
	// no separate count is kept.
	auto const free = std::find(slots.begin(), slots.end(), option_id{});
	if(free == slots.end()) {
		err.error(too_many_options, name, 0);
		return;
	}
	*free = id;
}

inline constexpr auto issue_group_block = make_block<no_result, issue_group_context>(any_group<&make_issue>());

void store_issue_administrative(issue_context& context, bool value) {
	context.outer_context.state.container.issue.is_administrative.set(context.id, value);
}
void store_issue_next_step_only(issue_context& context, bool value) {
	context.outer_context.state.container.issue.is_next_step_only.set(context.id, value);
}
void store_reform_next_step_only(reform_context& context, bool value) {
	context.outer_context.state.container.reform.is_next_step_only.set(context.id, value);
}

// The two flags are written straight to the issue's row through context.id, so they may stand
// before, between or after the options.
inline constexpr auto issue_block = make_block<no_result, issue_context>(value<&store_issue_next_step_only>("next_step_only"),
	value<&store_issue_administrative>("administrative"), any_group<&make_issue_option>());

// Naming "administrative" here sends it to the handler that reports it; its value is not stored.
inline constexpr auto reform_block = make_block<no_result, reform_context>(value<&store_reform_next_step_only>("next_step_only"),
	value<&reject_reform_administrative>("administrative"), any_group<&make_reform_option>());

inline constexpr auto issues_file_block = make_block<no_result, scenario_building_context>(any_group<&make_issue_group>());

} // namespace

void make_issue_group(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	// The search ignores case and gives a negative number for a name not in the list.
	auto const code = find_name_ci(issue_group_names, name);
	if(code < 0)
		err.error(unknown_issue_group, name, line);
	// An unknown group is still read after its error, as party issues, so its entries get rows and
	// later names can refer to them.
	issue_group_context group{context, code < 0 ? issue_category::party : issue_category(code)};
	parse_issue_group(gen, err, group);
}

void parse_issue_group(token_generator& gen, error_handler& err, issue_group_context& context) {
	parse_block(issue_group_block, gen, err, context);
}

// The row, its name entry and its place in the category list are written before the body is read,
// because the options and flags inside need the row's id from their context.
void make_issue(issue_group_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& ctx = context.outer_context;
	auto& state = ctx.state;
	auto& container = state.container;
	if(is_reform_category(context.category)) {
		if(!has_room_for(err, container.reform_size(), container.reform.capacity, "reforms", name, line)) {
			// The body has to be skipped on refusal too; otherwise its tokens would be read as
			// further entries of the group.
			gen.discard_group();
			return;
		}
		auto const id = container.create_reform();
		container.reform.name[id] = state.add_key_win1252(name);
		container.reform.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
		// A name given twice makes two rows. The name then leads to the later one, while both stay
		// in the category's list.
		ctx.map_of_reform_names.insert_or_assign(name, id);
		(context.category == issue_category::military ? state.culture_definitions.military_issues
							      : state.culture_definitions.economic_issues)
			.push_back(id);
		reform_context body{ctx, id};
		parse_reform(gen, err, body);
	} else {
		if(!has_room_for(err, container.issue_size(), container.issue.capacity, "issues", name, line)) {
			gen.discard_group();
			return;
		}
		auto const id = container.create_issue();
		container.issue.name[id] = state.add_key_win1252(name);
		container.issue.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
		ctx.map_of_issue_names.insert_or_assign(name, id);
		issue_list(state.culture_definitions, context.category).push_back(id);
		issue_context body{ctx, id};
		parse_issue(gen, err, body);
	}
}

void parse_issue(token_generator& gen, error_handler& err, issue_context& context) {
	parse_block(issue_block, gen, err, context);
}

void parse_reform(token_generator& gen, error_handler& err, reform_context& context) {
	parse_block(reform_block, gen, err, context);
}

// Makes the row and its texts, then leaves the block for the second pass, since its contents may
// refer to names not read yet. For an option "x" the texts are "x", "movement_x" and "x_desc".
void make_issue_option(issue_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& ctx = context.outer_context;
	auto& state = ctx.state;
	auto& container = state.container;
	if(!has_room_for(err, container.issue_option_size(), container.issue_option.capacity, "issue options", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_issue_option();
	container.issue_option.name[id] = state.add_key_win1252(name);
	container.issue_option.movement_name[id] = state.add_key_win1252_string(joined("movement_", name));
	container.issue_option.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
	// Taken before discard_group, while gen still stands at the start of the option's body; after
	// the skip it would stand past it.
	ctx.map_of_ioptions.insert_or_assign(name, pending_content<dcon::issue_option_id>{gen, id});
	// The list is indexed by the option's row index and grows as needed: an option with index 7
	// makes it 8 entries long.
	if(ctx.declaring_issue_of_ioption.size() <= size_t(id.index()))
		ctx.declaring_issue_of_ioption.resize(size_t(id.index()) + 1);
	ctx.declaring_issue_of_ioption[size_t(id.index())] = context.id;
	// An option refused for lack of a slot keeps its row and its name entry; what it lacks is a
	// place in the issue's array.
	place_option(container.issue.options[context.id], id, name, err);
	gen.discard_group();
}

// Works as make_issue_option does, but a reform option gets no movement text and no record of the
// reform that declared it.
void make_reform_option(reform_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& ctx = context.outer_context;
	auto& state = ctx.state;
	auto& container = state.container;
	if(!has_room_for(err, container.reform_option_size(), container.reform_option.capacity, "reform options", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_reform_option();
	container.reform_option.name[id] = state.add_key_win1252(name);
	container.reform_option.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
	ctx.map_of_roptions.insert_or_assign(name, pending_content<dcon::reform_option_id>{gen, id});
	place_option(container.reform.options[context.id], id, name, err);
	gen.discard_group();
}

// Takes the value as plain text, so whatever was written there leads to this one error rather than
// to a complaint about its form.
void reject_reform_administrative(reform_context&, std::string_view, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Error, only issues can be administrative (", report::file, " line ", report::line, ")\n");
	err.error(form, {}, line);
}

void parse_issues_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(issues_file_block, gen, err, context);
}

// Works from the lists that make_issue fills, so it must run after the issues file is read. Each
// row was put in one list when it was made, so no type written here overwrites another.
void set_issue_types(scenario_building_context& context) {
	auto& container = context.state.container;
	auto const& d = context.state.culture_definitions;
	auto const mark_issues = [&](std::vector<dcon::issue_id> const& list, issue_category c) {
		for(auto id : list)
			container.issue.issue_type[id] = uint8_t(c);
	};
	auto const mark_reforms = [&](std::vector<dcon::reform_id> const& list, issue_category c) {
		for(auto id : list)
			container.reform.reform_type[id] = uint8_t(c);
	};
	mark_issues(d.party_issues, issue_category::party);
	mark_issues(d.political_issues, issue_category::political);
	mark_issues(d.social_issues, issue_category::social);
	mark_reforms(d.military_issues, issue_category::military);
	mark_reforms(d.economic_issues, issue_category::economic);
}

} // namespace parsers
