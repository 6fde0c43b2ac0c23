// The effect description's entry, its table, the member walk and the "where" line, the pieces every
// effect line is written with (key words, signed amounts, slot placeholders, adjectives), and the
// scopes that only hand on: if / else_if and the two bounces.
#include <utility>

#include "descriptions/conditions/frame.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace effect_text;

// ---- pieces of effect lines ----

void add_key_word(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key_name) {
	text::add_unparsed_text_to_box(state, layout, box, text::key_name_to_plain_string(state, key_name),
		text::text_colour::white, text::substitution{});
}
void add_key_word_line(sys::state& state, text::layout_base& layout, std::string_view key_name, int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	add_key_word(state, layout, box, key_name);
	layout.close_box(box);
}

namespace {

text::text_colour good_colour(bool good) noexcept {
	return good ? text::text_colour::green : text::text_colour::red;
}

// Common tail of the four signed writers. The caller tests the sign on the raw number and wraps it
// in its display type; this picks one colour for both the plus and the value. A negative value
// gets no sign here, since it is handed on with its own. The trailing space parts the amount from
// what the caller writes next.
void add_signed(bool not_negative, bool positive_is_good, text::substitution const& value, sys::state& state,
	text::layout_base& layout, text::layout_box& box) {
	// Equal flags mean good news. Where a rise is bad (positive_is_good false), +2 compares false
	// with true and is red, while -2 compares false with false and is green.
	bool const good = positive_is_good == not_negative;
	if(not_negative)
		text::add_unparsed_text_to_box(state, layout, box, "+", good_colour(good), text::substitution{});
	text::add_substitution_to_box(state, layout, box, value, good_colour(good));
	text::add_space_to_box(state, layout, box);
}

} // namespace

// Zero counts as not negative, so 0 is written with a plus and takes the colour of a rise.
void add_signed_integer(int64_t value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	add_signed(value >= 0, positive_is_good, text::substitution{value}, state, layout, box);
}
// The flag is left unnamed and true is handed on instead, so 50 is green with a plus and -50 is
// red whatever the caller passed. A NaN fails the >= 0 test and takes the negative path, as it
// does in the two float writers below.
void add_signed_money(float value, bool, sys::state& state, text::layout_base& layout, text::layout_box& box) {
	add_signed(value >= 0.0f, true, text::substitution{text::money{value}}, state, layout, box);
}
// The value reaches text::percentage as given, with no scaling here, so a caller must pass it in
// the unit that type expects.
void add_signed_percentage(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	add_signed(value >= 0.0f, positive_is_good, text::substitution{text::percentage{value}}, state, layout, box);
}
// The sign is taken from the unrounded value: -0.04 gets no plus and the colour of a fall, however
// the one-place format then shows it.
void add_signed_float(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	add_signed(value >= 0.0f, positive_is_good, text::substitution{text::fp_one_place{value}}, state, layout, box);
}

// The fallback keeps the view it was given, so the characters behind key_name must outlive the
// substitution and the map it is put in. A string literal does; a temporary std::string would not.
text::substitution slot_placeholder(sys::state const& state, std::string_view key_name) {
	if(auto const key = state.find_key(key_name))
		return text::substitution{key};
	return text::substitution{key_name};
}

namespace {

// Where the seven adjective writers below end: each turns its id into a nation and leaves the
// choice between adjective and placeholder to this. "adj" is set in both cases, so a line such as
// "add_x_core" has its variable even when the slot leads to no nation.
void set_adjective(sys::state const& state, text::substitution_map& map, dcon::nation_id n, std::string_view placeholder) {
	map.add(text::variable::adj, n ? text::substitution{text::get_adjective(state, n)} : slot_placeholder(state, placeholder));
}

} // namespace

