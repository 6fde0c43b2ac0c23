// The scope describers: and / or groups, the iterating scopes (any / every over a set of objects) and
// the scopes that move to one other object. Their members are described one step deeper with the
// primary the evaluation would give them (scopes.cpp of the evaluator derives the same objects).
#include "descriptions/conditions/scopes.hpp"

#include "descriptions/conditions/frame.hpp"
#include "descriptions/conditions/pieces.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::conditions {

namespace {

using trigger::code_kind;
// Short name for the shared indentation step, so that scope members line up with the body of a
// stored condition, which uses the same constant.
constexpr int32_t step = condition_indentation_step;

// Takes the node's whole first word and not the bare code, because the and / or choice is a flag
// bit in that word. With the bit set one member is enough, hence "any of the following"; without
// it all must hold.
std::string_view group_key(uint16_t code_word) {
	return (code_word & trigger::is_disjunctive_scope) ? "any_of_the_following" : "all_of_the_following";
}

// Writes the and / or line without trigger_line_start, so it carries no mark or bullet. It suits
// places where a scope line above has the mark already, or where none is given to the group.
void heading_line(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	add_condition_key(state, layout, box, group_key(node[0]));
	layout.close_box(box);
}

// A heading when two or more members write, then the members one step deeper.
void members(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met) {
	// With a single member, "all of" and "any of" mean the same, so the heading would add nothing.
	// The heading sits at the same depth as the members: for a scope line at indentation 0, both
	// are written at one step.
	if(count_trigger_children(state, node) >= 2)
		heading_line(node, state, layout, indentation + step);
	describe_trigger_children(node, state, layout, primary, this_slot, from_slot, indentation + step, show_met);
}

// ---- groups that keep the slots ----

void describe_generic(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// A group with fewer than two members leaves no trace of itself: its member is written at the
	// group's own indentation, as if it stood there directly.
	if(count_trigger_children(state, node) >= 2) {
		auto box = text::open_layout_box(layout, indentation);
		// Here the line does get a mark, unlike heading_line, since the group is a condition in
		// its own right and no scope line above speaks for it.
		trigger_line_start(node, state, layout, primary, this_slot, from_slot, show_met, box);
		add_condition_key(state, layout, box, group_key(node[0]));
		layout.close_box(box);
		// Moved inside the branch on purpose: the members go deeper just when there is a line for
		// them to stand under.
		indentation += step;
	}
	// The slots and show_met pass through unchanged, since an and / or group looks at the same
	// objects as the condition around it.
	describe_trigger_children(node, state, layout, primary, this_slot, from_slot, indentation, show_met);
}

// A nation's country is the nation itself, so the primary stays as it is and no line names a new
// object. The members are moved one step in whether or not the heading is written, which is where
// this differs from describe_generic.
void describe_country_of_nation(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	if(count_trigger_children(state, node) >= 2)
		heading_line(node, state, layout, indentation);
	describe_trigger_children(node, state, layout, primary, this_slot, from_slot, indentation + step, show_met);
}

// ---- iterating scopes ----

// The line: mark or bullet, "any" / "every", the noun, then what `object` writes (if anything).
template<typename Object>
void iterating(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met, std::string_view noun, Object&& object) {
	auto box = text::open_layout_box(layout, indentation);
	trigger_line_start(node, state, layout, primary, this_slot, from_slot, show_met, box);
	// The any / every choice is a second flag bit of the node's first word, apart from the and /
	// or bit that group_key tests: "any" asks for one object that fits, "every" for the whole set.
	add_condition_key(state, layout, box, (node[0] & trigger::is_existence_scope) ? "any" : "every");
	text::add_space_to_box(state, layout, box);
	add_condition_key(state, layout, box, noun);
	// Runs while the box is open, so what it writes continues the same line. It must not close the
	// box itself.
	object(box);
	layout.close_box(box);
	// The members apply to many objects at once, so there is no single primary to give them: they
	// get -1, and false for show_met because a met mark would have no one object to speak of. The
	// mark on the scope's own line still stands for the scope as a whole.
	members(node, state, layout, -1, this_slot, from_slot, indentation, false);
}

// A name after a space, or the generic key when the object is not known.
void name_or_key(sys::state& state, text::layout_base& layout, text::layout_box& box, bool known, std::string const& name,
	std::string_view key) {
	// The space belongs to this helper, so a caller adds none before it; owner_words goes straight
	// from its key to this call.
	text::add_space_to_box(state, layout, box);
	// name is an argument and so has been built even when known is false. That works because the
	// name functions return an empty string for the null id.
	if(known)
		add_condition_piece(state, layout, box, std::string_view(name));
	else
		add_condition_key(state, layout, box, key);
}

// The noun is a template argument so that each instance has the plain describer signature and can
// be returned by scope_describer as a function pointer.
template<char const* noun>
void describe_plain_iterating(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	iterating(node, state, layout, primary, this_slot, from_slot, indentation, show_met, noun, [](text::layout_box&) { });
}
// Named arrays are needed because a string literal can't be a template argument of type char
// const*, while an array with static storage can.
constexpr char neighboring_province[] = "neighboring_province";
constexpr char neighboring_nation[] = "neighboring_nation";
constexpr char nation_at_war_against[] = "nation_at_war_against";
constexpr char great_power[] = "great_power";
constexpr char nation_noun[] = "nation";
constexpr char pop_noun[] = "pop";

// Iterating over what a nation has: its provinces, cores, states, substates, sphere.
template<char const* noun>
void describe_nation_iterating(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The primary is checked against the nation kind first, so a slot of -1 or a stale row turns
	// into the null id and the line falls back on "singular_nation".
	auto const n = slot_id<dcon::nation_id>(state, code_kind::nation, primary);
	// The lambda captures by reference, including n, which is fine because iterating calls it
	// before returning and doesn't keep it.
	iterating(node, state, layout, primary, this_slot, from_slot, indentation, show_met, noun, [&](text::layout_box& box) {
		name_or_key(state, layout, box, bool(n), nation_name(state, n), "singular_nation");
	});
}
// Arguments for describe_nation_iterating; the nation's name follows them in the line, so the
// texts behind these keys have to read well in front of a name.
constexpr char owned_province[] = "owned_province";
constexpr char core_of[] = "core_of";
constexpr char state_of[] = "state_of";
constexpr char substate_of[] = "substate_of";
constexpr char nation_in_sphere[] = "nation_in_sphere";

// The same noun as for a nation's provinces, but the primary is read as a state. The code tells
// which kind the slot holds; reading it as a nation would name an unrelated row.
void describe_owned_provinces_of_state(uint16_t const* node, sys::state& state, text::layout_base& layout,
	int32_t primary, int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const s = slot_id<dcon::state_instance_id>(state, code_kind::state, primary);
	iterating(node, state, layout, primary, this_slot, from_slot, indentation, show_met, "owned_province",
		[&](text::layout_box& box) { name_or_key(state, layout, box, bool(s), state_name(state, s), "singular_state"); });
}

// The reverse of core_of: the primary is a province, so the line says "core_in" with the
// province's name.
void describe_core_holders(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const p = slot_id<dcon::province_id>(state, code_kind::province, primary);
	iterating(node, state, layout, primary, this_slot, from_slot, indentation, show_met, "core_in",
		[&](text::layout_box& box) { name_or_key(state, layout, box, bool(p), province_name(state, p), "singular_province"); });
}

void describe_state_definition_provinces(uint16_t const* node, sys::state& state, text::layout_base& layout,
	int32_t primary, int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The set is fixed by the condition itself and not by the primary, so the id comes from the
	// node. Scopes with a payload read it from word 2, while the leaf describers read theirs from
	// word 1.
	auto const d = payload_id<dcon::state_definition_id>(state, node[2]);
	iterating(node, state, layout, primary, this_slot, from_slot, indentation, show_met, "province_in",
		[&](text::layout_box& box) {
			text::add_space_to_box(state, layout, box);
			// A definition id past the table's rows comes back null, and the line then ends after
			// the noun and the space.
			if(d)
				text::add_substitution_to_box(state, layout, box, text::substitution{d}, text::text_colour::white);
		});
}

void describe_region_provinces(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// Also word 2, but checked against the regions' rows: the same number may be valid as a state
	// definition and out of range as a region, so the two describers can't be swapped.
	auto const r = payload_id<dcon::region_id>(state, node[2]);
	iterating(node, state, layout, primary, this_slot, from_slot, indentation, show_met, "province_in",
		[&](text::layout_box& box) {
			text::add_space_to_box(state, layout, box);
			// A region is shown through its name key, where a state definition goes through a
			// substitution.
			if(r)
				text::add_key_text_to_box(state, layout, box, state.container.region.name[r]);
		});
}

// ---- scopes that move to one other object ----

enum class met_rule : uint8_t { known, exists, given };

// The line holds the mark and what `words` writes; the members see `target` as their primary.
template<typename Words>
void moving(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met, int32_t target, bool members_show_met, Words&& words) {
	// The scope's own line is started with the incoming primary, because the condition is
	// evaluated from there. target takes over for the members alone, after the box is closed.
	auto box = text::open_layout_box(layout, indentation);
	trigger_line_start(node, state, layout, primary, this_slot, from_slot, show_met, box);
	words(box);
	layout.close_box(box);
	// members_show_met is separate from show_met because the two lines need different things: the
	// scope line can be judged from the incoming primary, while the members may lack an object to
	// be judged on.
	members(node, state, layout, target, this_slot, from_slot, indentation, members_show_met);
}

// Decides whether the members of a moving scope get marks. known asks for the object the scope
// starts from, exists for the one it arrives at, and given takes show_met as it is. For a known
// province without an owner, with incoming 12 and target -1, known still marks the members and
// exists doesn't.
bool members_met(met_rule rule, bool show_met, int32_t incoming, int32_t target) {
	switch(rule) {
	case met_rule::known:
		return show_met && incoming != -1;
	case met_rule::exists:
		return show_met && target != -1;
	default:
		return show_met;
	}
}

// "<key> <name of the primary or the generic key>" over a nation's, state's or province's derived object.
void owner_words(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key, bool known,
	std::string const& name, std::string_view generic) {
	// The key comes without a trailing space, as name_or_key puts one in front of the name.
	add_condition_key(state, layout, box, key);
	name_or_key(state, layout, box, known, name, generic);
}

void describe_owner_of_state(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// s is null when the primary is unknown or not a valid state row. The ownership lookup below
	// is made all the same, so it depends on the container answering a null id.
	auto const s = slot_id<dcon::state_instance_id>(state, code_kind::state, primary);
	int32_t const target = slot_of(state.container.state_ownership.nation[s]);
	// The target may be -1 for a state that is known, and the members are still marked: the known
	// rule looks at s and leaves target aside.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::known, show_met, slot_of(s), target),
		[&](text::layout_box& box) { owner_words(state, layout, box, "owner_of", bool(s), state_name(state, s), "singular_state"); });
}

