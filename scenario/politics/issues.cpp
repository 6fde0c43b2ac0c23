// First pass of issues.txt: issue and reform groups, issues, reforms and their options, each
// option's block kept for the second pass; and the issue types taken from the groups afterwards.
#include <algorithm>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/politics/politics_support.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

// Issue and reform categories, in the order of their groups in issues.txt.
enum class issue_category : uint8_t {
	// Each value is also the position of its group in issue_group_names and the number
	// set_issue_types writes to the rows, so the enum and the name table must keep the same order.
	party = 0,
	political = 1,
	social = 2,
	military = 3,
	economic = 4,
};

// Carries the group's category down to make_issue, which decides by it whether an entry becomes an
// issue or a reform and which list it joins.
struct issue_group_context {
	scenario_building_context& outer_context;
	issue_category category = issue_category::party;
};
// The issue whose body is being read. Its row already exists, so settings and options can be
// written straight to it by id.
struct issue_context {
	scenario_building_context& outer_context;
	dcon::issue_id id;
};
// Counterpart of issue_context for the reform container. The separate type lets the parser pick
// different handlers for the same keys, such as administrative.
struct reform_context {
	scenario_building_context& outer_context;
	dcon::reform_id id;
};

void make_issue_group(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
void parse_issue_group(token_generator& gen, error_handler& err, issue_group_context& context);
void make_issue(issue_group_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line);
void parse_issue(token_generator& gen, error_handler& err, issue_context& context);
void parse_reform(token_generator& gen, error_handler& err, reform_context& context);
void make_issue_option(issue_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line);
void make_reform_option(reform_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line);
void reject_reform_administrative(reform_context& context, std::string_view value, error_handler& err, int32_t line);

// Gathers both halves of an on_execute block before they are stored together. A half that isn't
// written keeps its default key.
struct on_execute_block {
	dcon::trigger_key trigger;
	dcon::effect_key effect;
};

// rules = { ... } of either kind of option: each yes ORs its bit into the option's rule word.
template<typename C>
void parse_option_rules(token_generator& gen, error_handler& err, C& context);
template<typename C>
on_execute_block parse_on_execute(token_generator& gen, error_handler& err, C& context);
void make_vote_modifier(individual_issue_option_context& context, std::string_view target, token_generator& gen, error_handler& err,
	int32_t line);
void reject_reform_vote_modifier(individual_option_context& context, std::string_view target, token_generator& gen,
	error_handler& err, int32_t line);

// The position found here is cast to issue_category: social_reforms is at 2, which is
// issue_category::social.
inline constexpr std::array<std::string_view, 5> issue_group_names = {
	"party_issues", "political_reforms", "social_reforms", "military_reforms", "economic_reforms"};

constexpr auto unknown_issue_group = make_report("Unknown issue group ", report::name, " in file ", report::file, "\n");
// The count in this report is always 10, although 11 options fit.
constexpr auto too_many_options = make_report("Option ", report::name, " in file ", report::file, " was the 10th or later option\n");

// Military and economic entries are rows of the reform container with reform ids; the other three
// categories are rows of the issue container. The two id types can't be mixed.
bool is_reform_category(issue_category c) noexcept {
	return c == issue_category::military || c == issue_category::economic;
}

// Serves the issue side alone: make_issue has already sent military and economic entries down its
// reform branch, so the default case stands for party.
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
	// A default id marks an empty slot. Slots fill from the front, so the options of an issue keep
	// the order in which the file gives them.
	auto const free = std::find(slots.begin(), slots.end(), option_id{});
	if(free == slots.end()) {
		// By now the option has its row and its entry in the name map, and it keeps both; it is
		// just not listed under its parent.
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

// Two keys are settings of the issue itself; any other group in the body is one of its options.
inline constexpr auto issue_block = make_block<no_result, issue_context>(value<&store_issue_next_step_only>("next_step_only"),
	value<&store_issue_administrative>("administrative"), any_group<&make_issue_option>());

// The administrative key is named here so that a reform using it gets its own error message.
inline constexpr auto reform_block = make_block<no_result, reform_context>(value<&store_reform_next_step_only>("next_step_only"),
	value<&reject_reform_administrative>("administrative"), any_group<&make_reform_option>());

inline constexpr auto issues_file_block = make_block<no_result, scenario_building_context>(any_group<&make_issue_group>());

// An unknown group is reported but still read, as a party group: a code of -1 becomes
// issue_category::party, and its entries are made as issues and join party_issues.
void make_issue_group(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto const code = find_name_ci(issue_group_names, name);
	if(code < 0)
		err.error(unknown_issue_group, name, line);
	issue_group_context group{context, code < 0 ? issue_category::party : issue_category(code)};
	parse_issue_group(gen, err, group);
}

void parse_issue_group(token_generator& gen, error_handler& err, issue_group_context& context) {
	parse_block(issue_group_block, gen, err, context);
}

// Makes the row, its text keys, its map entry and its place in the category's list, then reads the
// body. The row has to come first because the options are placed in it by id. A full container
// skips the block, leaving the parser at the next entry.
void make_issue(issue_group_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& ctx = context.outer_context;
	auto& state = ctx.state;
	auto& container = state.container;
	if(is_reform_category(context.category)) {
		if(!has_room_for(err, container.reform_size(), container.reform.capacity, "reforms", name, line)) {
			gen.discard_group();
			return;
		}
		auto const id = container.create_reform();
		container.reform.name[id] = state.add_key_win1252(name);
		container.reform.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
		// Reforms have a name map of their own, so an issue and a reform may share a name. Within
		// the map a repeated name points to the later row.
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
		// The list is the record of the category until set_issue_types copies it to the rows;
		// make_vote_modifier also searches the party list.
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

// Makes the option and keeps its block unread, since its conditions and vote modifiers may name
// things that come later in the files. The generator is handed over while it still stands at the
// block, and only afterwards does discard_group move it past.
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
	// The prefix and suffix give further text keys: for an option named x, movement_x and x_desc.
	// Reform options get no movement key.
	container.issue_option.movement_name[id] = state.add_key_win1252_string(joined("movement_", name));
	container.issue_option.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
	ctx.map_of_ioptions.insert_or_assign(name, pending_content<dcon::issue_option_id>{gen, id});
	// The table is indexed by option id and grows as needed: an option of index 7 needs a size of
	// at least 8. In the second pass make_vote_modifier reads it to find which issue the option
	// belongs to.
	if(ctx.declaring_issue_of_ioption.size() <= size_t(id.index()))
		ctx.declaring_issue_of_ioption.resize(size_t(id.index()) + 1);
	ctx.declaring_issue_of_ioption[size_t(id.index())] = context.id;
	place_option(container.issue.options[context.id], id, name, err);
	gen.discard_group();
}

// Works as make_issue_option does, but records no declaring issue: that table serves vote
// modifiers, which reform options are refused.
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

void reject_reform_administrative(reform_context&, std::string_view, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Error, only issues can be administrative (", report::file, " line ", report::line, ")\n");
	err.error(form, {}, line);
}

} // namespace

// Leaves behind the rows, the category lists and the option blocks. Both set_issue_types and the
// second pass work from these, so this has to run before them.
void parse_issues_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(issues_file_block, gen, err, context);
}

// Copies each list's category into its rows, so it must run once the lists are complete; a row
// added later would keep the type it had. For example, an issue in social_issues gets 2 and a
// reform in economic_issues gets 4.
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

// ---- second pass: the option blocks ----

namespace parsers {
namespace {

// Each rule key ORs its bit into the option's rule word; build_railway and build_bank share bit 30.
struct rule_key {
	// The bit is a position from 0 to 31 in a 32-bit rule word.
	std::string_view key;
	uint32_t bit;
};
// An entry's place in this table only ties its key to a handler; the bit number beside it decides
// what is stored. Entries may therefore be reordered freely, but a changed bit number changes the
// meaning of the stored word. There are 33 keys for 32 bits, hence the shared one.
inline constexpr std::array<rule_key, 33> rule_keys = {{{"build_factory", 0}, {"expand_factory", 1}, {"open_factory", 2},
	{"destroy_factory", 3}, {"factory_priority", 4}, {"can_subsidise", 5}, {"pop_build_factory", 6}, {"pop_expand_factory", 7},
	{"pop_open_factory", 8}, {"delete_factory_if_no_input", 9}, {"build_factory_invest", 10}, {"expand_factory_invest", 11},
	{"open_factory_invest", 12}, {"build_railway_invest", 13}, {"can_invest_in_pop_projects", 14},
	{"pop_build_factory_invest", 15}, {"pop_expand_factory_invest", 16}, {"pop_open_factory_invest", 17},
	{"allow_foreign_investment", 18}, {"slavery_allowed", 19}, {"primary_culture_voting", 20}, {"culture_voting", 21},
	{"all_voting", 22}, {"largest_share", 23}, {"dhont", 24}, {"sainte_laque", 25}, {"same_as_ruling_party", 26},
	{"rich_only", 27}, {"state_vote", 28}, {"population_vote", 29}, {"build_railway", 30}, {"build_bank", 30},
	{"build_university", 31}}};

// The two overloads let the templates below serve both kinds of option: the context type selects
// the container, and the column names used are the same in both.
auto& option_rows(individual_issue_option_context& c) {
	return c.outer_context.state.container.issue_option;
}
auto& option_rows(individual_option_context& c) {
	return c.outer_context.state.container.reform_option;
}

// The table position is a template argument, so each key has its own function and needs no lookup
// while parsing. A no leaves the word as it is, even after an earlier yes. With build_factory and
// can_subsidise both yes, the word is 1 | 32 = 33.
template<size_t i, typename C>
void set_rule(C& c, bool yes) {
	if(yes)
		option_rows(c).rules[c.id] |= uint32_t(1) << rule_keys[i].bit;
}
// Expands to one value handler for each entry of rule_keys, so a new entry in the table is parsed
// without any change here.
template<typename C, size_t... i>
constexpr auto make_rules_block(std::index_sequence<i...>) {
	return make_block<no_result, C>(value<&set_rule<i, C>>(rule_keys[i].key)...);
}
template<typename C>
inline constexpr auto rules_block = make_rules_block<C>(std::make_index_sequence<rule_keys.size()>{});

// Both parts are read with a nation in the first two slots and nothing in the third, the same
// scopes as the allow condition.
template<typename C>
inline constexpr auto on_execute_parts = make_block<on_execute_block, C>(
	group_field<&read_condition<slot::nation, slot::nation, slot::empty, C>, &on_execute_block::trigger>("trigger"),
	group_field<&read_effect<slot::nation, slot::nation, slot::empty, C>, &on_execute_block::effect>("effect"));

// An on_execute block replaces both keys, a missing part storing 0.
template<typename C>
void store_on_execute(modifier_base&, on_execute_block&& b, C& c) {
	option_rows(c).on_execute_trigger[c.id] = b.trigger;
	option_rows(c).on_execute_effect[c.id] = b.effect;
}
template<typename C>
void store_allow(modifier_base&, dcon::trigger_key key, C& c) {
	option_rows(c).allow[c.id] = key;
}
template<typename C>
void store_war_exhaustion_effect(modifier_base&, float v, C& c) {
	option_rows(c).war_exhaustion_effect[c.id] = v;
}

// One option in the whole game holds this role. If several say yes, the one read last is kept; a
// no changes nothing.
void set_jingoism(issue_option_modifier&, bool yes, individual_issue_option_context& c) {
	if(yes)
		c.outer_context.state.culture_definitions.jingoism = c.id;
}
// The key is registered so that its use gets a precise message. The number is dropped, as issue
// options have no cost to store it in.
void reject_issue_technology_cost(issue_option_modifier&, int32_t, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Only uncivilized nation reforms may have a tech cost (", report::file, " line ",
		report::line, ")\n");
	err.error(form, {}, line);
}
void set_administrative_multiplier(issue_option_modifier&, float v, individual_issue_option_context& c) {
	option_rows(c).administrative_multiplier[c.id] = v;
}
void set_reform_technology_cost(modifier_base&, int32_t v, individual_option_context& c) {
	option_rows(c).technology_cost[c.id] = v;
}
void reject_reform_administrative_multiplier(modifier_base&, float, error_handler& err, int32_t line) {
	static constexpr auto form = make_report("Error, only issues can have an administrative multiplier (", report::file, " line ",
		report::line, ")\n");
	err.error(form, {}, line);
}

// In a vote_modifiers block each key names another option and its group holds the weight. The
// reform version accepts the same shape, so that every entry can be reported and skipped.
inline constexpr auto issue_vote_modifiers = make_block<no_result, individual_issue_option_context>(
	any_group<&make_vote_modifier>());
inline constexpr auto reform_vote_modifiers = make_block<no_result, individual_option_context>(
	any_group<&reject_reform_vote_modifier>());

// The choice is made at compile time because each block is built for one context type, and the
// branch not taken would not compile for the other.
template<typename C>
void vote_modifiers_of(token_generator& gen, error_handler& err, C& c) {
	if constexpr(std::is_same_v<C, individual_issue_option_context>)
		(void)parse_block(issue_vote_modifiers, gen, err, c);
	else
		(void)parse_block(reform_vote_modifiers, gen, err, c);
}

// The keys both kinds of option share.
template<typename C>
constexpr auto shared_option_keys() {
	// Returned as a tuple so that both option blocks can unpack the same list, each for its own
	// context type. A key added here is understood in issue and reform options alike.
	return std::tuple{group<&read_condition<slot::nation, slot::nation, slot::empty, C>, &store_allow<C>>("allow"),
		group<&parse_option_rules<C>>("rules"),
		group<&parse_on_execute<C>, &store_on_execute<C>>("on_execute"),
		group<&vote_modifiers_of<C>>("vote_modifiers"),
		value<&store_war_exhaustion_effect<C>>("war_exhaustion_effect")};
}

// Handlers write straight to the option's row through the context while the block is read. The
// modifier values are gathered in the record instead, which the caller turns into a modifier
// afterwards.
inline constexpr auto issue_option_block = std::apply(
	[](auto const&... shared) {
		return make_modifier_block<issue_option_modifier, individual_issue_option_context>(shared...,
			value<&set_jingoism>("is_jingoism"), value<&reject_issue_technology_cost>("technology_cost"),
			value<&set_administrative_multiplier>("administrative_multiplier"));
	},
	shared_option_keys<individual_issue_option_context>());

// Mirrors the issue block for the keys that differ: technology_cost is stored here and
// administrative_multiplier is refused, while is_jingoism is passed over without a message.
inline constexpr auto reform_option_block = std::apply(
	[](auto const&... shared) {
		return make_modifier_block<modifier_base, individual_option_context>(shared...,
			ignore_value("is_jingoism"),
			value<&set_reform_technology_cost>("technology_cost"),
			value<&reject_reform_administrative_multiplier>("administrative_multiplier"));
	},
	shared_option_keys<individual_option_context>());

template<typename C>
void parse_option_rules(token_generator& gen, error_handler& err, C& context) {
	(void)parse_block(rules_block<C>, gen, err, context);
}

// The returned pair goes to store_on_execute, which writes both keys to the option's row.
template<typename C>
on_execute_block parse_on_execute(token_generator& gen, error_handler& err, C& context) {
	return parse_block(on_execute_parts<C>, gen, err, context);
}

// Stores how the option being read (context.id) weighs a second option, the target. The target may
// be declared after this one, so the lookup relies on the first pass having named all options. On
// either error the group is skipped, which keeps the parser in step with the braces.
void make_vote_modifier(individual_issue_option_context& context, std::string_view target, token_generator& gen, error_handler& err,
	int32_t) {
	static constexpr auto unknown_option = make_report("attempted to set a vote modifier for unkown issue option ", report::name,
		" in file ", report::file, "\n");
	static constexpr auto non_party = make_report("attempted to set a vote modifier for a non-party issue ", report::name, " in file ",
		report::file, "\n");
	auto& ctx = context.outer_context;
	auto& state = ctx.state;
	auto const* found = ctx.map_of_ioptions.find(target);
	if(!found) {
		err.error(unknown_option, target, 0);
		gen.discard_group();
		return;
	}
	// An id past the end of the table gives a null issue, which the test below refuses along with
	// issues of the other categories.
	auto const index = size_t(context.id.index());
	auto const issue = index < ctx.declaring_issue_of_ioption.size() ? ctx.declaring_issue_of_ioption[index] : dcon::issue_id{};
	auto const& party = state.culture_definitions.party_issues;
	// Membership is tested on the list itself and not on the issue_type column, so this doesn't
	// depend on set_issue_types having run.
	if(!issue || std::find(party.begin(), party.end(), issue) == party.end()) {
		err.error(non_party, issue ? state.to_string_view(state.container.issue.name[issue]) : std::string_view{}, 0);
		gen.discard_group();
		return;
	}
	// This reads the group to its end, so unlike the error paths it needs no discard.
	auto const key = read_value_modifier<slot::nation, slot::nation, slot::empty>(gen, err, ctx);
	auto& support = state.container.issue_option.support_modifiers;
	// Each option has a row of keys with one place per possible target. The width is set from the
	// number of options, which is final by now: with 40 options the highest target index is 39, so
	// 40 keys are needed. Later calls find it wide enough.
	if(support.key_count() < state.container.issue_option_size())
		support.set_key_count(state.container.issue_option_size());
	// The target's option id serves as the plain column index. If the same target is named twice,
	// the second weight replaces the first.
	support.get(context.id, dcon::unspecified_key::from_index(found->id.index())) = key;
}

// The group has to be discarded even though it is refused; otherwise the parser would go on in the
// middle of it.
void reject_reform_vote_modifier(individual_option_context&, std::string_view, token_generator& gen, error_handler& err, int32_t) {
	static constexpr auto form = make_report("attempted to set a vote modifier for an uncivilized reform in file ", report::file,
		"\n");
	err.error(form, {}, 0);
	gen.discard_group();
}

} // namespace

issue_option_modifier parse_issue_option(token_generator& gen, error_handler& err, individual_issue_option_context& context) {
	return parse_block(issue_option_block, gen, err, context);
}

modifier_base parse_reform_option(token_generator& gen, error_handler& err, individual_option_context& context) {
	return parse_block(reform_option_block, gen, err, context);
}

// Most keys have already reached the row when the record comes back; what remains is the modifier.
// An option without national or provincial values gets none and leaves its modifier column
// untouched. A record with provincial values alone still goes on to make_definition_modifier, with
// national-only storage.
void read_pending_issue_option(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::issue_option_id id) {
	individual_issue_option_context c{context, id};
	auto const record = parse_issue_option(gen, err, c);
	if(record.national_count == 0 && record.province_count == 0)
		return;
	auto& rows = context.state.container.issue_option;
	rows.modifier[id] = make_definition_modifier(rows.name[id], record, modifier_storage::national_only, err, 0, context);
}

// The same steps for a reform option, whose record is a plain modifier_base because none of its
// keys needs further fields.
void read_pending_reform_option(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::reform_option_id id) {
	individual_option_context c{context, id};
	auto const record = parse_reform_option(gen, err, c);
	if(record.national_count == 0 && record.province_count == 0)
		return;
	auto& rows = context.state.container.reform_option;
	rows.modifier[id] = make_definition_modifier(rows.name[id], record, modifier_storage::national_only, err, 0, context);
}

} // namespace parsers
