// Leaf describers of needs, employment and pop type shares, influence and relations, political
// support, buildings, religion, variables and stockpiles, substates and alliances, scores, constant
// and status tests, taxes and spending, global flags and majorities, strata militancy, cultural
// unions, army sizes, casus belli fabrication, vassals, spheres, standing, crises and movements.
#include "descriptions/conditions/leaves.hpp"

#include "core/settings/user_settings.hpp"
#include "descriptions/conditions/leaf_shapes.hpp"
#include "text/resolved.hpp"

namespace ui::conditions {

namespace {

using trigger::code_kind;
using sp = slot_pick;
using rf = real_form;
namespace ck {
// These short names exist to be passed as template arguments in the rows below. They sit in a
// namespace of their own, so that a plain `state` in this file still means the function parameter
// of that name and `ck::state` means the kind.
inline constexpr code_kind nation = code_kind::nation, province = code_kind::province, state = code_kind::state,
						   pop = code_kind::pop, rebel = code_kind::rebel;
}
// The nation reached from the this slot, with K as the kind the slot is read as. K has to agree
// with the kind in the trigger code's own name: relation_this_pop passes ck::pop and
// relation_this_province passes ck::province. Nothing at compile time compares the two, so a
// copied row with the old K would still build and would read the slot as the wrong kind.
template<code_kind K>
using this_nation = slot_nation<sp::this_slot, K, "this_nation">;
// The same for the from slot. The rows below use it with ck::nation and ck::province, and K must
// match the code's suffix here too, as in stronger_army_than_from_province.
template<code_kind K>
using from_nation = slot_nation<sp::from, K, "from_nation">;

// A line of comparison plus key, followed by an operand, as in cmp_then<"allied_to", tag<1>>. The
// gap is a piece of its own and has to be listed, since the pieces of a line are written one after
// the other; leaving it out would join the key to the nation's name.
template<literal K, typename V>
constexpr trigger_describer cmp_then = describe_line<compared<key<K>>, space, piece<V>>;
template<literal K, typename V>
constexpr trigger_describer has_then = describe_line<has_compared<key<K>>, space, piece<V>>;
// A line with a fixed label on the left of the comparison and a value on its right, so
// lab<"num_states", u16<1>> puts the label first and the count last. The value may be another key
// when the trigger compares two fixed things, as in lab<"rich_tax", key<"gt_poor_tax">>, where the
// node supplies no number to the line.
template<literal L, typename V>
constexpr trigger_describer lab = describe_line<labelled<key<L>, V>>;
// For yes or no tests without an operand: the comparison and the key make up the whole line, so
// the comparison alone tells the reader which answer is wanted. Use this form when the key says
// what the scope is, as with "mobilized" or "great_power".
template<literal K>
constexpr trigger_describer cmp = describe_line<compared<key<K>>>;
// The counterpart of cmp for keys that name something the scope has, such as "colonies", "crime"
// or "flashpoint". Choosing between the two is a matter of grammar: the key's text must read
// correctly after the comparison wording that its form puts in front.
template<literal K>
constexpr trigger_describer has = describe_line<has_compared<key<K>>>;
// Unlike lab, cmp and has, this is a piece and not a finished describer, so a row has to wrap it
// in describe_line. That lets the unemployment rows put a pop type in front of it. The float
// starts at word 1 and fills words 1 and 2, which is why those rows take their pop type from word
// 3.
template<literal K>
using pct = labelled<key<K>, real<1, rf::percent>>;

// Words 1-2 as an integer percentage (taxes and spending are stored as signed whole percents).
template<int W>
struct int_percent {
	// Reads the single word W; the rows for taxes and spending all pass 1. The buffer stays
	// untouched because the result is a number and not text that needs an owner.
	static text::substitution get(line_context& cx, std::string&) {
		// The node is an array of unsigned words, so the cast is what brings the sign back: a
		// stored 65526 becomes -10. Without it a negative threshold would turn into a large
		// positive one.
		return text::int_percentage{int16_t(cx.node[W])};
	}
};
// Words W and W + 1 as a percentage with one decimal.
template<int W>
struct percent_one {
	// Takes two words of the node, so W + 1 must belong to the payload as well. The rows that use
	// it pass 2 because word 1 holds the pop type, which puts the float in words 2 and 3.
	static text::substitution get(line_context& cx, std::string&) {
		return text::percentage_one_place{payload_float(cx.node, W)};
	}
};
// The float of words W and W + 1 cut toward zero, with its thousands separator.
template<int W>
struct whole_grouped {
	// Cutting instead of rounding means that the line can show less than the real threshold:
	// 1999.9 appears as 1999, and 0.9 appears as 0. Only the text is affected, since the node
	// itself is not changed. The stockpile row passes 2, as word 1 names the commodity.
	static text::substitution get(line_context& cx, std::string&) {
		return text::int_wholenum{whole32_of(payload_float(cx.node, W))};
	}
};
// Constant tests: the word of what the test answers. `always_family`: "always" unless the comparison
// negates the test; otherwise "never" unless it negates.
template<bool always_family>
struct constant_word {
	// Serves triggers whose answer does not depend on the scope, so neither the slots nor the
	// payload are read. Which family a code belongs to is fixed by the row that names it, and a
	// row with the wrong flag would state the exact opposite of the test's result.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// Word 0 carries the comparison, so it is passed whole; the payload of a node begins at
		// word 1.
		bool const negated = trigger::association_negates(cx.node[0]);
		// All four cases: with always_family set, a plain comparison gives "always" and a negating
		// one gives "never"; with it clear, a plain comparison gives "never" and a negating one
		// gives "always". A negated test that is constantly false therefore reads "always",
		// because the condition as a whole is then met.
		bool const holds = always_family ? !negated : negated;
		// The text goes into the caller's buffer because the return value is only a view of it. A
		// local string would be destroyed on return and leave the substitution pointing at freed
		// memory. The other get functions here that return text follow the same rule, so the
		// buffer must not be reused before the substitution has been consumed.
		buffer = text::key_name_to_plain_string(cx.state, holds ? "always" : "never");
		return std::string_view(buffer);
	}
};
// The pop type of the this pop as its localised name and a space, or "this_pop_type" and a space.
struct this_pop_type {
	// Writes straight into the box where the get readers return a substitution, and brings its own
	// trailing space. The row for pop_unemployment_this_nation relies on that: it lists this piece
	// directly before pct<"unemployment"> with no space between them, whereas the rows with a pop
	// type markup do list one.
	static void write(line_context& cx) {
		auto const pop = slot_id<dcon::pop_id>(cx.state, code_kind::pop, cx.this_slot);
		// A line can be described without a known this pop. The pop must be tested before its type
		// is looked up, since the lookup in the next branch indexes the pop table with it.
		if(!pop) {
			add_condition_key(cx.state, cx.layout, cx.box, "this_pop_type");
		} else if(auto const k = cx.state.container.pop_type.name[cx.state.container.pop.poptype[pop]]) {
			// Reached only when the pop is known and its type has a name. A pop type without a
			// name adds no text at all, and the placeholder key is not used for it either.
			text::add_key_text_to_box(cx.state, cx.layout, cx.box, k);
		}
		// Placed after the branches so that each outcome ends in a space, including the one where
		// no name was written.
		text::add_space_to_box(cx.state, cx.layout, cx.box);
	}
};
// A name list entry (id n at n - 1); empty for 0 or past the list.
enum class name_list : uint8_t { variables, global_flags };
// One reader serves both lists; L picks the list at compile time and W tells which word holds the
// id. That word differs by trigger: check_variable keeps its float in words 1 and 2 and its
// variable in word 3, while has_global_flag has its flag in word 1.
template<name_list L, int W>
struct listed_name {
	static text::substitution get(line_context& cx, std::string& buffer) {
		// Bound by reference, so the list is not copied for each line that is drawn.
		auto const& names = L == name_list::variables ? cx.state.national_definitions.variable_names
																									: cx.state.national_definitions.global_flag_variable_names;
		uint32_t const id = cx.node[W];
		// Ids count from one: with three names, ids 1 to 3 reach entries 0 to 2, while 0 and 4
		// give an empty text. The test for 0 has to come before the indexing, because id is
		// unsigned and 0 - 1 would wrap to 4294967295. With an empty list no id passes, as none is
		// both nonzero and at most 0.
		buffer = id != 0 && id <= names.size() ? text::key_to_plain_string(cx.state, names[id - 1]) : std::string();
		return std::string_view(buffer);
	}
};
// Written as a plain function because it has to decide whether there is a line at all, which a
// list of pieces cannot express. Its parameters must stay the same as those of the other
// describers, since its address goes into the same column of the table and it hands all of them on
// unchanged.
void describe_global_flag(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// With the spoilers setting at 0 the function returns before anything is written, so the
	// condition leaves no line, not even a placeholder. The tooltip can then show every listed
	// condition as met while the flag test, which is absent from it, still fails.
	if(state.user_settings.spoilers == 0)
		return;
	// Here the flag's name is the label on the left and the fixed key stands on the right, the
	// reverse of lab. An id outside the list leaves the left side empty, but the comparison and
	// "set_globally" are still written.
	describe_line<labelled<listed_name<name_list::global_flags, 1>, key<"set_globally">>>(node, state, layout, primary,
		this_slot, from_slot, indentation, show_met);
}
// The from province as a link, or "from_province".
struct from_province {
	// For triggers whose province comes from the scope and not from the node. Compare the two
	// party loyalty forms: party_loyalty_nation_province_id names its province in word 1 and has
	// its number in word 2, while party_loyalty_from_province uses this reader and has its number
	// in word 1.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// A known province is returned as its id, not as text, so the buffer is left alone on this
		// path.
		if(auto const p = slot_id<dcon::province_id>(cx.state, code_kind::province, cx.from_slot))
			return p;
		// Without a from province the key's text stands in, so the line keeps its shape of
		// ideology, place, comparison and number.
		buffer = text::key_name_to_plain_string(cx.state, "from_province");
		return std::string_view(buffer);
	}
};
// "times_num_regiments_of" with its $x$ (words 1-2, one decimal) when the key is known, else its name.
struct times_regiments {
	// Forms the right side of the brigade comparisons, and the nation being compared with follows
	// as a separate piece. The factor has to be merged into the text here, because get hands back
	// a single substitution and the number's place inside the phrase is decided by the localised
	// string.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// The key is looked up by name each time the line is described, and the result decides
		// whether there is a localised string to resolve at all.
		if(auto const k = cx.state.find_key("times_num_regiments_of")) {
			text::substitution_map map;
			// The factor must be in the map before the string is resolved, since resolving is what
			// replaces the variable. A factor of 1.5 in words 1 and 2 takes the place of $x$ as
			// 1.5; having one decimal, a factor of 1.25 cannot be shown in full.
			map.add(text::variable::x, text::fp_one_place{payload_float(cx.node, 1)});
			buffer = text::resolve_string(cx.state, k, map);
		} else {
			// On this path the line shows the bare key and the factor does not appear in it.
			buffer = "times_num_regiments_of";
		}
		return std::string_view(buffer);
	}
};
// The signature is that of a slot_name_reader, which lets the function be passed as a template
// argument to via_slot and pops_of_this. The slot must already be known to hold a pop: it is
// turned into an id and used as an index without a check. pops_of_this tests for -1 before it
// calls its reader.
[[nodiscard]] dcon::text_key pop_culture_name(sys::state const& state, int32_t slot) {
	// Two lookups in a row: the pop's index gives its culture, and the culture gives the key of
	// its name. The result is a key, not text, so the caller still has to turn it into a string.
	return state.container.culture.name[state.container.pop.culture[dcon::pop_id::from_index(slot)]];
}
// The religion counterpart of pop_culture_name, with the same precondition on the slot. It reads
// the religion of the pop itself; the national religion rows use religion_name instead, so the two
// are not interchangeable even where both start from a pop.
[[nodiscard]] dcon::text_key pop_religion_name(sys::state const& state, int32_t slot) {
	return state.container.religion.name[state.container.pop.religion[dcon::pop_id::from_index(slot)]];
}
// "<has-comparison> <name of the this pop's culture or religion> pops", or, this unknown,
// "<has-comparison> pops_with <this_pop_culture / this_pop_religion>".
template<slot_name_reader Read, literal Unknown>
struct pops_of_this {
	// Writes to the box itself because the two outcomes differ in word order, not just in one
	// word: a known pop puts the name under the comparison and "pops" after it, while an unknown
	// one puts "pops_with" under the comparison and the placeholder after it. A get reader could
	// only swap a single part.
	static void write(line_context& cx) {
		int32_t const slot = trigger::slot_as_kind(cx.state, code_kind::pop, cx.this_slot);
		// An unknown pop is -1, not 0. Index 0 is an ordinary pop, so a plain truth test on the
		// slot would send the first pop down the wrong path.
		if(slot == -1) {
			// The assignment inside the argument stores the text in cx.buffer first and then views
			// it, so the view refers to a string that lives on in the line context.
			add_has_comparison(cx.node[0], std::string_view(cx.buffer = text::key_name_to_plain_string(cx.state, "pops_with")),
				cx.state, cx.layout, cx.box);
			text::add_space_to_box(cx.state, cx.layout, cx.box);
			// Unknown is a template argument, so each row supplies its own placeholder:
			// "this_pop_culture" for cultures and "this_pop_religion" for religions. It must fit
			// the reader passed beside it, as nothing ties the two together.
			add_condition_key(cx.state, cx.layout, cx.box, Unknown.view());
			// Ends the unknown case here, which keeps Read below from being called with -1 and
			// indexing the pop table with it.
			return;
		}
		// From here on the slot holds a real pop index, which is what the readers above require.
		// Overwriting cx.buffer is harmless, since the text of the other branch is never needed
		// together with this one.
		cx.buffer = text::key_to_plain_string(cx.state, Read(cx.state, slot));
		// The name takes the place that a fixed key has in the has form, so the comparison wording
		// goes directly with the culture or religion.
		add_has_comparison(cx.node[0], std::string_view(cx.buffer), cx.state, cx.layout, cx.box);
		text::add_space_to_box(cx.state, cx.layout, cx.box);
		// Gives the same ending as the has_pop_culture_state and has_pop_religion_state rows,
		// which name their culture or religion in the node, so both kinds of condition read alike.
		add_condition_key(cx.state, cx.layout, cx.box, "pops");
	}
};
using ideology_markup_3 = markup<dcon::ideology_id, 3, true>;
using ideology_markup_2 = markup<dcon::ideology_id, 2, true>;
using ideology_markup_1 = markup<dcon::ideology_id, 1, true>;