void describe_owner_of_province(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const p = slot_id<dcon::province_id>(state, code_kind::province, primary);
	// The owner is found through province_ownership, the controller further down through
	// province_control. The two can differ, for instance under occupation, so each scope must keep
	// to its own relation.
	int32_t const target = slot_of(state.container.province_ownership.nation[p]);
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::known, show_met, slot_of(p), target),
		[&](text::layout_box& box) {
			owner_words(state, layout, box, "owner_of", bool(p), province_name(state, p), "singular_province");
		});
}

void describe_controller(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const p = slot_id<dcon::province_id>(state, code_kind::province, primary);
	// Control, not ownership, decides the members' primary here; the words change to
	// "controller_of" to match.
	int32_t const target = slot_of(state.container.province_control.nation[p]);
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::known, show_met, slot_of(p), target),
		[&](text::layout_box& box) {
			owner_words(state, layout, box, "controller_of", bool(p), province_name(state, p), "singular_province");
		});
}

// Two lookups in a row: the pop's province, then that province's owner. Nothing is tested between
// them, so a null pop or a province without an owner has to come through as a null nation, which
// slot_of turns into -1.
dcon::nation_id owner_of_pop(sys::state const& state, dcon::pop_id pop) {
	return state.container.province_ownership.nation[state.container.pop_location.province[pop]];
}

