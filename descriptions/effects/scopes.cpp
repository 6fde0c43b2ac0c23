// The scope describers that select objects: iterating scopes (one object drawn as execution draws
// it, or the kind of set), the random list and the chance scopes, the slot-changing scopes and the
// named scopes. Each names the objects through the interpreter's own readers
// (gamerules/effects/scope_objects.hpp) and counts what execution consumes; members that execution
// will not run are still written, without counting.
#include <string>

#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "core/settings/user_settings.hpp"
#include "gamerules/effects/scope_objects.hpp"
#include "gamerules/effects/targets.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui::effect_text {

namespace {

// Slots are bare integers, so the kind has to travel with them to tell which reader turns one into
// an object.
enum class object_kind : uint8_t { none, nation, state, province };

// Gives an empty substitution when the slot holds no object of the kind, so callers can add the
// result to a box without testing it first.
text::substitution object_of(sys::state const& state, object_kind kind, int32_t slot) {
	switch(kind) {
	case object_kind::nation:
		if(auto const n = effect::nation_slot(state, slot))
			return text::substitution{n};
		break;
	case object_kind::state:
		if(auto const s = effect::state_slot(state, slot))
			return text::substitution{s};
		break;
	case object_kind::province:
		if(auto const q = effect::province_slot(state, slot))
			return text::substitution{q};
		break;
	case object_kind::none:
		break;
	}
	return text::substitution{};
}

// ---- iterating scopes ----

struct iterating_row {
	// Key of the word for the set, written after "every" or "random" when no single object is
	// named.
	std::string_view set_key;
	bool every_only = false;          // the first word is "every" even in the random form
	object_kind object = object_kind::none; // the primary shown after the set key
	std::string_view singular_key;    // shown for an empty primary
	bool independent = false;         // candidates do not depend on the primary
	bool never_named = false;         // always described as the set (the pop scopes)
	// How to read the drawn candidate when naming it; the rows marked never_named leave it at
	// none.
	object_kind chosen = object_kind::none;
	bool where_for_chosen = false;    // the "where" line is marked for the chosen object
	bool spoilers = false;            // heading and "where" only with the spoilers setting on
};

// The rows are filled by position, in the field order of iterating_row, so a field added in the
// middle would shift the values after it. For example, x_core_scope reads as: set key "core_of",
// "random" allowed, a nation as primary, "singular_nation" without one, dependent on the primary,
// nameable, a province as the pick, "where" marked for it, hidden without spoilers.
iterating_row iterating_row_of(uint16_t code) noexcept {
	using enum effect::code;
	using k = object_kind;
	switch(code) {
	case x_neighbor_province_scope: return {"neighboring_province", false, k::none, {}, false, false, k::province, false};
	case x_neighbor_country_scope: return {"neighboring_nation", false, k::none, {}, false, false, k::nation, false};
	case x_country_scope_nation:
	case x_country_scope:
	case x_event_country_scope:
	case x_decision_country_scope:
	case x_event_country_scope_nation:
	case x_decision_country_scope_nation: return {"nation", true, k::none, {}, true, false, k::nation, true};
	case x_empty_neighbor_province_scope:
		return {"empty_neighboring_province", false, k::none, {}, false, false, k::province, true};
	case x_greater_power_scope: return {"great_power", true, k::none, {}, true, false, k::nation, true};
	case poor_strata_scope_nation:
	case poor_strata_scope_state:
	case poor_strata_scope_province: return {"poor_strata_pop", false, k::none, {}, false, true};
	case middle_strata_scope_nation:
	case middle_strata_scope_state:
	case middle_strata_scope_province: return {"middle_strata_pop", false, k::none, {}, false, true};
	case rich_strata_scope_nation:
	case rich_strata_scope_state:
	case rich_strata_scope_province: return {"rich_strata_pop", false, k::none, {}, false, true};
	case x_pop_scope_nation:
	case x_pop_scope_state:
	case x_pop_scope_province: return {"pop", false, k::none, {}, false, true};
	case x_owned_scope_nation:
		return {"owned_province", false, k::nation, "singular_nation", false, false, k::province, true, true};
	case x_owned_scope_state:
		return {"owned_province", false, k::state, "singular_state", false, false, k::province, true, true};
	case x_core_scope: return {"core_of", false, k::nation, "singular_nation", false, false, k::province, true, true};
	case x_state_scope: return {"state_of", false, k::nation, "singular_nation", false, false, k::state, true};
	case x_substate_scope: return {"substate_of", true, k::nation, "singular_nation", false, false, k::nation, true};
	case x_core_scope_province:
		return {"core_in", false, k::province, "singular_province", false, false, k::nation, true};
	// An empty row: the heading would have no set word and a pick would have no name, so a new
	// iterating code needs a row here.
	default: return {};
	}
}

// For these codes the describer drops the primary it was given. Their rows are independent of the
// primary, so a pick can still be named.
bool is_alias_without_primary(uint16_t code) noexcept {
	using enum effect::code;
	return code == x_country_scope_nation || code == x_event_country_scope || code == x_decision_country_scope;
}

} // namespace