// Subtracting one turns the id back into a slot. describe_slot_core passes its slot plus one, so
// slot 41 arrives as 42 and is looked up as 41, while an empty slot of -1 arrives as 0, becomes -1
// again and ends in the placeholder. The writers below undo the same shift; dropping it in one of
// them would name the neighbouring object.
void add_adjective_of_nation(sys::state const& state, text::substitution_map& map, int32_t nation_id) {
	set_adjective(state, map, effect::nation_slot(state, nation_id - 1), "this_nation");
}
// Goes from slot to province to owner. A missing province and a province without an owner both end
// as no nation, and so give the same placeholder.
void add_adjective_of_province_owner(sys::state const& state, text::substitution_map& map, int32_t province_id) {
	set_adjective(state, map, effect::province_owner(state, effect::province_slot(state, province_id - 1)), "this_nation");
}
void add_adjective_of_state_owner(sys::state const& state, text::substitution_map& map, int32_t state_id) {
	set_adjective(state, map, effect::state_owner(state, effect::state_slot(state, state_id - 1)), "this_nation");
}
void add_adjective_of_pop_owner(sys::state const& state, text::substitution_map& map, int32_t pop_id) {
	set_adjective(state, map, effect::pop_owner(state, effect::pop_slot(state, pop_id - 1)), "this_nation");
}
// Takes two steps: from the rebel slot to the identity the rebels stand for, then to the nation
// that holds that identity. When no nation holds it, the placeholder is written, not the
// identity's own adjective. The placeholder is the from one because describe_slot_core reads the
// rebel forms from the from slot.
void add_adjective_of_rebel_independence(sys::state const& state, text::substitution_map& map, int32_t rebel_id) {
	set_adjective(state, map, effect::identity_holder(state, effect::rebel_target_identity(state, rebel_id - 1)),
		"from_nation");
}
// Same lookup as add_adjective_of_nation; the placeholder alone differs, so that an empty slot is
// named after the slot the script used.
void add_adjective_of_from_nation(sys::state const& state, text::substitution_map& map, int32_t nation_id) {
	set_adjective(state, map, effect::nation_slot(state, nation_id - 1), "from_nation");
}
void add_adjective_of_from_province_owner(sys::state const& state, text::substitution_map& map, int32_t province_id) {
	set_adjective(state, map, effect::province_owner(state, effect::province_slot(state, province_id - 1)), "from_nation");
}

// ---- the walk and the "where" line ----

uint32_t describe_effect_children(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p,
	int32_t t, int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	// The size word counts itself and everything after it, but not the code word, hence the + 1.
	// With node[1] == 6 the node fills words 0 to 6 and end is node + 7, the same step next_member
	// takes over a nested scope.
	uint16_t const* const end = node + node[1] + 1;
	// Members start after the code word, the size word and any extra header words. With one extra
	// word and a size of 6, they fill words 3 to 6. The code word is passed unmasked, unlike in
	// describe_node, so the callee also sees the bits above the code.
	uint16_t const* m = node + 2 + effect::scope_extra_header_words(node[0]);
	uint32_t consumed = 0;
	// A scope without members has m == end at once: it writes nothing more and consumes 0.
	while(m < end) {
		// The random pair is handed on swapped, with the running count added to the new first
		// value. A scope holding (10, 20) gives its first member (20, 10); if that member consumes
		// 2, the next gets (22, 10). Each nested level swaps again. Any change to the order or the
		// sum would make the lines name other random choices than execution makes. The addition is
		// unsigned and wraps on overflow.
		consumed += describe_node(state, m, layout, p, t, f, r_hi + consumed, r_lo, indentation, chain);
		// The step comes from the member's own code and size words, not from what its describer
		// returned, so a member that writes or consumes nothing is still passed over correctly.
		m = next_member(m);
	}
	return consumed;
}

void describe_effect_scope_limit(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, int32_t indentation) {
	// No limit means no "where" line at all, so callers can call this for any scope without
	// testing first.
	auto const limit = effect::limit_of(node);
	if(!limit)
		return;
	// Written before the two range checks below, so a limit whose index or offset is out of range
	// leaves this heading with no condition under it.
	add_key_word_line(state, layout, "where", indentation + indentation_step);
	// The limit's own lines, marked for the slots given when there is a primary, bullets without one.
	if(size_t(limit.value) >= state.trigger_data_indices.size())
		return;
	// The limit is an index, not a position: the index table turns it into an offset into
	// trigger_data, where the condition's first word stands. Both the index and the offset are
	// checked before the pointer is formed.
	auto const offset = state.trigger_data_indices[limit.value];
	if(offset < 0 || size_t(offset) >= state.trigger_data.size())
		return;
	// The condition sits one step deeper than its heading: for a scope at 15, "where" stands at 30
	// and the condition at 45. The last argument asks for marks when there is a primary to test
	// against.
	describe_condition_node(state.trigger_data.data() + offset, state, layout, p, t, f, indentation + 2 * indentation_step,
		p != -1);
}