void describe_location(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// Pops have no entry among the name functions, so the line is one fixed key and the id serves
	// to find the target and to decide on the marks.
	auto const pop = slot_id<dcon::pop_id>(state, code_kind::pop, primary);
	int32_t const target = slot_of(state.container.pop_location.province[pop]);
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::known, show_met, slot_of(pop), target),
		[&](text::layout_box& box) { add_condition_key(state, layout, box, "location_of_pop"); });
}

// Differs from describe_location by one more lookup: the members see the nation that owns the
// pop's province, not the province itself.
void describe_country_of_pop(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const pop = slot_id<dcon::pop_id>(state, code_kind::pop, primary);
	int32_t const target = slot_of(owner_of_pop(state, pop));
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::known, show_met, slot_of(pop), target),
		[&](text::layout_box& box) { add_condition_key(state, layout, box, "nation_of_pop"); });
}

// The capital of a nation reached from the primary; `nation` is that nation, `known` whether the
// primary was.
void capital_of(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met, bool known, dcon::nation_id nation) {
	// The members' primary is the capital province, while the line names the nation it belongs to,
	// so both are derived from the same nation.
	int32_t const target = slot_of(state.container.nation.capital[nation]);
	// known speaks of the primary the scope started from and must be passed separately, because
	// for a province or a pop the nation is already one or two lookups away. show_met && known is
	// what the known rule of members_met would give.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		show_met && known, [&](text::layout_box& box) {
			owner_words(state, layout, box, "capital_of", known, nation_name(state, nation), "singular_nation");
		});
}
void describe_capital_of_nation(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The nation is the primary itself here, so known and nation say the same thing.
	auto const n = slot_id<dcon::nation_id>(state, code_kind::nation, primary);
	capital_of(node, state, layout, primary, this_slot, from_slot, indentation, show_met, bool(n), n);
}
void describe_capital_of_province(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const p = slot_id<dcon::province_id>(state, code_kind::province, primary);
	// The province counts as known even if its owner lookup gives no nation, so bool(p) is passed
	// and not a test of the owner.
	capital_of(node, state, layout, primary, this_slot, from_slot, indentation, show_met, bool(p),
		state.container.province_ownership.nation[p]);
}
void describe_capital_of_pop(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const pop = slot_id<dcon::pop_id>(state, code_kind::pop, primary);
	// Uses owner_of_pop, so that this scope and describe_country_of_pop agree on which nation a
	// pop belongs to.
	capital_of(node, state, layout, primary, this_slot, from_slot, indentation, show_met, bool(pop),
		owner_of_pop(state, pop));
}