// Ends in one of three ways: a drawn object is named and the members are described for it; the set
// is described and its members count without a draw here; or the set is described although
// execution draws one candidate. The returned count covers this scope's own draw plus those of its
// members, so that later describers stay in step with execution.
EFFECT_DESCRIBER(describe_iterating_scope) {
	uint16_t const code = node[0] & effect::code_mask;
	auto const row = iterating_row_of(code);
	// Done before the candidates are gathered, so that gathering, the heading and the members
	// agree on there being no primary.
	if(is_alias_without_primary(code))
		p = -1;
	// Decides the heading's word and nothing else; whether a candidate is drawn follows from what
	// gather_scope_candidates returns.
	bool const random_bit = (node[0] & effect::is_random_scope) != 0;

	effect::candidates list;
	bool const one_at_random = effect::gather_scope_candidates(state, node, p, t, f, list);
	int32_t const members_at = indentation + indentation_step;

	if(one_at_random && !row.never_named && (row.independent || p != -1)) {
		// No candidate means no line and no draw counted. The test must also stay ahead of the
		// remainder below, which would otherwise divide by zero.
		if(list.size() == 0)
			return 0;
		// The draw is reduced to an index into the list: a draw of 17 with 5 candidates picks
		// index 2. Changing the order or the contents of the list would name another object than
		// the one execution takes.
		int32_t const picked = list[size_t(effect::draw(state, r_lo, r_hi) % list.size())];
		// The setting hides the heading and the limit but not the members, and it changes neither
		// the draw nor the count.
		bool const shown = !row.spoilers || state.user_settings.spoilers != 0;
		if(shown) {
			auto box = text::open_layout_box(layout, indentation);
			text::add_substitution_to_box(state, layout, box, object_of(state, row.chosen, picked), text::text_colour::white);
			layout.close_box(box);
			describe_effect_scope_limit(state, node, layout, row.where_for_chosen ? picked : -1, t, f, indentation);
		}
		// The members start at r_hi + 1 because this scope used up r_hi, and the leading 1 counts
		// that draw. With the heading hidden they move out to the scope's own indentation, leaving
		// no gap where it would stand.
		return 1 + describe_effect_children(state, node, layout, picked, t, f, r_lo, r_hi + 1,
			shown ? members_at : indentation, chain);
	}

	// The set, described once for no particular object.
	auto box = text::open_layout_box(layout, indentation);
	// A random great power scope still reads "every", since its row sets every_only; a random
	// neighbour scope reads "random".
	add_key_word(state, layout, box, random_bit && !row.every_only ? "random" : "every");
	text::add_space_to_box(state, layout, box);
	add_key_word(state, layout, box, row.set_key);
	// The object that the set belongs to: the primary's name, or the row's generic word when the
	// scope is described for no primary.
	if(row.object != object_kind::none) {
		text::add_space_to_box(state, layout, box);
		if(p != -1)
			text::add_substitution_to_box(state, layout, box, object_of(state, row.object, p), text::text_colour::white);
		else
			add_key_word(state, layout, box, row.singular_key);
	}
	layout.close_box(box);
	describe_effect_scope_limit(state, node, layout, -1, t, f, indentation);
	// This scope draws nothing here, so r_hi is passed on unchanged and the count is that of the
	// members alone.
	if(!one_at_random)
		return describe_effect_children(state, node, layout, -1, t, f, r_lo, r_hi, members_at, chain);
	// Execution draws one candidate and runs the members for it once; none runs nothing.
	if(list.size() == 0) {
		// The members are written for the reader, but the result stays 0 because execution makes
		// no draw from an empty list.
		describe_children_unrun(state, node, layout, -1, t, f, r_lo, r_hi + 1, members_at, chain);
		return 0;
	}
	return 1 + describe_effect_children(state, node, layout, -1, t, f, r_lo, r_hi + 1, members_at, chain);
}