namespace effect_text {

void key_line(sys::state& state, text::layout_base& layout, std::string_view key, text::substitution_map const& map,
	int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
}

uint32_t describe_node(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t, int32_t f,
	uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	// The mask strips the bits above the code, which would otherwise throw off the table index.
	uint16_t const c = node[0] & effect::code_mask;
	// The masked value can still be past the table; without this test the lookup below would read
	// outside the array.
	if(c >= effect::code_count)
		return 0;
	// The random pair and the chain flag go through unchanged. The swap of the pair belongs to
	// describe_effect_children, so a caller coming from elsewhere must pass the pair already in
	// the order the node expects.
	return effect_description_functions[c](state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
}

void describe_children_unrun(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	// Members that will not run may themselves hold if and else_if scopes, which write the shared
	// flag while being described. Say the flag is 1 because an earlier branch ran, and a skipped
	// else_if contains an if whose limit fails: that sets 0, and without the restore below the
	// next else_if at the outer level would be counted as run.
	uint8_t const kept = chain;
	(void)describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
	chain = kept;
}

// No nation gives an empty string here, not a placeholder, so a caller that wants a word in its
// place must test the nation itself.
std::string nation_name(sys::state const& state, dcon::nation_id n) {
	return n ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string{};
}

void add_nation_or_word(sys::state& state, text::layout_base& layout, text::layout_box& box, dcon::nation_id n,
	std::string_view empty_key) {
	if(n)
		text::add_substitution_to_box(state, layout, box, text::substitution{n}, text::text_colour::white);
	else
		add_key_word(state, layout, box, empty_key);
}

// ---- if / else_if ----
// Every branch is written with all its members; only a branch execution takes counts and sets the
// chain flag, after its members, as the interpreter does.

EFFECT_DESCRIBER(describe_if) {
	add_key_word_line(state, layout, "et_if", indentation);
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	// A new if starts a new chain, whatever an earlier one left behind. It is cleared before the
	// limit is tested, so that a failing limit leaves 0 and the next else_if may run.
	chain = 0;
	if(!effect::limit_holds(node, state, p, t, f)) {
		// The members are still written, but the answer is 0, so the siblings after this scope get
		// the same random values as if it were not there.
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
		return 0;
	}
	uint32_t const consumed = describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
	// Set after the members, because a nested if among them uses the same flag and may leave it at
	// 0. Setting it before would let such a nested if reopen the chain, and a following else_if
	// would be taken as run as well.
	chain = 1;
	return consumed;
}
EFFECT_DESCRIBER(describe_else_if) {
	add_key_word_line(state, layout, "et_else_if", indentation);
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	// The flag is tested first, so once a branch has run the limits of the later ones are not
	// evaluated. A failing limit leaves the flag at 0 for the next else_if. For example, with an
	// if that fails and two else_if scopes whose limits both hold, the first finds 0, runs and
	// sets 1; the second finds 1 and is written as not run.
	if(chain != 0 || !effect::limit_holds(node, state, p, t, f)) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
		return 0;
	}
	uint32_t const consumed = describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
	chain = 1;
	return consumed;
}

// ---- bounces: the primary becomes from (this), and the members' first value moves on by one ----

namespace {

// Shared by both bounces. The caller has already replaced the slot, so the "where" line, the limit
// test and the members all see the new one; the primary stays as it was.
uint32_t describe_bounce(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain, std::string_view key) {
	add_key_word_line(state, layout, key, indentation);
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	if(!effect::limit_holds(node, state, p, t, f)) {
		// Unrun members get the same shifted pair as run ones, so their lines are built from the
		// same values whether or not the limit holds.
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi + 1, indentation + indentation_step, chain);
		return 0;
	}
	// With (10, 20) the first member gets (21, 10), where an ordinary scope would give (20, 10).
	// The shift itself is not part of the count returned, which holds just what the members
	// consumed.
	return describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi + 1, indentation + indentation_step, chain);
}

} // namespace

// The primary is passed in the place of from: slots (7, 3, 9) for primary, this and from become
// (7, 3, 7).
EFFECT_DESCRIBER(describe_from_bounce) {
	return describe_bounce(state, node, layout, p, t, p, r_lo, r_hi, indentation, chain, "becomes_from");
}
// Here the primary takes the place of this: (7, 3, 9) becomes (7, 7, 9).
EFFECT_DESCRIBER(describe_this_bounce) {
	return describe_bounce(state, node, layout, p, p, f, r_lo, r_hi, indentation, chain, "becomes_this");
}

// Execution resets up to the count of reforms and reports the count consumed whatever it reset.
EFFECT_DESCRIBER(describe_remove_random_reforms) {
	// The table gives this describer two codes, so anything that is not the military one is the
	// economic one.
	bool const military = (node[0] & effect::code_mask) == effect::code::remove_random_military_reforms;
	auto box = text::open_layout_box(layout, indentation);
	text::substitution_map map;
	map.add(text::variable::value, text::substitution{int64_t(node[1])});
	text::add_key_name_text_to_box(state, layout, box, military ? "remove_mil_reforms" : "remove_econ_reforms", map);
	layout.close_box(box);
	// The word shown as the value is also the count consumed: with node[1] == 3 the next sibling's
	// first random value lies 3 further on.
	return node[1];
}