// this / from scopes: the slot becomes the primary; its members are marked exactly when it is known.
template<code_kind kind, bool from, char const* key>
void describe_slot_scope(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// kind comes from the scope's code and may not fit what the event put in the slot;
	// slot_as_kind then gives -1, so a row number of another kind isn't taken for this one.
	int32_t const slot = trigger::slot_as_kind(state, kind, from ? from_slot : this_slot);
	// show_met is left out of the last argument on purpose. Inside an iterating scope the members
	// come with show_met false, yet this and from still name one definite object there, so marks
	// can start again below this line.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, slot, slot != -1,
		[&](text::layout_box& box) {
			// The branches are chosen at compile time, and a pop matches none of them, so name
			// stays empty for it.
			std::string name;
			if constexpr(kind == code_kind::nation)
				name = nation_name(state, dcon::nation_id::from_index(slot));
			else if constexpr(kind == code_kind::state)
				name = state_name(state, dcon::state_instance_id::from_index(slot));
			else if constexpr(kind == code_kind::province)
				name = province_name(state, dcon::province_id::from_index(slot));
			// The test on the kind keeps the empty pop name out of the line: a pop shows its key
			// even when the slot is known, the other kinds only when it isn't.
			if(kind != code_kind::pop && slot != -1)
				add_condition_piece(state, layout, box, std::string_view(name));
			else
				add_condition_key(state, layout, box, key);
		});
}
// Arguments for describe_slot_scope: the text for pops, and for the other kinds the fallback when
// the slot holds nothing usable.
constexpr char this_pop[] = "this_pop";
constexpr char this_nation[] = "this_nation";
constexpr char this_state[] = "this_state";
constexpr char this_province[] = "this_province";
constexpr char from_pop[] = "from_pop";
constexpr char from_nation[] = "from_nation";
constexpr char from_state[] = "from_state";
constexpr char from_province[] = "from_province";