// ---- chance ----

namespace {

// Takes a fraction, not percentage points: 0.25 stands for 25%.
void add_chance_line(sys::state& state, text::layout_base& layout, float fraction, int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_substitution_to_box(state, layout, box, text::substitution{text::percentage{fraction}}, text::text_colour::white);
	text::add_space_to_box(state, layout, box);
	add_key_word(state, layout, box, "chance_of");
	layout.close_box(box);
}

} // namespace

// Every entry is written; the one execution draws runs with (r_hi + 1, r_lo) and counts 1 + its
// members. A draw past the entries (the total counts an entry the compiler dropped) runs none. A
// total of 0 names no entry.
EFFECT_DESCRIBER(describe_random_list) {
	// Layout: node[1] gives the length, node[2] the total weight, and the entries start at
	// node[3], each a weight word followed by one member node.
	uint16_t const total = node[2];
	// The draw walks down through the weights. With weights 30 and 70 and a remainder of 45, the
	// first entry leaves 15 and the second -55, so the second is chosen. A total of 0 skips the
	// remainder, which would divide by zero.
	int32_t v = total != 0 ? int32_t(effect::draw(state, r_lo, r_hi) % total) : 0;
	// Starting as chosen when the total is 0 keeps the first entry with a weight from being taken,
	// since v would go below 0 there.
	bool chosen = total == 0;
	uint32_t result = 0;
	uint16_t const* const end = node + node[1] + 1;
	for(uint16_t const* e = node + 3; e < end;) {
		uint16_t const* const member = e + 1;
		// The share is taken from the stored total, not from the sum of the entries written, so
		// the shares shown may add up to less than 100%.
		add_chance_line(state, layout, total != 0 ? float(e[0]) / float(total) : 0.0f, indentation);
		v -= int32_t(e[0]);
		if(!chosen && v < 0) {
			chosen = true;
			result = 1 + describe_node(state, member, layout, p, t, f, r_hi + 1, r_lo, indentation + indentation_step, chain);
		} else {
			// The describer of an entry that does not run may change chain; putting it back keeps
			// that change from reaching the nodes described afterwards.
			uint8_t const kept = chain;
			(void)describe_node(state, member, layout, p, t, f, r_hi + 1, r_lo, indentation + indentation_step, chain);
			chain = kept;
		}
		e = next_member(member);
	}
	// Stays 0 when no entry was chosen. Weights 30 and 50 under a total of 100 with a remainder of
	// 90 leave 60, then 10, so nothing runs and the draw is not counted.
	return result;
}

