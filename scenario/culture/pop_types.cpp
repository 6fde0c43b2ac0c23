// Pop type files (poptypes/<name>.txt): stratum, needs, income types, roles and the weight blocks.
#include <array>
#include <charconv>

#include "core/state.hpp"
#include "parsing/definitions/colours.hpp"
#include "platform/code_pages.hpp"
#include "scenario/culture/culture.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/script_blocks.hpp"
#include "platform/file_system.hpp"

namespace parsers {
namespace {

// Largest amount a needs entry may have.
inline constexpr float max_needs_amount = 80.0f;

// One income block as read by parse_pop_income. A type of 0 means that no known income type was
// named, because set_income_type writes only 1 to 4.
struct pop_income {
	float weight = 0.0f;
	uint8_t type = 0; // 1 administration, 2 military, 3 education, 4 reforms
};

void read_pop_strata(poptype_context& context, std::string_view value, error_handler& err, int32_t line);
// One needs block (amounts indexed by commodity id - 1) into the needs of every commodity, capped at 80.
void store_life_needs(poptype_context& context, std::vector<float>&& amounts, error_handler& err, int32_t line);
void store_everyday_needs(poptype_context& context, std::vector<float>&& amounts, error_handler& err, int32_t line);
void store_luxury_needs(poptype_context& context, std::vector<float>&& amounts, error_handler& err, int32_t line);
pop_income parse_pop_income(token_generator& gen, error_handler& err, poptype_context& context);

constexpr auto invalid_strata = make_report("Invalid pop strata ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto capped_needs = make_report("Capped needs value ", report::name, " (", report::file, " line ", report::line, ")\n");
// The three reports for unknown names have no line slot, so weight_entry passes 0 for the line.
constexpr auto unknown_pop_type = make_report("Unknown pop type ", report::name, " in file ", report::file, "\n");
constexpr auto unknown_ideology = make_report("Unknown ideology ", report::name, " in file ", report::file, "\n");
constexpr auto unknown_issue_option = make_report("Unknown issue option ", report::name, " in file ", report::file, "\n");
constexpr auto invalid_income_type = make_report("Invalid income type ", report::name, " (", report::file, " line ",
	report::line, ")\n");

constexpr auto too_many_pop_types = make_report("Too many pop types: ", report::name, " was not created (poptypes)\n");
// With 20 rows present, a further file is reported and gets neither a row nor a name in
// map_of_poptypes.
constexpr uint32_t pop_type_capacity = 20;

// The position is the stored code: poor 0, middle 1, rich 2. Reordering the names would change
// what the strata column means.
constexpr std::array<std::string_view, 3> strata_names = {"poor", "middle", "rich"};
constexpr std::array<std::string_view, 4> income_type_names = {"administration", "military", "education", "reforms"};

sys::state& state_of(poptype_context& c) {
	return c.outer_context.state;
}
auto& pop_types_of(poptype_context& c) {
	return c.outer_context.state.container.pop_type;
}

// "%f": six decimals, whatever the locale.
std::string six_decimals(float v) {
	std::array<char, 64> buffer{};
	// The longest finite float has 39 digits before the point; with a sign, the point and six
	// decimals that makes 47 characters, so 64 are enough. to_chars writes no terminator, so the
	// string has to end at r.ptr.
	auto const r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), double(v), std::chars_format::fixed, 6);
	return std::string(buffer.data(), r.ptr);
}

// Shared body of the three needs functions; the template argument picks the column. An entry is
// written for every commodity, so a later block of the same kind replaces the whole row instead of
// adding to it.
template<auto needs>
void store_needs(poptype_context& c, std::vector<float>&& amounts, error_handler& err, int32_t line) {
	auto& state = state_of(c);
	auto& column = pop_types_of(c).*needs;
	uint32_t const commodity_count = state.container.commodity_size();
	// The column must be as wide as the goods list before get is used with a commodity index. Once
	// one pop type has widened it, the next ones skip this step while the number of goods stays
	// the same.
	if(column.key_count() < commodity_count)
		column.set_key_count(commodity_count);
	for(uint32_t i = 0; i < commodity_count; ++i) {
		float amount = i < amounts.size() ? amounts[i] : 0.0f;
		// An amount of exactly 80 is stored without a report, while 95.5 is reported as 95.500000
		// and stored as 80. The report comes first because it shows the amount as written.
		if(amount > max_needs_amount) {
			err.error(capped_needs, six_decimals(amount), line);
			amount = max_needs_amount;
		}
		column.get(c.id, dcon::commodity_id::from_index(int32_t(i))) = amount;
	}
}

// An entry's weight block is a value modifier over pops, stored as this pop type's weight for the
// named object; an unknown name is reported and its block skipped.
template<typename id_type>
id_type id_of(id_type id) {
	return id;
}
// Overload for maps whose entries hold the id as a member, so that weight_entry can treat both
// kinds of map alike.
template<typename id_type>
id_type id_of(pending_content<id_type> const& p) {
	return p.id;
}
// The template arguments tie together where a name is looked up, how a miss is reported and which
// column takes the key. Each way out has to consume the entry's block, or its contents would be
// taken for further entries.
template<auto map, auto report, auto column>
void weight_entry(std::string_view name, token_generator& gen, error_handler& err, int32_t, poptype_context& c) {
	auto const* found = (c.outer_context.*map).find(name);
	if(!found) {
		err.error(*report, name, 0);
		gen.discard_group();
		return;
	}
	auto const target = id_of(*found);
	if(!target) { // a name kept without a row: nothing to weigh
		gen.discard_group();
		return;
	}
	auto const key = read_value_modifier<slot::pop, slot::pop, slot::empty>(gen, err, c);
	auto& weights = pop_types_of(c).*column;
	// Keys are indexes, so a target with index 6 needs a key count of 7. The column grows as
	// higher indexes turn up.
	if(weights.key_count() < uint32_t(target.index() + 1))
		weights.set_key_count(uint32_t(target.index() + 1));
	weights.get(c.id, target) = key;
}

using sbc = scenario_building_context;
using pt = dcon::detail::pop_type_kind;
// The three weight tables resolve each name as they meet it, so issue options, ideologies and pop
// types must be in their maps before a pop type file is parsed.
inline constexpr auto issue_weights = make_block<no_result, poptype_context>(
	any_group<&weight_entry<&sbc::map_of_ioptions, &unknown_issue_option, &pt::issues>>());
inline constexpr auto ideology_weights = make_block<no_result, poptype_context>(
	any_group<&weight_entry<&sbc::map_of_ideologies, &unknown_ideology, &pt::ideology>>());
inline constexpr auto promotion_weights = make_block<no_result, poptype_context>(
	any_group<&weight_entry<&sbc::map_of_poptypes, &unknown_pop_type, &pt::promotion>>());

template<auto const& block>
void parse_weights(token_generator& gen, error_handler& err, poptype_context& c) {
	(void)parse_block(block, gen, err, c);
}

void set_income_type(pop_income& income, std::string_view text, error_handler& err, int32_t line) {
	for(size_t i = 0; i < income_type_names.size(); ++i) {
		// Case is ignored: Education matches the third name, so i is 2 and the stored type is 3.
		if(equals_ascii_ci(text, income_type_names[i])) {
			income.type = uint8_t(i + 1);
			return;
		}
	}
	// The type keeps its earlier value, which is 0 when no valid one came before.
	err.error(invalid_income_type, text, line);
}
inline constexpr auto income_block = make_block<pop_income, poptype_context>(
	value<&set_income_type>("type"),
	field<&pop_income::weight>("weight"));

// The column argument picks the needs category the type is stored for; a block that names no valid
// type stores 0.
template<auto column>
void store_income_type(poptype_context& c, pop_income&& income) {
	(pop_types_of(c).*column)[c.id] = income.type;
}

std::vector<float> needs_amounts(token_generator& gen, error_handler& err, poptype_context& c) {
	return parse_commodity_amounts(gen, err, c.outer_context);
}

// A role key with a true value makes this pop type the one the rules use for that role.
template<auto role>
void claim_role(poptype_context& c, bool v) {
	// A false value leaves the role alone instead of clearing it, so it can't take the role from
	// another pop type. If several files claim one role, the file parsed last keeps it.
	if(v)
		state_of(c).culture_definitions.*role = c.id;
}
// The leadership key does two jobs: it sets the points and makes this pop type the officers,
// whatever the number, 0 included.
void set_leadership(poptype_context& c, int32_t v) {
	auto& cd = state_of(c).culture_definitions;
	cd.officer_leadership_points = v;
	cd.officers = c.id;
}
// Kept once for the whole scenario, not per pop type, so the last tax_eff key read decides.
void set_tax_efficiency(poptype_context& c, float v) {
	state_of(c).culture_definitions.bureaucrat_tax_efficiency = v;
}
void set_equivalent(poptype_context& c, std::string_view v) {
	if(v.empty())
		return;
	if(v[0] == 'f')
		state_of(c).culture_definitions.laborers = c.id;
	else if(v[0] == 'l')
		state_of(c).culture_definitions.farmers = c.id;
}
// Unlike the ignore_value keys, these are still read as numbers before the number is dropped.
void skip_float(poptype_context&, float) { }

using cd = culture::culture_definitions;

// Column entries write straight into the row context.id, while value and group entries with a
// setter go through the functions above. Note that allowed_to_vote is stored negated in
// voting_forbidden, that administrative_efficiency is a yes or no claiming the bureaucrats role,
// and that migration_target is evaluated for a province but country_migration_target for a nation.
inline constexpr auto poptype_file = make_block<no_result, poptype_context>(
	group_column<&parse_color<poptype_context>, &pop_types_of, &pt::color>("color"),
	ignore_group("rebel"),
	group<&parse_weights<issue_weights>>("issues"),
	group<&parse_weights<ideology_weights>>("ideologies"),
	group<&parse_weights<promotion_weights>>("promote_to"),
	group<&needs_amounts, &store_life_needs>("life_needs"),
	group<&needs_amounts, &store_everyday_needs>("everyday_needs"),
	group<&needs_amounts, &store_luxury_needs>("luxury_needs"),
	group<&parse_pop_income, &store_income_type<&pt::life_needs_income_type>>("life_needs_income"),
	group<&parse_pop_income, &store_income_type<&pt::everyday_needs_income_type>>("everyday_needs_income"),
	group<&parse_pop_income, &store_income_type<&pt::luxury_needs_income_type>>("luxury_needs_income"),
	group_column<&read_value_modifier<slot::province, slot::pop, slot::empty, poptype_context>, &pop_types_of,
		&pt::migration_target>("migration_target"),
	group_column<&read_value_modifier<slot::nation, slot::pop, slot::empty, poptype_context>, &pop_types_of,
		&pt::country_migration_target>("country_migration_target"),
	column<&pop_types_of, &pt::sprite, &parse_int>("sprite"),
	value<&read_pop_strata>("strata"),
	column<&pop_types_of, &pt::research_points>("research_points"),
	column<&pop_types_of, &pt::research_optimum>("research_optimum"),
	column<&pop_types_of, &pt::has_unemployment>("unemployment"),
	column<&pop_types_of, &pt::state_capital_only>("state_capital_only"),
	column_flag<&pop_types_of, &pt::voting_forbidden, true, &negated<>>("allowed_to_vote"),
	value<&claim_role<&cd::artisans>>("is_artisan"),
	value<&claim_role<&cd::capitalists>>("can_build"),
	value<&claim_role<&cd::clergy>>("can_reduce_consciousness"),
	value<&claim_role<&cd::soldiers>>("can_be_recruited"),
	value<&claim_role<&cd::slaves>>("is_slave"),
	value<&claim_role<&cd::bureaucrats>>("administrative_efficiency"),
	value<&set_leadership>("leadership"),
	value<&set_tax_efficiency>("tax_eff"),
	value<&set_equivalent>("equivalent"),
	value<&skip_float>("workplace_input"),
	value<&skip_float>("workplace_output"),
	ignore_value("factory"),
	ignore_value("max_size"),
	ignore_value("merge_max_size"),
	ignore_value("starter_share"),
	ignore_value("demote_migrant"),
	ignore_value("can_work_factory"));

// common/pop_types.txt: the seven movement chances, value modifiers over pops.
template<auto member>
void set_chance(scenario_building_context& c, dcon::value_modifier_key key) {
	// The chances live in the scenario's culture definitions, one key for all pop types; a
	// repeated block replaces the earlier key.
	c.state.culture_definitions.*member = key;
}
// The context is the scenario's own here, because no single pop type is current while this file is
// read.
constexpr auto chance_block = &read_value_modifier<slot::pop, slot::pop, slot::empty, scenario_building_context>;
inline constexpr auto pop_types_file = make_block<no_result, scenario_building_context>(
	group<chance_block, &set_chance<&cd::promotion_chance>>("promotion_chance"),
	group<chance_block, &set_chance<&cd::demotion_chance>>("demotion_chance"),
	group<chance_block, &set_chance<&cd::migration_chance>>("migration_chance"),
	group<chance_block, &set_chance<&cd::colonialmigration_chance>>("colonialmigration_chance"),
	group<chance_block, &set_chance<&cd::emigration_chance>>("emigration_chance"),
	group<chance_block, &set_chance<&cd::assimilation_chance>>("assimilation_chance"),
	group<chance_block, &set_chance<&cd::conversion_chance>>("conversion_chance"));

} // namespace