void describe_sea_zone(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const p = slot_id<dcon::province_id>(state, code_kind::province, primary);
	// The null province is kept away from first_adjacent_sea_zone, which would otherwise be asked
	// for the neighbours of no province.
	auto const sea = p ? trigger::first_adjacent_sea_zone(state, p) : dcon::province_id{};
	// The marks hang on the sea zone and not on p: an inland province is known but gives no zone,
	// and its members are then left unmarked.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, slot_of(sea), show_met && bool(sea),
		[&](text::layout_box& box) { add_condition_key(state, layout, box, "adjacent_sea"); });
}

// Follows the culture to its group, the group to the identity of its cultural union, and that
// identity to the nation holding it. Any link may be missing, as when no nation holds the identity
// at present, and the result is then the null nation.
dcon::nation_id union_holder(sys::state const& state, dcon::culture_id culture) {
	auto const& c = state.container;
	return c.identity_holder.nation[c.cultural_union_of.identity[c.culture_group_membership.group[culture]]];
}

void describe_cultural_union_of_nation(uint16_t const* node, sys::state& state, text::layout_base& layout,
	int32_t primary, int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const& c = state.container;
	auto const n = slot_id<dcon::nation_id>(state, code_kind::nation, primary);
	auto const culture = c.nation.primary_culture[n];
	auto const group = c.culture_group_membership.group[culture];
	// The marks follow show_met alone, without a look at whether the union nation exists. The pop
	// version below differs: it asks for an existing target.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, slot_of(union_holder(state, culture)),
		show_met, [&](text::layout_box& box) {
			// The name shown is the culture group's, not that of the nation found, so the line
			// reads the same whether or not the union exists. Without a group the generic nation
			// key takes its place.
			owner_words(state, layout, box, "cultural_union_of", bool(group), key_text(state, c.culture_group.name[group]),
				"singular_nation");
		});
}

void describe_cultural_union_of_pop(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const pop = slot_id<dcon::pop_id>(state, code_kind::pop, primary);
	// Starts from the pop's own culture, not from the primary culture of its nation, so pops of
	// one country can lead to different unions.
	int32_t const target = slot_of(union_holder(state, state.container.pop.culture[pop]));
	// With the exists rule the members lose their marks when no nation holds the union, since they
	// would be judged on an object that isn't there.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::exists, show_met, primary, target), [&](text::layout_box& box) {
			add_condition_key(state, layout, box, "cultural_union_of");
			text::add_space_to_box(state, layout, box);
			add_condition_key(state, layout, box, "singular_pop");
		});
}

// Overlord and sphere leader: a nation's nation.
template<char const* key>
void nation_to_nation(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met, dcon::nation_id n, dcon::nation_id target) {
	// Takes both nations as ids: n gives the words and the known rule, target the members'
	// primary. A nation without an overlord or sphere leader gives target -1, and the members are
	// still marked as long as n is known.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, slot_of(target),
		members_met(met_rule::known, show_met, slot_of(n), slot_of(target)),
		[&](text::layout_box& box) { owner_words(state, layout, box, key, bool(n), nation_name(state, n), "singular_nation"); });
}
constexpr char overlord_of[] = "overlord_of";
constexpr char sphere_leader_of[] = "sphere_leader_of";
void describe_overlord(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const n = slot_id<dcon::nation_id>(state, code_kind::nation, primary);
	// The overlord relation is read just for a known nation; otherwise the target is the null id.
	nation_to_nation<overlord_of>(node, state, layout, primary, this_slot, from_slot, indentation, show_met, n,
		n ? state.container.overlord.ruler[n] : dcon::nation_id{});
}
void describe_sphere_owner(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const n = slot_id<dcon::nation_id>(state, code_kind::nation, primary);
	// Here the lookup is a field of the nation itself and is made for a null n as well, unlike the
	// overlord relation above.
	nation_to_nation<sphere_leader_of>(node, state, layout, primary, this_slot, from_slot, indentation, show_met, n,
		state.container.nation.in_sphere_of[n]);
}