// The draw comes first, so a failing limit still consumes it.
EFFECT_DESCRIBER(describe_chance_scope) {
	// The remainder runs from 0 to 99 and the members run when it is below the chance: a chance of
	// 30 passes on 0 to 29, 100 passes on every remainder and 0 on none.
	uint64_t const d = effect::draw(state, r_lo, r_hi) % 100;
	uint16_t const chance = effect::parameter_of(node);
	add_chance_line(state, layout, float(chance) / 100.0f, indentation);
	describe_effect_scope_limit(state, node, layout, -1, t, f, indentation);
	int32_t const members_at = indentation + indentation_step;
	// The limit is tested against the real primary, although its text above was written for no
	// particular object.
	if(!effect::limit_holds(node, state, p, t, f) || d >= chance) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi + 1, members_at, chain);
		return 1;
	}
	return 1 + describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi + 1, members_at, chain);
}

// A parameter of 0xFFFF names no value modifier: no chance is shown and nothing runs, the draw is
// still made.
EFFECT_DESCRIBER(describe_modified_chance_scope) {
	// Kept as a float because the evaluated chance may have a fraction: 30.5 still passes on a
	// remainder of 30.
	float const d = float(effect::draw(state, r_lo, r_hi) % 100);
	uint16_t const index = effect::parameter_of(node);
	// An index past the table is treated like 0xFFFF, so it is neither evaluated nor described.
	bool const has_modifier = index != 0xFFFF && size_t(index) < state.value_modifiers.size();
	bool runs = false;
	if(has_modifier) {
		float const chance =
			trigger::evaluate_multiplicative_modifier(state, dcon::value_modifier_key(uint16_t(index + 1)), p, t, f);
		// Without a primary the percentage is left out, but the list of its factors is still
		// written.
		if(p != -1)
			add_chance_line(state, layout, chance / 100.0f, indentation);
		multiplicative_value_modifier_description(state, layout, dcon::value_modifier_key(uint16_t(index + 1)), p, t, f);
		// The comparison is strict, so a chance of 0 or less cannot run even on a remainder of 0.
		runs = effect::limit_holds(node, state, p, t, f) && chance > d;
	}
	describe_effect_scope_limit(state, node, layout, -1, t, f, indentation);
	int32_t const members_at = indentation + indentation_step;
	if(!runs) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi + 1, members_at, chain);
		return 1;
	}
	return 1 + describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi + 1, members_at, chain);
}

// ---- slot changes and named objects ----