// A code whose describer is not written yet: it writes nothing, and a plain code consumes nothing.
EFFECT_DESCRIBER(describe_unbuilt) {
	// Also serves as a marker: build_table fills every entry with it first, and both
	// every_code_described_once and describer_is_built compare against its address.
	return 0;
}

namespace {

// Has no heading of its own, so its members stand at the indentation it was given, not a step
// deeper.
EFFECT_DESCRIBER(describe_generic_scope) {
	// A limit in a top-level block gates the members like any other limit.
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	if(!effect::limit_holds(node, state, p, t, f)) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
		return 0;
	}
	return describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
}

// The table with the number of times each code was given a describer.
struct built_table {
	// The counts exist for the compile-time check; the table used at run time takes the describers
	// alone.
	std::array<effect_describer, effect::code_count> describers{};
	std::array<uint8_t, effect::code_count> times_set{};
};

// Evaluated during compilation, once for the assertion and once for the table itself. An index
// outside the arrays would therefore be a compile error, not a stray write.
constexpr built_table build_table() {
	using enum effect::code;
	built_table b;
	// Every entry gets a callable function before the assignments start, so a code left out below
	// is recognisable and is not a null pointer.
	for(auto& e : b.describers)
		e = &describe_unbuilt;
	// A second assignment replaces the first without complaint here; the counter reaching 2 is
	// what makes the assertion below fail.
	auto set = [&b](uint16_t c, effect_describer d) {
		b.describers[c] = d;
		++b.times_set[c];
	};
	// Codes that execution skips: the store's word 0, random vassal releases, revolt triggers, sub-units.
	for(uint16_t c : {no_effect, release_vassal_random, release_vassal_province_random, sub_unit_int, sub_unit_this,
			 sub_unit_from, sub_unit_current})
		set(c, &describe_no_effect);
	// A revolt trigger changes nothing either, but says what it would start.
	for(uint16_t c : {trigger_revolt_nation, trigger_revolt_state, trigger_revolt_province})
		set(c, &describe_revolt);
	// The describer tests for the first two codes and treats any other as the removal, so a code
	// added to this list needs its own test there.
	for(uint16_t c : {capital, add_core_int, remove_core_int})
		set(c, &describe_key_and_province);
	// Whether the line says added or removed is decided by adds_core, which compares against
	// ranges of codes, so the numbering of the core codes matters to this group and the next.
	for(uint16_t c : {add_core_tag, add_core_state_tag, remove_core_tag, remove_core_state_tag, remove_core_nation_tag})
		set(c, &describe_tag_core);
	// The _reb codes have no case in slot_adjective_of and reach its default; a code added here
	// without a case there would be described as a rebel core too.
	for(uint16_t c : {add_core_this_nation, add_core_this_province, add_core_this_state, add_core_this_pop,
			 add_core_from_province, add_core_from_nation, add_core_reb, add_core_state_this_nation,
			 add_core_state_this_province, add_core_state_this_state, add_core_state_this_pop,
			 add_core_state_from_province, add_core_state_from_nation, add_core_state_reb, remove_core_this_nation,
			 remove_core_this_province, remove_core_this_state, remove_core_this_pop, remove_core_from_province,
			 remove_core_from_nation, remove_core_reb, remove_core_state_this_nation, remove_core_state_this_province,
			 remove_core_state_this_state, remove_core_state_this_pop, remove_core_state_from_province,
			 remove_core_state_from_nation, remove_core_state_reb, remove_core_nation_this_nation,
			 remove_core_nation_this_province, remove_core_nation_this_state, remove_core_nation_this_pop,
			 remove_core_nation_from_province, remove_core_nation_from_nation, remove_core_nation_reb})
		set(c, &describe_slot_core);
	for(uint16_t c : {change_region_name_state, change_region_name_province, change_province_name, trade_goods, religion,
			 tech_school})
		set(c, &describe_new_name);
	for(uint16_t c : {infrastructure_province, infrastructure_state, money_pop, leadership})
		set(c, &describe_amount);
	for(uint16_t c : {treasury_nation, war_exhaustion, prestige, badboy})
		set(c, &describe_national_amount);
	for(uint16_t c : {life_rating_province, life_rating_state, research_points})
		set(c, &describe_whole_amount);
	for(uint16_t c : {is_slave_state_yes, is_slave_province_yes, is_slave_pop_yes})
		set(c, &describe_slavery);
	for(uint16_t c : {set_country_flag_nation, set_country_flag_pop, clr_country_flag})
		set(c, &describe_national_flag);
	for(uint16_t c : {country_event_this_nation, country_event_immediate_this_nation, province_event_this_nation,
			 province_event_immediate_this_nation})
		set(c, &describe_event);
	// describe_event tells these apart by code: the plain province_event forms take a provincial
	// event id, the others a national one, and the country_event_province forms go to the owner of
	// the primary province. The pop forms are the default in from_kind.
	for(uint16_t c : {country_event_this_state, country_event_immediate_this_state, province_event_this_state,
			 province_event_immediate_this_state, country_event_this_province, country_event_immediate_this_province,
			 province_event_this_province, province_event_immediate_this_province, country_event_this_pop,
			 country_event_immediate_this_pop, province_event_this_pop, province_event_immediate_this_pop,
			 country_event_province_this_nation, country_event_immediate_province_this_nation,
			 country_event_province_this_state, country_event_immediate_province_this_state,
			 country_event_province_this_province, country_event_immediate_province_this_province,
			 country_event_province_this_pop, country_event_immediate_province_this_pop})
		set(c, &describe_event);
	set(set_variable, &describe_national_variable);
	set(change_variable, &describe_national_variable);
	for(uint16_t c : {variable_technology_name_yes, variable_technology_name_no, variable_invention_name_yes,
			 variable_invention_name_no})
		set(c, &describe_switch_by_name);
	for(uint16_t c : {set_country_flag_province, set_province_flag, clr_province_flag})
		set(c, &describe_flag_from_province);
	set(add_country_modifier_timed_province, &describe_owner_modifier);
	for(uint16_t c : {add_country_modifier_province, add_province_modifier_timed_province, add_province_modifier_province,
			 add_country_modifier_timed_nation, add_country_modifier_nation, add_province_modifier_timed_state,
			 add_province_modifier_state})
		set(c, &describe_owner_modifier);
	for(uint16_t c : {relation_province_tag, relation_province_this_nation, relation_province_this_province,
			 relation_province_from_nation, relation_province_from_province, relation_province_reb})
		set(c, &describe_owner_relation);
	set(treasury_province, &describe_owner_treasury);
	set(kill_leader, &describe_kill_leader);
	for(uint16_t c : {build_bank_in_capital_yes_whole_state_yes_limit, build_bank_in_capital_yes_whole_state_no_limit,
			 build_bank_in_capital_no_whole_state_yes_limit, build_bank_in_capital_no_whole_state_no_limit,
			 build_university_in_capital_yes_whole_state_yes_limit,
			 build_university_in_capital_yes_whole_state_no_limit,
			 build_university_in_capital_no_whole_state_yes_limit,
			 build_university_in_capital_no_whole_state_no_limit})
		set(c, &describe_capital_building);
	for(uint16_t c : {bank_province, bank_state, university_province, university_state})
		set(c, &describe_building_level);
	set(annex_to_null, &describe_annex_to_nobody);
	set(annex_to_province_null, &describe_annex_to_nobody);
	for(uint16_t c : {clr_global_flags_2, clr_global_flags_3, clr_global_flags_4, clr_global_flags_5,
			 clr_global_flags_6, clr_global_flags_7, clr_global_flags_8, clr_global_flags_9, clr_global_flags_10,
			 clr_global_flags_11, clr_global_flags_12})
		set(c, &describe_global_flag_removals);
	set(change_province_name_of_number, &describe_province_renamed_by_number);
	set(change_terrain_pop, &describe_terrain_change);
	set(change_terrain_province, &describe_terrain_change);
	set(masquerade_as_nation_this, &describe_masquerade);
	set(masquerade_as_nation_from, &describe_masquerade);
	for(uint16_t c : {add_accepted_culture_name, add_accepted_culture_union, primary_culture_name,
			 primary_culture_this_nation, primary_culture_this_state, primary_culture_this_province,
			 primary_culture_this_pop, primary_culture_from_nation, remove_accepted_culture})
		set(c, &describe_culture_change);
	for(uint16_t c : {add_accepted_culture_this, add_accepted_culture_this_union, add_accepted_culture_from,
			 add_accepted_culture_from_union})
		set(c, &describe_culture_change);
	for(uint16_t c : {government_name, government_reb, change_tag_tag, change_tag_culture, change_tag_no_core_switch_tag,
			 change_tag_no_core_switch_culture})
		set(c, &describe_government_or_tag);
	set(add_tax_relative_income, &describe_relative_income);
	set(years_of_research, &describe_years_of_research);
	for(uint16_t c : {reduce_pop_pop, reduce_pop_province, reduce_pop_state, reduce_pop_nation, prestige_factor_positive,
			 prestige_factor_negative})
		set(c, &describe_factor);
	set(move_pop, &describe_pop_move_or_type);
	set(pop_type, &describe_pop_move_or_type);
	for(uint16_t c : {assimilate_province, assimilate_state, assimilate_pop})
		set(c, &describe_assimilation);
	for(uint16_t c : {literacy, flashpoint_tension_state, flashpoint_tension_province, add_crisis_temperature,
			 consciousness_pop, consciousness_province, consciousness_state, consciousness_nation, militancy_pop,
			 militancy_province, militancy_state, militancy_nation, rgo_size, fort_province, fort_state,
			 naval_base_province, naval_base_state})
		set(c, &describe_attitude_amount);
	set(add_crisis_interest, &describe_crisis_interest);
	for(uint16_t c : {enable_ideology, ruling_party_ideology_name, remove_province_modifier_province,
			 remove_province_modifier_state, remove_country_modifier, social_reform_nation, political_reform_nation,
			 social_reform_province, political_reform_province, military_reform, economic_reform, add_crime_name,
			 add_crime_none, nationalize, build_factory_in_capital_state, activate_technology_technology,
			 activate_technology_invention, great_wars_enabled_yes, great_wars_enabled_no, world_wars_enabled_yes,
			 world_wars_enabled_no})
		set(c, &describe_political_line);
	set(plurality, &describe_plurality);
	for(uint16_t c : {release_vassal_tag, release_vassal_this_nation, release_vassal_this_province,
			 release_vassal_from_nation, release_vassal_from_province, release_vassal_reb})
		set(c, &describe_vassal_release);
	for(uint16_t c : {release_vassal_province_tag, release_vassal_province_this_nation,
			 release_vassal_province_this_province, release_vassal_province_from_nation,
			 release_vassal_province_from_province, release_vassal_province_reb})
		set(c, &describe_vassal_release);
	for(uint16_t c : {enable_canal, set_global_flag, clr_global_flag, nationalvalue_province, nationalvalue_nation,
			 civilized_yes, civilized_no, is_slave_state_no, is_slave_province_no, is_slave_pop_no, election, neutrality})
		set(c, &describe_national_status);
	for(uint16_t c : {ideology, upper_house, dominant_issue_pop, dominant_issue_nation, party_loyalty, party_loyalty_province_id})
		set(c, &describe_support);
	for(uint16_t c : {scaled_militancy_issue_pop, scaled_militancy_ideology_pop, scaled_militancy_unemployment_pop,
			 scaled_consciousness_issue_pop, scaled_consciousness_ideology_pop,
			 scaled_consciousness_unemployment_pop})
		set(c, &describe_scaled_attitude);
	for(uint16_t c : {scaled_militancy_issue_nation, scaled_militancy_ideology_nation,
			 scaled_militancy_unemployment_nation, scaled_consciousness_issue_nation,
			 scaled_consciousness_ideology_nation, scaled_consciousness_unemployment_nation,
			 scaled_militancy_issue_state, scaled_militancy_ideology_state, scaled_militancy_unemployment_state,
			 scaled_consciousness_issue_state, scaled_consciousness_ideology_state,
			 scaled_consciousness_unemployment_state, scaled_militancy_issue_province,
			 scaled_militancy_ideology_province, scaled_militancy_unemployment_province,
			 scaled_consciousness_issue_province, scaled_consciousness_ideology_province,
			 scaled_consciousness_unemployment_province})
		set(c, &describe_scaled_attitude);
	set(define_general, &describe_new_leader_or_capital_building);
	set(define_admiral, &describe_new_leader_or_capital_building);
	for(uint16_t c : {build_railway_in_capital_yes_whole_state_yes_limit,
			 build_railway_in_capital_yes_whole_state_no_limit, build_railway_in_capital_no_whole_state_yes_limit,
			 build_railway_in_capital_no_whole_state_no_limit, build_fort_in_capital_yes_whole_state_yes_limit,
			 build_fort_in_capital_yes_whole_state_no_limit, build_fort_in_capital_no_whole_state_yes_limit,
			 build_fort_in_capital_no_whole_state_no_limit})
		set(c, &describe_new_leader_or_capital_building);
	set(add_war_goal, &describe_war_goal);
	for(uint16_t c : {move_issue_percentage_nation, move_issue_percentage_state, move_issue_percentage_province,
			 move_issue_percentage_pop})
		set(c, &describe_issue_move);
	set(relation_reb, &describe_rebel_relation);
	set(variable_commodity_name_nation, &describe_stockpile);
	set(variable_commodity_name_province, &describe_stockpile);
	// describe_cb_grant finds the target form by subtracting the first code of the family, so the
	// eight codes of each family must be consecutive and in the order of its forms array:
	// casus_belli_this_state lies 3 past casus_belli_tag and picks forms[3]. The add_ family must
	// also be numbered above the plain one, since one comparison tells them apart.
	for(uint16_t c : {casus_belli_tag, casus_belli_int, casus_belli_this_nation, casus_belli_this_state,
			 casus_belli_this_province, casus_belli_this_pop, casus_belli_from_nation, casus_belli_from_province,
			 add_casus_belli_tag, add_casus_belli_int, add_casus_belli_this_nation, add_casus_belli_this_state,
			 add_casus_belli_this_province, add_casus_belli_this_pop, add_casus_belli_from_nation,
			 add_casus_belli_from_province})
		set(c, &describe_cb_grant);
	// The same subtraction is used for removals, with this_remove_casus_belli_tag as the dividing
	// code, so the same numbering is required of these two families.
	for(uint16_t c : {remove_casus_belli_tag, remove_casus_belli_int, remove_casus_belli_this_nation,
			 remove_casus_belli_this_state, remove_casus_belli_this_province, remove_casus_belli_this_pop,
			 remove_casus_belli_from_nation, remove_casus_belli_from_province, this_remove_casus_belli_tag,
			 this_remove_casus_belli_int, this_remove_casus_belli_this_nation, this_remove_casus_belli_this_state,
			 this_remove_casus_belli_this_province, this_remove_casus_belli_this_pop,
			 this_remove_casus_belli_from_nation, this_remove_casus_belli_from_province})
		set(c, &describe_cb_removal);
	for(uint16_t c : {war_truce_tag, war_truce_this_nation, war_truce_this_state, war_truce_this_province,
			 war_truce_this_pop, war_truce_from_nation, war_truce_from_province})
		set(c, &describe_truce);
	set(war_call_allies, &describe_call_allies);
	set(ruling_party_ideology_this, &describe_ruling_party_follows);
	set(ruling_party_ideology_from, &describe_ruling_party_follows);
	for(uint16_t c : {war_tag, war_this_nation, war_this_state, war_this_province, war_this_pop, war_from_nation,
			 war_from_province, war_no_ally_tag, war_no_ally_this_nation, war_no_ally_this_state,
			 war_no_ally_this_province, war_no_ally_this_pop, war_no_ally_from_nation, war_no_ally_from_province})
		set(c, &describe_war_declaration);
	// The codes of one nation: each family runs through its target forms.
	for(uint16_t c : {secede_province_this_nation, secede_province_this_state, secede_province_this_province,
			 secede_province_this_pop, secede_province_from_nation, secede_province_from_province,
			 secede_province_reb, inherit_tag, inherit_this_nation, inherit_this_state, inherit_this_province,
			 inherit_this_pop, inherit_from_nation, inherit_from_province, annex_to_tag, annex_to_this_nation,
			 annex_to_this_state, annex_to_this_province, annex_to_this_pop, annex_to_from_nation,
			 annex_to_from_province, secede_province_state_from_nation, secede_province_state_from_province,
			 secede_province_state_reb, release_tag, release_this_nation, release_this_state, release_this_province,
			 release_this_pop, release_from_nation, release_from_province, change_controller_tag,
			 change_controller_this_nation, change_controller_this_province, change_controller_from_nation,
			 change_controller_from_province, change_controller_state_tag, change_controller_state_this_nation,
			 change_controller_state_this_province, change_controller_state_from_nation,
			 change_controller_state_from_province, create_vassal_tag, create_vassal_this_nation,
			 create_vassal_this_province, create_vassal_from_nation, create_vassal_from_province,
			 end_military_access_tag, end_military_access_this_nation, end_military_access_this_province,
			 end_military_access_from_nation, end_military_access_from_province, leave_alliance_tag,
			 leave_alliance_this_nation, leave_alliance_this_province, leave_alliance_from_nation,
			 leave_alliance_from_province, end_war_tag, end_war_this_nation, end_war_this_province,
			 end_war_from_nation, end_war_from_province, military_access_tag, military_access_this_nation,
			 military_access_this_province, military_access_from_nation, military_access_from_province,
			 secede_province_tag, secede_province_state_tag, secede_province_state_this_nation,
			 secede_province_state_this_state, secede_province_state_this_province, secede_province_state_this_pop,
			 diplomatic_influence_tag, diplomatic_influence_this_nation, diplomatic_influence_this_province,
			 diplomatic_influence_from_nation, diplomatic_influence_from_province, relation_tag, relation_this_nation,
			 relation_this_province, relation_from_nation, relation_from_province, create_alliance_tag,
			 create_alliance_this_nation, create_alliance_this_province, create_alliance_from_nation,
			 create_alliance_from_province})
		set(c, &describe_nation_target);
	set(remove_random_military_reforms, &describe_remove_random_reforms);
	set(remove_random_economic_reforms, &describe_remove_random_reforms);

	set(generic_scope, &describe_generic_scope);
	set(if_scope, &describe_if);
	set(else_if_scope, &describe_else_if);
	set(from_bounce_scope, &describe_from_bounce);
	set(this_bounce_scope, &describe_this_bounce);
	for(uint16_t c : {x_neighbor_province_scope, x_neighbor_country_scope, x_country_scope_nation, x_country_scope,
			 x_empty_neighbor_province_scope, x_greater_power_scope, poor_strata_scope_nation,
			 poor_strata_scope_state, poor_strata_scope_province, middle_strata_scope_nation,
			 middle_strata_scope_state, middle_strata_scope_province, rich_strata_scope_nation,
			 rich_strata_scope_state, rich_strata_scope_province, x_pop_scope_nation, x_pop_scope_state,
			 x_pop_scope_province, x_owned_scope_nation, x_owned_scope_state, x_core_scope, x_state_scope})
		set(c, &describe_iterating_scope);
	for(uint16_t c : {x_substate_scope, x_core_scope_province, x_event_country_scope, x_decision_country_scope,
			 x_event_country_scope_nation, x_decision_country_scope_nation})
		set(c, &describe_iterating_scope);
	set(random_list_scope, &describe_random_list);
	set(random_scope, &describe_chance_scope);
	set(random_by_modifier_scope, &describe_modified_chance_scope);
	for(uint16_t c : {owner_scope_state, owner_scope_province, controller_scope, location_scope, country_scope_pop,
			 country_scope_state, capital_scope, this_scope_nation, this_scope_state, this_scope_province,
			 this_scope_pop, from_scope_nation, from_scope_state, from_scope_province, from_scope_pop, sea_zone_scope,
			 cultural_union_scope, overlord_scope, sphere_owner_scope, independence_scope, flashpoint_tag_scope,
			 crisis_state_scope, state_scope_pop, state_scope_province})
		set(c, &describe_slot_change);
	set(capital_scope_province, &describe_slot_change);
	for(uint16_t c : {tag_scope, integer_scope, pop_type_scope_nation, pop_type_scope_state, pop_type_scope_province,
			 region_proper_scope, region_scope})
		set(c, &describe_named_scope);
	return b;
}