// Scopes whose line is one key and whose members see an object that may not exist.
void to_existing(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met, int32_t target, std::string_view key) {
	// Under the exists rule members_met ignores the incoming slot, so passing primary has no
	// effect on the result. What counts is that target isn't -1.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::exists, show_met, primary, target),
		[&](text::layout_box& box) { add_condition_key(state, layout, box, key); });
}
void describe_independence(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const& c = state.container;
	// The rebel faction is taken from from_slot, not from the primary: the primary plays no part
	// in finding the nation here.
	auto const r = slot_id<dcon::rebel_faction_id>(state, code_kind::rebel, from_slot);
	to_existing(node, state, layout, primary, this_slot, from_slot, indentation, show_met,
		slot_of(c.identity_holder.nation[c.rebel_faction.defection_target[r]]), "reb_independence_nation");
}
void describe_flashpoint_tag(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const& c = state.container;
	// The primary is the state, and its flashpoint identity leads to a nation in the same way as a
	// rebel faction's target does. The line has a fixed key, so the state isn't named.
	auto const s = slot_id<dcon::state_instance_id>(state, code_kind::state, primary);
	to_existing(node, state, layout, primary, this_slot, from_slot, indentation, show_met,
		slot_of(c.identity_holder.nation[c.state_instance.flashpoint_tag[s]]), "flashpoint_nation");
}
void describe_crisis_state(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The target comes from the one crisis kept in the game state, whatever the primary is. With
	// no state set there it is -1, which leaves the members unmarked.
	to_existing(node, state, layout, primary, this_slot, from_slot, indentation, show_met,
		slot_of(state.crisis_state.state), "crisis_state");
}
void describe_state_of_pop(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const& c = state.container;
	auto const pop = slot_id<dcon::pop_id>(state, code_kind::pop, primary);
	// Goes from the pop to its province and on to the state that province belongs to, so the
	// result is the state instance as it stands now.
	int32_t const target = slot_of(c.province.state_membership[c.pop_location.province[pop]]);
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::exists, show_met, primary, target), [&](text::layout_box& box) {
			add_condition_key(state, layout, box, "containing_state");
			text::add_space_to_box(state, layout, box);
			add_condition_key(state, layout, box, "singular_pop");
		});
}
void describe_state_of_province(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	auto const p = slot_id<dcon::province_id>(state, code_kind::province, primary);
	// A province without a state membership gives -1. The exists rule then takes the marks from
	// the members, although the province itself is known and named in the line.
	int32_t const target = slot_of(state.container.province.state_membership[p]);
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, target,
		members_met(met_rule::exists, show_met, primary, target), [&](text::layout_box& box) {
			owner_words(state, layout, box, "containing_state", bool(p), province_name(state, p), "singular_province");
		});
}
void describe_tag(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met) {
	auto const& c = state.container;
	// The identity is fixed in the node's word 2, so the scope leads to the same tag from whatever
	// primary it is reached.
	auto const identity = payload_id<dcon::national_identity_id>(state, node[2]);
	auto const holder = c.identity_holder.nation[identity];
	// The marks need a holder: an identity that no nation holds leaves the members without an
	// object.
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, slot_of(holder),
		show_met && bool(holder), [&](text::layout_box& box) {
			// A living nation is shown by its current name, and an identity without a holder by
			// the identity's own name, so the line still says which country is meant.
			std::string const name = holder ? nation_name(state, holder) : key_text(state, c.national_identity.name[identity]);
			add_condition_piece(state, layout, box, std::string_view(name));
		});
}
void describe_province_number(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary,
	int32_t this_slot, int32_t from_slot, int32_t indentation, bool show_met) {
	// The word is checked against the province rows first, so a number past the last province
	// gives the members -1 as their primary and not a row outside the table.
	auto const p = payload_id<dcon::province_id>(state, node[2]);
	moving(node, state, layout, primary, this_slot, from_slot, indentation, show_met, slot_of(p), show_met,
		[&](text::layout_box& box) {
			std::string const name = province_name(state, p);
			add_condition_piece(state, layout, box, std::string_view(name));
		});
}

} // namespace