namespace {

// The test comes before the name is looked up, so an empty id is not used as an index; the same
// holds for state_name.
std::string province_name(sys::state const& state, dcon::province_id q) {
	return q ? text::key_to_plain_string(state, state.container.province.name[q]) : std::string{};
}
std::string state_name(sys::state const& state, dcon::state_instance_id s) {
	return s ? text::get_dynamic_state_name(state, s) : std::string{};
}

// For names already turned into plain text: they go in unparsed, with an empty substitution in
// place of the object.
void add_plain(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string const& text) {
	text::add_unparsed_text_to_box(state, layout, box, text, text::text_colour::white, text::substitution{});
}

// The heading's object: its name, or the empty-slot word when there is none.
void add_name_or_word(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string const& name,
	bool present, std::string_view word) {
	if(present)
		add_plain(state, layout, box, name);
	else
		add_key_word(state, layout, box, word);
}

// The key before the heading's object, then a space.
void add_heading_key(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key) {
	add_key_word(state, layout, box, key);
	text::add_space_to_box(state, layout, box);
}

// Writes text and changes no slot. The "..._of" headings name the object being left, from p, and
// not the one the scope leads to; the this and from headings name what is in t or f. Pops are
// given by a fixed word, since no pop's name is looked up.
void write_slot_change_heading(sys::state& state, text::layout_base& layout, text::layout_box& box, uint16_t code, int32_t p,
	int32_t t, int32_t f) {
	using enum effect::code;
	auto const& c = state.container;
	auto nation_of = [&](int32_t slot, std::string_view word) {
		auto const n = effect::nation_slot(state, slot);
		add_name_or_word(state, layout, box, nation_name(state, n), bool(n), word);
	};
	auto state_of = [&](int32_t slot, std::string_view word) {
		auto const s = effect::state_slot(state, slot);
		add_name_or_word(state, layout, box, state_name(state, s), bool(s), word);
	};
	auto province_of = [&](int32_t slot, std::string_view word) {
		auto const q = effect::province_slot(state, slot);
		add_name_or_word(state, layout, box, province_name(state, q), bool(q), word);
	};
	switch(code) {
	case owner_scope_state:
	case country_scope_state:
		add_heading_key(state, layout, box, "owner_of");
		state_of(p, "singular_state");
		break;
	case owner_scope_province:
		add_heading_key(state, layout, box, "owner_of");
		province_of(p, "singular_province");
		break;
	case controller_scope:
		add_heading_key(state, layout, box, "controller_of");
		province_of(p, "singular_province");
		break;
	case location_scope: add_key_word(state, layout, box, "location_of_pop"); break;
	case country_scope_pop: add_key_word(state, layout, box, "nation_of_pop"); break;
	case capital_scope:
		add_heading_key(state, layout, box, "capital_of");
		nation_of(p, "singular_nation");
		break;
	case capital_scope_province: {
		// An unowned province has no nation to name either.
		add_heading_key(state, layout, box, "capital_of");
		// The slot holds a province while the heading wants a nation, so it goes through the
		// owner.
		auto const owner = effect::province_owner(state, effect::province_slot(state, p));
		add_name_or_word(state, layout, box, nation_name(state, owner), bool(owner), "singular_nation");
		break;
	}
	case this_scope_nation: nation_of(t, "this_nation"); break;
	case this_scope_state: state_of(t, "this_state"); break;
	case this_scope_province: province_of(t, "this_province"); break;
	case this_scope_pop: add_key_word(state, layout, box, "this_pop"); break;
	case from_scope_nation: nation_of(f, "from_nation"); break;
	case from_scope_state: state_of(f, "from_state"); break;
	case from_scope_province: province_of(f, "from_province"); break;
	case from_scope_pop: add_key_word(state, layout, box, "from_pop"); break;
	case sea_zone_scope: add_key_word(state, layout, box, "adjacent_sea"); break;
	// Goes from nation to primary culture to culture group, testing at each step, so a break
	// anywhere in the path ends in the generic word. The name shown is the group's, not the
	// nation's.
	case cultural_union_scope: {
		add_heading_key(state, layout, box, "cultural_union_of");
		auto const n = effect::nation_slot(state, p);
		auto const culture = n ? c.nation.primary_culture[n] : dcon::culture_id{};
		auto const group = culture ? c.culture_group_membership.group[culture] : dcon::culture_group_id{};
		add_name_or_word(state, layout, box, group ? text::key_to_plain_string(state, c.culture_group.name[group]) : "",
			bool(group), "singular_nation");
		break;
	}
	case overlord_scope:
		add_heading_key(state, layout, box, "overlord_of");
		nation_of(p, "singular_nation");
		break;
	case sphere_owner_scope:
		add_heading_key(state, layout, box, "sphere_leader_of");
		nation_of(p, "singular_nation");
		break;
	case independence_scope: add_key_word(state, layout, box, "reb_independence_nation"); break;
	case flashpoint_tag_scope: add_key_word(state, layout, box, "flashpoint_nation"); break;
	case crisis_state_scope: add_key_word(state, layout, box, "crisis_state"); break;
	case state_scope_pop:
		add_heading_key(state, layout, box, "containing_state");
		add_key_word(state, layout, box, "singular_pop");
		break;
	case state_scope_province:
		add_heading_key(state, layout, box, "containing_state");
		province_of(p, "singular_province");
		break;
	// Leaves the heading empty; the caller still closes the box and goes on to the limit and the
	// members.
	default: break;
	}
}

// Members for the scope's one new primary: counted when execution runs them (a target, and the
// limit holds for it), else written only.
uint32_t describe_for_target(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t target, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	int32_t const members_at = indentation + indentation_step;
	// The target is tested first so that the limit is not evaluated for an empty slot. No draw
	// belongs to a slot change, so r_hi goes on unchanged in both branches.
	if(target < 0 || !effect::limit_holds(node, state, target, t, f)) {
		describe_children_unrun(state, node, layout, target, t, f, r_lo, r_hi, members_at, chain);
		return 0;
	}
	return describe_effect_children(state, node, layout, target, t, f, r_lo, r_hi, members_at, chain);
}

} // namespace