void parse_pop_types_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(pop_types_file, gen, err, context);
}

// Makes only the rows and names; the contents come later through parse_poptype_file. List all
// files before parsing the first, since a promote_to block may name a pop type whose own file
// comes later.
void list_pop_type_files(fs::folder const& root, error_handler& err, scenario_building_context& context) {
	auto& container = context.state.container;
	for(auto const& file : fs::list_files(fs::subfolder(root, "poptypes"), ".txt")) {
		std::string name = text::wide_to_narrow(file.name());
		// Only the last dot counts: farmers.txt gives farmers, and old.farmers.txt gives
		// old.farmers.
		if(auto const dot = name.rfind('.'); dot != std::string::npos)
			name.resize(dot);
		if(container.pop_type_size() >= pop_type_capacity) {
			err.error(too_many_pop_types, name, 0);
			// Going on instead of stopping gives each file past the limit its own report.
			continue;
		}
		auto const id = container.create_pop_type();
		container.pop_type.name[id] = context.state.add_key_utf8(name);
		context.map_of_poptypes.insert_or_assign(name, id);
	}
}

// context.id must already be a row of the pop type table, and the goods must exist by now, because
// store_needs takes the width of its columns from their number.
void parse_poptype_file(token_generator& gen, error_handler& err, poptype_context& context) {
	(void)parse_file(poptype_file, gen, err, context);
}

namespace {

void read_pop_strata(poptype_context& context, std::string_view value, error_handler& err, int32_t line) {
	for(size_t i = 0; i < strata_names.size(); ++i) {
		if(equals_ascii_ci(value, strata_names[i])) {
			pop_types_of(context).strata[context.id] = uint8_t(i);
			return;
		}
	}
	// An unknown stratum leaves the column as it was.
	err.error(invalid_strata, value, line);
}

void store_life_needs(poptype_context& context, std::vector<float>&& amounts, error_handler& err, int32_t line) {
	store_needs<&pt::life_needs>(context, std::move(amounts), err, line);
}
void store_everyday_needs(poptype_context& context, std::vector<float>&& amounts, error_handler& err, int32_t line) {
	store_needs<&pt::everyday_needs>(context, std::move(amounts), err, line);
}
void store_luxury_needs(poptype_context& context, std::vector<float>&& amounts, error_handler& err, int32_t line) {
	store_needs<&pt::luxury_needs>(context, std::move(amounts), err, line);
}

pop_income parse_pop_income(token_generator& gen, error_handler& err, poptype_context& context) {
	return parse_block(income_block, gen, err, context);
}

} // namespace

} // namespace parsers