// The relation families: "<key> <other nation> <comparison> <number>".
template<literal K, typename Other, typename Number>
constexpr trigger_describer other_nation_value = describe_line<piece<key<K>>, space, labelled<Other, Number>>;
// Score families: "<score> <comparison> <score_of> <other nation>".
template<literal K, literal Of, typename Other>
constexpr trigger_describer score_of = describe_line<labelled<key<K>, key<Of>>, space, piece<Other>>;
// Vassal families: ["o_of_prov" ] "<has-comparison> <other> as_a_vassal".
template<typename Other>
constexpr trigger_describer our_vassal = describe_line<has_compared<Other>, space, piece<key<"as_a_vassal">>>;
// The form for triggers tested on a province: the "o_of_prov" key is put in front as the subject
// and the rest repeats our_vassal. The tail is spelled out again because our_vassal is already a
// complete line and cannot be used as a piece of another. A change to the wording of one should be
// made in both.
template<typename Other>
constexpr trigger_describer our_vassal_province =
	describe_line<piece<key<"o_of_prov">>, space, has_compared<Other>, space, piece<key<"as_a_vassal">>>;

} // namespace

// Hands out the table that ties trigger codes to their describers. The array is static, so the
// span stays valid after the return and calls neither allocate nor fail. The codes are brought in
// by a using directive inside the function, which keeps their many short names, such as always or
// election_nation, out of the rest of the file.
std::span<leaf_row const> politics_leaves() noexcept {
	using namespace trigger::codes;
	// Each row gives a first code, a last code and the describer they share; a single code is
	// written twice. The ends follow the numbering of the codes, so military_spending_pop comes
	// before military_spending_nation, and renumbering can change what a row covers. The number in
	// a piece is a word of the node, not a position in the line: relation_tag_nation has its value
	// in word 1 and its tag in word 2, yet shows the nation first. A float takes two words, so
	// what follows one in word 1 sits in word 3, as in upper_house.
	static constexpr leaf_row rows[] = {
		// needs, employment and pop type shares
		{middle_strata_luxury_needs_nation, middle_strata_luxury_needs_pop,
			describe_line<pct<"middle_luxury_needs_satisfaction">>},
		{poor_strata_life_needs_nation, poor_strata_life_needs_pop, describe_line<pct<"poor_life_needs_satisfaction">>},
		{poor_strata_everyday_needs_nation, poor_strata_everyday_needs_pop,
			describe_line<pct<"poor_everyday_needs_satisfaction">>},
		{poor_strata_luxury_needs_nation, poor_strata_luxury_needs_pop, describe_line<pct<"poor_luxury_needs_satisfaction">>},
		{pop_unemployment_nation, pop_unemployment_province,
			describe_line<markup<dcon::pop_type_id, 3, true>, space, pct<"unemployment">>},
		{unemployment_by_type_nation, unemployment_by_type_province,
			describe_line<markup<dcon::pop_type_id, 3, true>, space, pct<"unemployment">>},
		{pop_unemployment_this_nation, pop_unemployment_this_province, describe_line<this_pop_type, pct<"unemployment">>},
		{unemployment_by_type_pop, unemployment_by_type_pop,
			describe_line<markup<dcon::pop_type_id, 3, true>, space, pct<"unemployment_in_state">>},
		{work_available_nation, work_available_province,
			describe_line<labelled<key<"available_for">, key<"work">>, space, markup<dcon::pop_type_id, 1>>},
		{variable_pop_type_name_nation, variable_pop_type_name_province,
			describe_line<markup<dcon::pop_type_id, 1>, space, labelled<key<"percentage">, percent_one<2>>>},
		{variable_pop_type_name_pop, variable_pop_type_name_pop,
			describe_line<markup<dcon::pop_type_id, 1>, space, labelled<key<"province_percentage">, percent_one<2>>>},
		{rich_strata_life_needs_nation, rich_strata_life_needs_pop, describe_line<pct<"rich_life_needs_satisfaction">>},
		{rich_strata_everyday_needs_nation, rich_strata_everyday_needs_pop,
			describe_line<pct<"rich_everyday_needs_satisfaction">>},
		{rich_strata_luxury_needs_nation, rich_strata_luxury_needs_pop, describe_line<pct<"rich_luxury_needs_satisfaction">>},
		{middle_strata_life_needs_nation, middle_strata_life_needs_pop, describe_line<pct<"middle_life_needs_satisfaction">>},
		{middle_strata_everyday_needs_nation, middle_strata_everyday_needs_pop,
			describe_line<pct<"middle_everyday_needs_satisfaction">>},
		{life_needs_pop, life_needs_pop, describe_line<pct<"life_needs_satisfaction">>},
		{everyday_needs_pop, everyday_needs_pop, describe_line<pct<"everyday_needs_satisfaction">>},
		{luxury_needs_pop, luxury_needs_pop, describe_line<pct<"luxury_needs_satisfaction">>},
		{literacy_pop, literacy_nation, describe_line<pct<"literacy">>},

		// influence and relations
		{diplomatic_influence_tag_nation, diplomatic_influence_tag_nation, other_nation_value<"dip_influence_over", tag<2>, u16<1>>},
		{diplomatic_influence_this_nation, diplomatic_influence_this_nation,
			other_nation_value<"dip_influence_over", this_nation<ck::nation>, u16<1>>},
		{diplomatic_influence_this_province, diplomatic_influence_this_province,
			other_nation_value<"dip_influence_over", this_nation<ck::province>, u16<1>>},
		{diplomatic_influence_from_nation, diplomatic_influence_from_nation,
			other_nation_value<"dip_influence_over", from_nation<ck::nation>, u16<1>>},
		{diplomatic_influence_from_province, diplomatic_influence_from_province,
			other_nation_value<"dip_influence_over", from_nation<ck::province>, u16<1>>},
		{relation_tag_nation, relation_tag_nation, other_nation_value<"relationship_with", tag<2>, i16<1>>},
		{relation_this_nation, relation_this_nation, other_nation_value<"relationship_with", this_nation<ck::nation>, i16<1>>},
		{relation_this_province, relation_this_province,
			other_nation_value<"relationship_with", this_nation<ck::province>, i16<1>>},
		{relation_this_pop, relation_this_pop, other_nation_value<"relationship_with", this_nation<ck::pop>, i16<1>>},
		{relation_from_nation, relation_from_nation, other_nation_value<"relationship_with", from_nation<ck::nation>, i16<1>>},
		{relation_from_province, relation_from_province,
			other_nation_value<"relationship_with", from_nation<ck::province>, i16<1>>},

		// political support
		{upper_house, upper_house,
			describe_line<piece<name<dcon::ideology_id, 3, true>>, space, labelled<key<"support_in_uh">, real<1, rf::percent>>>},
		{party_loyalty_nation_province_id, party_loyalty_from_province_province_id,
			describe_line<ideology_markup_3, space, piece<key<"support_in">>, space, labelled<province<1>, i16<2>>>},
		{party_loyalty_from_province, party_loyalty_from_province,
			describe_line<ideology_markup_2, space, piece<key<"support_in">>, space, labelled<from_province, i16<1>>>},
		{party_loyalty_province_from_nation, party_loyalty_province_from_nation,
			describe_line<ideology_markup_2, space, labelled<key<"support">, i16<1>>>},
		{party_loyalty_province_from_province, party_loyalty_province_from_province,
			describe_line<ideology_markup_2, space, labelled<key<"support">, i16<1>>>},
		{party_loyalty_province, party_loyalty_province, describe_line<ideology_markup_2, space, labelled<key<"support">, i16<1>>>},
		{variable_ideology_name_nation, variable_ideology_name_pop,
			describe_line<ideology_markup_1, space, labelled<key<"support">, real<2, rf::percent>>>},
		{variable_issue_name_nation, variable_issue_name_pop,
			describe_line<markup<dcon::issue_option_id, 1>, space, labelled<key<"support">, real<2, rf::percent>>>},
		{variable_issue_group_name_nation, variable_issue_group_name_pop,
			describe_line<labelled<name<dcon::issue_id, 1, true>, name<dcon::issue_option_id, 2>>>},
		{variable_reform_group_name_nation, variable_reform_group_name_pop,
			describe_line<labelled<name<dcon::reform_id, 1, true>, name<dcon::reform_option_id, 2>>>},

		// buildings
		{can_build_in_province_railroad_no_limit_from_nation, can_build_in_province_railroad_yes_limit_from_nation,
			describe_line<piece<from_nation<ck::nation>>, space, piece<chosen<"can_build_railroad_here", "cannot_build_railroad_here">>>},
		{can_build_in_province_railroad_no_limit_this_nation, can_build_in_province_railroad_yes_limit_this_nation,
			describe_line<piece<this_nation<ck::nation>>, space, piece<chosen<"can_build_railroad_here", "cannot_build_railroad_here">>>},
		{can_build_in_province_fort_no_limit_from_nation, can_build_in_province_fort_yes_limit_from_nation,
			describe_line<piece<from_nation<ck::nation>>, space, piece<chosen<"can_build_fort_here", "cannot_build_fort_here">>>},
		{can_build_in_province_fort_no_limit_this_nation, can_build_in_province_fort_yes_limit_this_nation,
			describe_line<piece<this_nation<ck::nation>>, space, piece<chosen<"can_build_fort_here", "cannot_build_fort_here">>>},
		{can_build_in_province_naval_base_no_limit_from_nation, can_build_in_province_naval_base_yes_limit_from_nation,
			describe_line<piece<from_nation<ck::nation>>, space,
				piece<chosen<"can_build_naval_base_here", "cannot_build_naval_base_here">>>},
		{can_build_in_province_naval_base_no_limit_this_nation, can_build_in_province_naval_base_yes_limit_this_nation,
			describe_line<piece<this_nation<ck::nation>>, space,
				piece<chosen<"can_build_naval_base_here", "cannot_build_naval_base_here">>>},

		{has_building_bank_province, has_building_bank_province, has<"tt_a_bank">},
		{has_building_university_province, has_building_university_province, has<"tt_a_university">},

		// religion of a nation
		{religion_nation, religion_nation, lab<"national_religion", name<dcon::religion_id, 1, true>>},
		{religion_nation_reb_rebel, religion_nation_reb_rebel,
			lab<"national_religion", via_slot<sp::from, ck::rebel, rebel_religion_name, "rebel_religion">>},
		{religion_nation_from_nation, religion_nation_from_nation,
			lab<"national_religion", via_slot<sp::from, ck::nation, religion_name<ck::nation>, "from_nat_religion">>},
		{religion_nation_this_nation, religion_nation_this_nation,
			lab<"national_religion", via_slot<sp::this_slot, ck::nation, religion_name<ck::nation>, "this_nat_religion">>},
		{religion_nation_this_state, religion_nation_this_state,
			lab<"national_religion", via_slot<sp::this_slot, ck::state, religion_name<ck::state>, "this_nat_religion">>},
		{religion_nation_this_province, religion_nation_this_province,
			lab<"national_religion", via_slot<sp::this_slot, ck::province, religion_name<ck::province>, "this_nat_religion">>},
		{religion_nation_this_pop, religion_nation_this_pop,
			lab<"national_religion", via_slot<sp::this_slot, ck::pop, religion_name<ck::pop>, "this_nat_religion">>},

		// variables and stockpiles
		{check_variable, check_variable, describe_line<labelled<listed_name<name_list::variables, 3>, real<1, rf::two>>>},
		{variable_good_name, variable_good_name,
			describe_line<markup<dcon::commodity_id, 1>, space, labelled<key<"stockpile">, whole_grouped<2>>>},

		// substates, alliances and defaults
		{substate_of_tag_nation, substate_of_tag_nation, cmp_then<"a_substate_of", tag<1>>},
		{substate_of_from_nation, substate_of_from_nation, cmp_then<"a_substate_of", from_nation<ck::nation>>},
		{substate_of_this_nation, substate_of_this_nation, cmp_then<"a_substate_of", this_nation<ck::nation>>},
		{substate_of_this_province, substate_of_this_province, cmp_then<"a_substate_of", this_nation<ck::province>>},
		{substate_of_this_state, substate_of_this_state, cmp_then<"a_substate_of", this_nation<ck::state>>},
		{substate_of_this_pop, substate_of_this_pop, cmp_then<"a_substate_of", this_nation<ck::pop>>},
		{alliance_with_tag_nation, alliance_with_tag_nation, cmp_then<"allied_to", tag<1>>},
		{alliance_with_from_nation, alliance_with_from_nation, cmp_then<"allied_to", from_nation<ck::nation>>},
		{alliance_with_this_nation, alliance_with_this_nation, cmp_then<"allied_to", this_nation<ck::nation>>},
		{alliance_with_this_province, alliance_with_this_province, cmp_then<"allied_to", this_nation<ck::province>>},
		{alliance_with_this_state, alliance_with_this_state, cmp_then<"allied_to", this_nation<ck::state>>},
		{alliance_with_this_pop, alliance_with_this_pop, cmp_then<"allied_to", this_nation<ck::pop>>},
		{in_default_tag_nation, in_default_tag_nation, cmp_then<"in_default_to", tag<1>>},
		{in_default_from_nation, in_default_from_nation, cmp_then<"in_default_to", from_nation<ck::nation>>},
		{in_default_this_nation, in_default_this_nation, cmp_then<"in_default_to", this_nation<ck::nation>>},
		{in_default_this_province, in_default_this_province, cmp_then<"in_default_to", this_nation<ck::province>>},
		{in_default_this_state, in_default_this_state, cmp_then<"in_default_to", this_nation<ck::state>>},
		{in_default_this_pop, in_default_this_pop, cmp_then<"in_default_to", this_nation<ck::pop>>},
		{in_default_bool_nation, in_default_bool_nation, cmp<"in_bnkrpt">},

		// industrial and military scores
		{industrial_score_nation, industrial_score_nation, lab<"industrial_score", i16<1>>},
		{industrial_score_tag_nation, industrial_score_tag_nation, score_of<"industrial_score", "industrial_score_of", tag<1>>},
		{industrial_score_from_nation, industrial_score_from_nation,
			score_of<"industrial_score", "industrial_score_of", from_nation<ck::nation>>},
		{industrial_score_this_nation, industrial_score_this_nation,
			score_of<"industrial_score", "industrial_score_of", this_nation<ck::nation>>},
		{industrial_score_this_pop, industrial_score_this_pop,
			score_of<"industrial_score", "industrial_score_of", this_nation<ck::pop>>},
		{industrial_score_this_state, industrial_score_this_state,
			score_of<"industrial_score", "industrial_score_of", this_nation<ck::state>>},
		{industrial_score_this_province, industrial_score_this_province,
			score_of<"industrial_score", "industrial_score_of", this_nation<ck::province>>},
		{military_score_nation, military_score_nation, lab<"military_score", i16<1>>},
		{military_score_tag_nation, military_score_tag_nation, score_of<"military_score", "military_score_of", tag<1>>},
		{military_score_from_nation, military_score_from_nation,
			score_of<"military_score", "military_score_of", from_nation<ck::nation>>},
		{military_score_this_nation, military_score_this_nation,
			score_of<"military_score", "military_score_of", this_nation<ck::nation>>},
		{military_score_this_pop, military_score_this_pop, score_of<"military_score", "military_score_of", this_nation<ck::pop>>},
		{military_score_this_state, military_score_this_state,
			score_of<"military_score", "military_score_of", this_nation<ck::state>>},
		{military_score_this_province, military_score_this_province,
			score_of<"military_score", "military_score_of", this_nation<ck::province>>},

		// status and constants
		{has_recently_lost_war_nation, has_recently_lost_war_nation,
			describe_line<piece<chosen<"has_recently_lost_war", "has_not_recently_lost_war">>>},
		{has_recently_lost_war_pop, has_recently_lost_war_pop,
			describe_line<piece<chosen<"has_recently_lost_war", "has_not_recently_lost_war">>>},
		{is_mobilised_nation, is_mobilised_nation, cmp<"mobilized">},
		{is_colonial_state, is_colonial_province, cmp<"colonial">},
		{is_colonial_pop, is_colonial_pop, cmp<"colonial_pop">},
		{election_nation, election_nation, cmp<"holding_an_election">},
		{is_capital_province, is_capital_province, cmp<"capital">},
		{civilized_nation, civilized_province, cmp<"civilized">},
		{is_greater_power_nation, is_greater_power_pop, cmp<"great_power">},
		{is_greater_power_province, is_greater_power_province, cmp<"great_power">},
		{colonial_nation_nation, colonial_nation_nation, has<"colonies">},
		{always, always, describe_line<piece<constant_word<true>>>},
		{war_score_nation, war_score_nation, describe_line<piece<constant_word<true>>>},
		{can_build_factory_in_capital_state_nation, can_build_factory_in_capital_state_nation,
			describe_line<piece<constant_word<true>>>},
		{can_build_railway_in_capital_yes_whole_state_yes_limit, can_build_fort_in_capital_no_whole_state_no_limit,
			describe_line<piece<constant_word<true>>>},
		{big_producer_nation, someone_can_form_union_tag_bool_from_nation, describe_line<piece<constant_word<false>>>},
		{political_movement_bool_from_rebel, social_movement_bool_from_rebel, describe_line<piece<constant_word<false>>>},

		// taxes, spending and national quantities
		{mobilisation_size_nation, mobilisation_size_nation, describe_line<pct<"mobilization_size">>},
		{crime_higher_than_education_nation, crime_higher_than_education_pop,
			lab<"admin_spending", key<"greater_than_edu_spending">>},
		{agree_with_ruling_party_pop, agree_with_ruling_party_pop, describe_line<pct<"support_for_rp">>},
		{total_num_of_ports_nation, total_num_of_ports_nation, lab<"num_of_ports", u16<1>>},
		{national_provinces_occupied_nation, national_provinces_occupied_nation, describe_line<pct<"percent_occupied">>},
		{rich_tax_nation, rich_tax_nation, lab<"rich_tax", int_percent<1>>},
		{rich_tax_pop, rich_tax_pop, lab<"rich_tax", int_percent<1>>},
		{middle_tax_nation, middle_tax_nation, lab<"middle_tax", int_percent<1>>},
		{middle_tax_pop, middle_tax_pop, lab<"middle_tax", int_percent<1>>},
		{poor_tax_nation, poor_tax_nation, lab<"poor_tax", int_percent<1>>},
		{poor_tax_pop, poor_tax_pop, lab<"poor_tax", int_percent<1>>},
		{social_spending_nation, social_spending_province, lab<"social_spending", int_percent<1>>},
		{military_spending_pop, military_spending_nation, lab<"mil_spending", int_percent<1>>},
		{administration_spending_pop, administration_spending_nation, lab<"admin_spending", int_percent<1>>},
		{education_spending_pop, education_spending_nation, lab<"edu_spending", int_percent<1>>},

		// global flags, national values and majorities
		{has_global_flag, has_global_flag, describe_global_flag},
		{nationalvalue_nation, nationalvalue_nation, lab<"national_value", name<dcon::modifier_id, 1>>},
		{nationalvalue_pop, nationalvalue_province, lab<"national_value", name<dcon::modifier_id, 1>>},
		{pop_majority_religion_nation, pop_majority_religion_province,
			lab<"dominant_religion", name<dcon::religion_id, 1, true>>},
		{pop_majority_religion_this_nation, pop_majority_religion_this_nation,
			lab<"dominant_religion", via_slot<sp::this_slot, ck::nation, religion_name<ck::nation>, "same_rel_as_this">>},
		{pop_majority_culture_nation, pop_majority_culture_province, lab<"dominant_culture", name<dcon::culture_id, 1>>},
		{pop_majority_issue_nation, pop_majority_issue_pop, lab<"dominant_issue", name<dcon::issue_option_id, 1>>},
		{pop_majority_ideology_nation, pop_majority_ideology_pop, lab<"dominant_ideology", name<dcon::ideology_id, 1, true>>},

		// strata militancy, taxes, minorities, revanchism, crime and civilisation
		{poor_strata_militancy_nation, poor_strata_militancy_pop, lab<"poor_militancy", real<1, rf::one>>},
		{middle_strata_militancy_nation, middle_strata_militancy_pop, lab<"middle_militancy", real<1, rf::one>>},
		{rich_strata_militancy_nation, rich_strata_militancy_pop, lab<"rich_militancy", real<1, rf::one>>},
		{rich_tax_above_poor_nation, rich_tax_above_poor_nation, lab<"rich_tax", key<"gt_poor_tax">>},
		{minorities_nation, minorities_province, has<"non_accepted_pops">},
		{revanchism_nation, revanchism_pop, describe_line<pct<"revanchism">>},
		{has_crime_province, has_crime_province, has<"crime">},
		{civilization_progress_nation, civilization_progress_nation, describe_line<pct<"civ_progress">>},

		// cultural unions
		{culture_has_union_tag_pop, culture_has_union_tag_nation, has<"a_cultural_union">},
		{this_culture_union_tag_nation, this_culture_union_tag_nation, lab<"cultural_union", tag<1>>},
		{this_culture_union_from_nation, this_culture_union_from_nation, lab<"cultural_union", from_nation<ck::nation>>},
		{this_culture_union_this_nation, this_culture_union_this_nation, lab<"cultural_union", this_nation<ck::nation>>},
		{this_culture_union_this_province, this_culture_union_this_province, lab<"cultural_union", this_nation<ck::province>>},
		{this_culture_union_this_state, this_culture_union_this_state, lab<"cultural_union", this_nation<ck::state>>},
		{this_culture_union_this_pop, this_culture_union_this_pop, lab<"cultural_union", this_nation<ck::pop>>},
		{this_culture_union_this_union_nation, this_culture_union_this_union_nation,
			cmp_then<"same_cultural_union", this_nation<ck::nation>>},
		{this_culture_union_this_union_province, this_culture_union_this_union_province,
			cmp_then<"same_cultural_union", this_nation<ck::province>>},
		{this_culture_union_this_union_state, this_culture_union_this_union_state,
			cmp_then<"same_cultural_union", this_nation<ck::state>>},
		{this_culture_union_this_union_pop, this_culture_union_this_union_pop,
			cmp_then<"same_cultural_union", this_nation<ck::pop>>},

		// army sizes
		{stronger_army_than_tag_nation, stronger_army_than_tag_nation, score_of<"num_regiments", "num_regiments_of", tag<1>>},
		{stronger_army_than_this_nation, stronger_army_than_this_nation,
			score_of<"num_regiments", "num_regiments_of", this_nation<ck::nation>>},
		{stronger_army_than_this_state, stronger_army_than_this_state,
			score_of<"num_regiments", "num_regiments_of", this_nation<ck::state>>},
		{stronger_army_than_this_province, stronger_army_than_this_province,
			score_of<"num_regiments", "num_regiments_of", this_nation<ck::province>>},
		{stronger_army_than_this_pop, stronger_army_than_this_pop,
			score_of<"num_regiments", "num_regiments_of", this_nation<ck::pop>>},
		{stronger_army_than_from_nation, stronger_army_than_from_nation,
			score_of<"num_regiments", "num_regiments_of", from_nation<ck::nation>>},
		{stronger_army_than_from_province, stronger_army_than_from_province,
			score_of<"num_regiments", "num_regiments_of", from_nation<ck::province>>},
		{brigades_compare_nation_this_nation, brigades_compare_nation_this_nation,
			describe_line<labelled<key<"num_regiments">, times_regiments>, space, piece<this_nation<ck::nation>>>},
		{brigades_compare_nation_from_nation, brigades_compare_nation_from_nation,
			describe_line<labelled<key<"num_regiments">, times_regiments>, space, piece<from_nation<ck::nation>>>},
		{brigades_compare_province_this_nation, brigades_compare_province_this_nation,
			describe_line<labelled<key<"owner_num_regiments">, times_regiments>, space, piece<this_nation<ck::nation>>>},
		{brigades_compare_province_from_nation, brigades_compare_province_from_nation,
			describe_line<labelled<key<"owner_num_regiments">, times_regiments>, space, piece<from_nation<ck::nation>>>},

		// casus belli fabrication
		{constructing_cb_tag_nation, constructing_cb_tag_nation, cmp_then<"fabricating_on", tag<1>>},
		{constructing_cb_from_nation, constructing_cb_from_nation, cmp_then<"fabricating_on", from_nation<ck::nation>>},
		{constructing_cb_this_nation, constructing_cb_this_nation, cmp_then<"fabricating_on", this_nation<ck::nation>>},
		{constructing_cb_this_province, constructing_cb_this_province, cmp_then<"fabricating_on", this_nation<ck::province>>},
		{constructing_cb_this_state, constructing_cb_this_state, cmp_then<"fabricating_on", this_nation<ck::state>>},
		{constructing_cb_this_pop, constructing_cb_this_pop, cmp_then<"fabricating_on", this_nation<ck::pop>>},
		{constructing_cb_discovered_nation, constructing_cb_discovered_nation,
			describe_line<piece<chosen<"cb_discovered", "cb_not_discovered">>>},
		{constructing_cb_progress_nation, constructing_cb_progress_nation,
			describe_line<labelled<key<"cb_progress">, real<1, rf::percent_of_hundred>>>},
		{constructing_cb_type_nation, constructing_cb_type_nation,
			describe_line<compared<key<"constructing_a">>, space, markup<dcon::cb_type_id, 1>, space, piece<key<"casus_belli">>>},

		// vassals and substates
		{num_of_substates_nation, num_of_substates_nation, lab<"num_substates", u16<1>>},
		{num_of_vassals_no_substates_nation, num_of_vassals_no_substates_nation, lab<"num_vassals_no_substates", u16<1>>},
		{is_substate_nation, is_substate_nation, cmp<"a_substate">},
		{is_our_vassal_tag_nation, is_our_vassal_tag_nation, our_vassal<tag<1>>},
		{is_our_vassal_nation_from_nation, is_our_vassal_nation_from_nation, our_vassal<from_nation<ck::nation>>},
		{is_our_vassal_nation_this_nation, is_our_vassal_nation_this_nation, our_vassal<this_nation<ck::nation>>},
		{is_our_vassal_nation_this_province, is_our_vassal_nation_this_province, our_vassal<this_nation<ck::province>>},
		{is_our_vassal_nation_this_state, is_our_vassal_nation_this_state, our_vassal<this_nation<ck::state>>},
		{is_our_vassal_nation_this_pop, is_our_vassal_nation_this_pop, our_vassal<this_nation<ck::pop>>},
		{is_our_vassal_tag_province, is_our_vassal_tag_province, our_vassal_province<tag<1>>},
		{is_our_vassal_province_from_nation, is_our_vassal_province_from_nation, our_vassal_province<from_nation<ck::nation>>},
		{is_our_vassal_province_this_nation, is_our_vassal_province_this_nation, our_vassal_province<this_nation<ck::nation>>},
		{is_our_vassal_province_this_province, is_our_vassal_province_this_province,
			our_vassal_province<this_nation<ck::province>>},
		{is_our_vassal_province_this_state, is_our_vassal_province_this_state, our_vassal_province<this_nation<ck::state>>},
		{is_our_vassal_province_this_pop, is_our_vassal_province_this_pop, our_vassal_province<this_nation<ck::pop>>},

		// spheres
		{part_of_sphere_nation, part_of_sphere_nation, cmp<"in_sphere">},
		{is_sphere_leader_of_tag_nation, is_sphere_leader_of_tag_nation, cmp_then<"sphere_leader_of", tag<1>>},
		{is_sphere_leader_of_from_nation, is_sphere_leader_of_from_nation,
			cmp_then<"sphere_leader_of", from_nation<ck::nation>>},
		{is_sphere_leader_of_this_nation, is_sphere_leader_of_this_nation,
			cmp_then<"sphere_leader_of", this_nation<ck::nation>>},
		{is_sphere_leader_of_this_province, is_sphere_leader_of_this_province,
			cmp_then<"sphere_leader_of", this_nation<ck::province>>},
		{is_sphere_leader_of_this_state, is_sphere_leader_of_this_state, cmp_then<"sphere_leader_of", this_nation<ck::state>>},
		{is_sphere_leader_of_this_pop, is_sphere_leader_of_this_pop, cmp_then<"sphere_leader_of", this_nation<ck::pop>>},
		{has_cultural_sphere_nation, has_cultural_sphere_nation, has<"cultural_sphere_members">},

		// standing of nations and provinces
		{can_nationalize_nation, can_nationalize_nation,
			describe_line<piece<chosen<"can_perform_nationalization", "cannot_perform_nationalization">>>},
		{number_of_states_nation, number_of_states_nation, lab<"num_states", u16<1>>},
		{is_releasable_vassal_from_nation, is_releasable_vassal_from_nation,
			describe_line<labelled<from_nation<ck::nation>, key<"a_releasable_vassal">>>},
		{is_releasable_vassal_bool_from_nation, is_releasable_vassal_bool_from_nation, cmp<"a_releasable_vassal">},
		{has_recent_imigration_province, has_recent_imigration_province, has<"recent_immigration">},
		{province_control_days_province, province_control_days_province, lab<"num_control_days", u16<1>>},
		{is_disarmed_nation, is_disarmed_nation, cmp<"disarmed">},
		{is_disarmed_pop, is_disarmed_pop, cmp<"disarmed_pop">},
		{trade_goods_in_state_state, trade_goods_in_state_province,
			describe_line<labelled<name<dcon::commodity_id, 1, true>, key<"present_in_state">>>},

		// crises, flashpoints and great wars
		{great_wars_enabled, great_wars_enabled, describe_line<piece<chosen<"gw_enabled", "gw_not_enabled">>>},
		{world_wars_enabled, world_wars_enabled, describe_line<piece<chosen<"ww_enabled", "ww_not_enabled">>>},
		{has_flashpoint_state, has_flashpoint_state, has<"flashpoint">},
		{flashpoint_tension_state, flashpoint_tension_state, lab<"flashpoint_tension", real<1, rf::one>>},
		{flashpoint_tension_province, flashpoint_tension_province, lab<"flashpoint_tension", real<1, rf::one>>},
		{crisis_exist, crisis_exist, describe_line<labelled<key<"there">, key<"an_ongoing_crisis">>>},
		{is_liberation_crisis, is_liberation_crisis, describe_line<labelled<key<"current_crisis">, key<"liberation_crisis">>>},
		{is_claim_crisis, is_claim_crisis, describe_line<labelled<key<"current_crisis">, key<"claim_crisis">>>},
		{crisis_temperature, crisis_temperature, lab<"crisis_temperature_plain", real<1, rf::whole>>},
		{involved_in_crisis_pop, involved_in_crisis_nation, cmp<"involved_in_crisis">},

		// movements
		{social_movement_strength_nation, social_movement_strength_nation, describe_line<pct<"social_mov_support">>},
		{political_movement_strength_nation, political_movement_strength_nation, describe_line<pct<"political_mov_support">>},
		{social_movement_bool_pop, social_movement_bool_pop, cmp<"a_member_of_social_mov">},
		{political_movement_bool_pop, political_movement_bool_pop, cmp<"a_member_of_political_mov">},

		// pop cultures and religions
		{has_pop_culture_this_pop, has_pop_culture_this_pop,
			lab<"culture", via_slot<sp::this_slot, ck::pop, pop_culture_name, "this_pop_culture">>},
		{has_pop_culture_this_state, has_pop_culture_this_nation,
			describe_line<pops_of_this<pop_culture_name, "this_pop_culture">>},
		{has_pop_culture_pop, has_pop_culture_pop, lab<"culture", name<dcon::culture_id, 1>>},
		{has_pop_culture_state, has_pop_culture_nation,
			describe_line<has_compared<name<dcon::culture_id, 1>>, space, piece<key<"pops">>>},
		{has_pop_religion_this_pop, has_pop_religion_this_pop,
			lab<"religion", via_slot<sp::this_slot, ck::pop, pop_religion_name, "this_pop_religion">>},
		{has_pop_religion_this_state, has_pop_religion_this_nation,
			describe_line<pops_of_this<pop_religion_name, "this_pop_religion">>},
		{has_pop_religion_pop, has_pop_religion_pop, lab<"religion", name<dcon::religion_id, 1, true>>},
		{has_pop_religion_state, has_pop_religion_nation,
			describe_line<has_compared<name<dcon::religion_id, 1, true>>, space, piece<key<"pops">>>},
	};
	// The span takes its length from the array, so a row can be added or removed without a count
	// to keep in step.
	return rows;
}

} // namespace ui::conditions