// The heading and the limit are written from the old slots whether or not the scope finds a
// target; the target decides just how the members are described and counted.
EFFECT_DESCRIBER(describe_slot_change) {
	auto box = text::open_layout_box(layout, indentation);
	write_slot_change_heading(state, layout, box, uint16_t(node[0] & effect::code_mask), p, t, f);
	layout.close_box(box);
	describe_effect_scope_limit(state, node, layout, -1, t, f, indentation);
	return describe_for_target(state, node, layout, effect::scope_target(state, node, p, t, f), t, f, r_lo, r_hi,
		indentation, chain);
}

// Tag and province scopes lead to a single target and are described for it. The pop type and
// region scopes may cover many objects, so their members are described with an empty primary.
EFFECT_DESCRIBER(describe_named_scope) {
	using enum effect::code;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	uint16_t const parameter = effect::parameter_of(node);
	auto box = text::open_layout_box(layout, indentation);
	switch(code) {
	case tag_scope: {
		// The nation holding the tag is preferred; a tag that nobody holds gives the identity's
		// own name, and a parameter with no identity gives empty text.
		auto const identity = effect::identity_word(state, parameter);
		auto const holder = effect::identity_holder(state, identity);
		add_plain(state, layout, box, holder ? nation_name(state, holder)
			: identity ? text::key_to_plain_string(state, c.national_identity.name[identity]) : std::string{});
		break;
	}
	case integer_scope:
		add_plain(state, layout, box, province_name(state, effect::province_word(state, parameter)));
		break;
	case pop_type_scope_nation:
	case pop_type_scope_state:
	case pop_type_scope_province: {
		// The low byte holds the pop type. One outside the table drops the type's name, and the
		// heading reads as the words for "every" and "pop" alone.
		auto const type = dcon::pop_type_id::from_value(parameter & 0xFF);
		add_key_word(state, layout, box, "every");
		text::add_space_to_box(state, layout, box);
		if(type && type.index() < int32_t(c.pop_type_size())) {
			add_plain(state, layout, box, text::key_to_plain_string(state, c.pop_type.name[type]));
			text::add_space_to_box(state, layout, box);
		}
		add_key_word(state, layout, box, "pop");
		break;
	}
	case region_proper_scope:
		// Both tests are needed before the name is indexed: one for the empty id, one for an id
		// past the table. Either failure leaves the heading without text.
		if(auto const region = dcon::region_id(parameter); region && region.index() < int32_t(c.region_size()))
			text::add_key_text_to_box(state, layout, box, c.region.name[region]);
		break;
	case region_scope:
		if(auto const def = dcon::state_definition_id(parameter); def && def.index() < int32_t(c.state_definition_size()))
			text::add_substitution_to_box(state, layout, box, text::substitution{def}, text::text_colour::white);
		break;
	default: break;
	}
	layout.close_box(box);
	describe_effect_scope_limit(state, node, layout, -1, t, f, indentation);
	// These two go through the limit test and may count nothing; the rest fall through to the
	// members directly, with no limit evaluated here.
	if(code == tag_scope || code == integer_scope)
		return describe_for_target(state, node, layout, effect::scope_target(state, node, p, t, f), t, f, r_lo, r_hi,
			indentation, chain);
	// Described once for no particular object, however many execution visits.
	return describe_effect_children(state, node, layout, -1, t, f, r_lo, r_hi, indentation + indentation_step, chain);
}

} // namespace ui::effect_text