// Maps a scope code to its describer, and gives nullptr for a code that isn't a scope listed here;
// the caller has to test for that before calling the result.
trigger_describer scope_describer(uint16_t code) noexcept {
	using namespace trigger::codes;
	switch(code) {
	case generic_scope:
		return describe_generic;
	// Codes are grouped where the text doesn't mention the primary: the noun alone is written, so
	// it makes no difference whether the neighbours are a province's or a state's.
	case x_neighbor_province_scope:
	case x_neighbor_province_scope_state:
		return describe_plain_iterating<neighboring_province>;
	case x_neighbor_country_scope_nation:
	case x_neighbor_country_scope_pop:
		return describe_plain_iterating<neighboring_nation>;
	case x_war_countries_scope_nation:
	case x_war_countries_scope_pop:
		return describe_plain_iterating<nation_at_war_against>;
	case x_greater_power_scope:
		return describe_plain_iterating<great_power>;
	case x_country_scope:
		return describe_plain_iterating<nation_noun>;
	// The state and nation forms of one scope are kept apart here, because their lines name the
	// primary and must read the slot as the right kind.
	case x_owned_province_scope_state:
		return describe_owned_provinces_of_state;
	case x_owned_province_scope_nation:
		return describe_nation_iterating<owned_province>;
	case x_core_scope_province:
		return describe_core_holders;
	case x_core_scope_nation:
		return describe_nation_iterating<core_of>;
	case x_state_scope:
		return describe_nation_iterating<state_of>;
	case x_substate_scope:
		return describe_nation_iterating<substate_of>;
	case x_sphere_member_scope:
		return describe_nation_iterating<nation_in_sphere>;
	// One describer for pops of a province, state or nation, as the line says just "any" or
	// "every" and the noun.
	case x_pop_scope_province:
	case x_pop_scope_state:
	case x_pop_scope_nation:
		return describe_plain_iterating<pop_noun>;
	case x_provinces_in_variable_region:
		return describe_state_definition_provinces;
	case x_provinces_in_variable_region_proper:
		return describe_region_provinces;
	// Owner and country of a state lead to the same nation, so both codes share one describer; the
	// province codes below do the same.
	case owner_scope_state:
	case country_scope_state:
		return describe_owner_of_state;
	case owner_scope_province:
	case country_scope_province:
		return describe_owner_of_province;
	case controller_scope:
		return describe_controller;
	case location_scope:
		return describe_location;
	case country_scope_pop:
		return describe_country_of_pop;
	case capital_scope:
		return describe_capital_of_nation;
	case capital_scope_province:
		return describe_capital_of_province;
	case capital_scope_pop:
		return describe_capital_of_pop;
	case this_scope_pop:
		return describe_slot_scope<code_kind::pop, false, this_pop>;
	case this_scope_nation:
		return describe_slot_scope<code_kind::nation, false, this_nation>;
	case this_scope_state:
		return describe_slot_scope<code_kind::state, false, this_state>;
	case this_scope_province:
		return describe_slot_scope<code_kind::province, false, this_province>;
	case from_scope_pop:
		return describe_slot_scope<code_kind::pop, true, from_pop>;
	case from_scope_nation:
		return describe_slot_scope<code_kind::nation, true, from_nation>;
	case from_scope_state:
		return describe_slot_scope<code_kind::state, true, from_state>;
	case from_scope_province:
		return describe_slot_scope<code_kind::province, true, from_province>;
	case sea_zone_scope:
		return describe_sea_zone;
	case cultural_union_scope:
		return describe_cultural_union_of_nation;
	case cultural_union_scope_pop:
		return describe_cultural_union_of_pop;
	case overlord_scope:
		return describe_overlord;
	case sphere_owner_scope:
		return describe_sphere_owner;
	case independence_scope:
		return describe_independence;
	case flashpoint_tag_scope:
		return describe_flashpoint_tag;
	case crisis_state_scope:
		return describe_crisis_state;
	case state_scope_pop:
		return describe_state_of_pop;
	case state_scope_province:
		return describe_state_of_province;
	case tag_scope:
		return describe_tag;
	case integer_scope:
		return describe_province_number;
	// The one country scope that doesn't move: the primary is a nation already, so it goes to a
	// describer that keeps the slots.
	case country_scope_nation:
		return describe_country_of_nation;
	default:
		return nullptr;
	}
}

} // namespace ui::conditions