// Each code is given exactly one describer, and none is left to the one that writes nothing.
constexpr bool every_code_described_once() {
	// Catches a code with no assignment, one listed in two groups and one explicitly given the
	// placeholder. A new effect code thus stops the build until it is put in exactly one group
	// above.
	auto const b = build_table();
	for(uint16_t c = 0; c < effect::code_count; ++c)
		if(b.times_set[c] != 1 || b.describers[c] == &describe_unbuilt)
			return false;
	return true;
}
static_assert(every_code_described_once(), "an effect code has no describer or more than one");

} // namespace

} // namespace effect_text

// constinit requires the table to be built at compile time, so it is filled before any dynamic
// initialisation and can be used from there.
constinit std::array<effect_describer, effect::code_count> const effect_description_functions =
	effect_text::build_table().describers;

// The range test comes first and keeps the lookup inside the table. As the assertion above holds,
// the answer is true for every code below code_count.
bool describer_is_built(uint16_t c) noexcept {
	return c < effect::code_count && effect_description_functions[c] != &effect_text::describe_unbuilt;
}

// ---- the entry ----

void effect_description(sys::state& state, text::layout_base& layout, dcon::effect_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot, uint32_t random_first, uint32_t random_second) {
	// An effect that is not there still gets a line, whereas a key past the index table, tested
	// next, writes nothing.
	if(!key) {
		add_key_word_line(state, layout, "no_effect", 0);
		return;
	}
	if(size_t(key.value) >= state.effect_data_indices.size())
		return;
	uint16_t const* node = state.effect_data.data() + state.effect_data_indices[key.value];
	// One flag for the whole description, passed by reference through every level. It starts at 0,
	// so an else_if with no if before it is judged by its limit alone. Because of the order in the
	// call below, the first member of a root scope gets (random_first, random_second) after the
	// walk's own swap.
	uint8_t chain = 0;
	// As effect::execute: its sixth argument becomes the root's second value, the seventh its first.
	(void)effect_text::describe_node(state, node, layout, primary, this_slot, from_slot, random_second, random_first, 0,
		chain);
}

} // namespace ui
