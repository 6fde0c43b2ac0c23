// Leaf describers of cores, ownership and other nations, counts and flags, values and places,
// cultures of `this`, population values, control and relations between nations.
#include "descriptions/conditions/leaves.hpp"

#include "core/settings/user_settings.hpp"
#include "descriptions/conditions/leaf_shapes.hpp"

namespace ui::conditions {

namespace {

using trigger::code_kind;
using sp = slot_pick;
using rf = real_form;
namespace ck {
// Short names for the four slot kinds the rows below need, constexpr so that they can be template
// arguments. The kind says how the number in a slot is read, so it has to fit the trigger code of
// the row: is_core_province_this_state passes state, since its this slot holds a state whose owner
// is wanted, and passing nation there would read a state's number as a nation's. Rebel has no
// alias here; rebel_target_markup names code_kind::rebel itself.
inline constexpr code_kind nation = code_kind::nation, province = code_kind::province, state = code_kind::state,
						   pop = code_kind::pop;
}

// The nation of this or from (the owner of a province, state or pop), a link.
template<code_kind K>
using this_nation = slot_nation<sp::this_slot, K, "this_nation">;
// The counterpart for the from slot. The slot choice and the text key change together: a from row
// that kept "this_nation" would speak of the wrong party. The table uses it with the kinds nation
// and province, as in tag_nation_from_province.
template<code_kind K>
using from_nation = slot_nation<sp::from, K, "from_nation">;
// Built on slot_nation_name instead of slot_nation, for lines that want the name alone and not a
// link. The have_core_in and num_of_cities rows use it; with K as pop, for example,
// num_of_cities_this_pop names the nation reached from the pop in the this slot.
template<code_kind K>
using this_nation_plain = slot_nation_name<sp::this_slot, K, "this_nation">;
// The name-only form for the from slot. The table needs it for the kind nation alone, in
// have_core_in_from_nation and num_of_cities_from_nation.
template<code_kind K>
using from_nation_plain = slot_nation_name<sp::from, K, "from_nation">;

// The nation's name as localised text with its markup (a parsed name).
template<slot_pick S, code_kind K, literal Fallback>
struct nation_markup {
	// Appends straight to the box instead of returning a value, because text with markup has to be
	// laid out by add_key_text_to_box. There are three outcomes: an empty slot gives the fallback
	// key, a slot that leads to a named nation gives its name, and a slot without a nation or a
	// name adds nothing. The rows put it after "a_core_of" and a space, so in the last case the
	// line ends there.
	static void write(line_context& cx) {
		// S decides at compile time whether the this or the from slot is read, and K how its raw
		// number is understood. The result is a number of kind K, or -1 when the slot is empty.
		int32_t const slot = trigger::slot_as_kind(cx.state, K, picked<S>(cx));
		// An empty slot means there is no particular nation to name, so the general wording is
		// used, "this_nation" or "from_nation" in the rows below. The return matters: -1 must not
		// go on to nation_of as if it were a real index.
		if(slot == -1) {
			add_condition_key(cx.state, cx.layout, cx.box, Fallback.view());
			return;
		}
		// Both steps are tested because a filled slot need not lead to a nation, as with a
		// province that nobody owns, and a nation need not have a name key. Neither case falls
		// back to the general wording; that is kept for the empty slot.
		if(auto const n = nation_of<K>(cx.state, slot))
			if(auto const k = text::get_name(cx.state, n))
				text::add_key_text_to_box(cx.state, cx.layout, cx.box, k);
	}
};
// The identity's name (payload word W) with its markup.
template<int W>
struct tag_markup {
	// Works from the condition's own payload and not from a slot, so the same identity is named
	// whatever this and from hold, and no fallback wording is needed. Compare nation_markup, which
	// names whichever nation the slot leads to.
	static void write(line_context& cx) {
		// W is the index of the word within the node. Word 0 is the code with its comparison, so
		// the payload starts at 1, which is the value the is_core_tag rows pass.
		auto const t = payload_id<dcon::national_identity_id>(cx.state, cx.node[W]);
		// The name is read from the identity and not from a nation, so the line does not depend on
		// some nation holding that tag at the moment. An identity without a name key adds nothing.
		if(auto const k = cx.state.container.national_identity.name[t])
			text::add_key_text_to_box(cx.state, cx.layout, cx.box, k);
	}
};
// The name of the rebels' independence target (the from faction's defection target), with its markup.
struct rebel_target_markup {
	// Follows a chain of from slot, rebel faction, defection target and name. It has no slot or
	// kind parameters like nation_markup, because the one row that uses it, is_core_reb_rebel,
	// takes its rebels from the from slot.
	static void write(line_context& cx) {
		// The kind has to be rebel here: the slot is a bare number, and reading it as any other
		// kind would pick an unrelated object.
		auto const r = slot_id<dcon::rebel_faction_id>(cx.state, code_kind::rebel, cx.from_slot);
		// The target is a national identity and not a nation, which is why its name is looked up
		// in the identity table below and there is no nation_of step as in nation_markup.
		auto const t = cx.state.container.rebel_faction.defection_target[r];
		// Two cases share the general wording: no faction in the slot, and a faction with no
		// defection target, since not all rebels fight for independence. Past this point both ids
		// are valid, so the name lookup below needs no further test of them.
		if(!r || !t) {
			add_condition_key(cx.state, cx.layout, cx.box, "the_rebel_ind_nation");
			return;
		}
		// A target that exists but has no name key adds nothing; the general wording above covers
		// only a missing faction or target.
		if(auto const k = cx.state.container.national_identity.name[t])
			text::add_key_text_to_box(cx.state, cx.layout, cx.box, k);
	}
};

// The primary culture of the nation reached from this (the owner of a province, state or pop's
// province); "this_nation_primary_culture" for an empty this slot.
template<code_kind K>
struct this_culture {
	// A value source: it returns a substitution for the surrounding shape to place, so it can
	// stand on either side of a labelled line. The is_primary_culture rows use it as the value
	// after "dominant_culture" and the like, while several is_accepted_culture rows use it as the
	// label before "an_accepted_culture".
	static text::substitution get(line_context& cx, std::string& buffer) {
		// The slot is fixed to this, so only the kind varies. K must match the row's code, because
		// the way to the culture starts from it: a province or state goes through its owner, a
		// nation is used directly.
		int32_t const slot = trigger::slot_as_kind(cx.state, K, cx.this_slot);
		// The two branches look text up differently. The general wording is found by its key's
		// name, while a real culture already has a text key, which primary_culture_name finds from
		// the slot. The -1 test comes first so that an empty slot is never taken for an index.
		// Both branches fill buffer, so the return below serves either.
		buffer = slot == -1 ? text::key_name_to_plain_string(cx.state, "this_nation_primary_culture")
												: text::key_to_plain_string(cx.state, primary_culture_name<K>(cx.state, slot));
		// The view points at the characters in buffer and owns nothing. The text is therefore
		// built in the caller's string and not in a local one, which would be gone on return; the
		// caller has to keep buffer alive and unchanged for as long as it uses the substitution.
		// The other get methods that return a view rely on the same rule.
		return std::string_view(buffer);
	}
};

// Flags are named by their lists (id n at n - 1); an id of 0 or past the list has an empty name.
enum class flag_list : uint8_t { national, province };
// The list is a template argument, so one body serves both kinds of flag and the choice costs
// nothing at run time. It must agree with the row: the same id stands for different flags in the
// two lists, so the wrong list would show a wrong but plausible name.
template<flag_list L>
struct flag_name {
	// Turns the flag id in the node into its localised name. With an id of 3 and a list of 10
	// names, the entry at index 2 is used; with an id of 11 the name is empty and the line keeps
	// only its other parts.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// Taken by reference, so the list is not copied for each line drawn. Both arms of the
		// conditional have to share a type, so a change to the type of one list needs the same
		// change in the other.
		auto const& names = L == flag_list::national ? cx.state.national_definitions.flag_variable_names
																								 : cx.state.province_definitions.flag_variable_names;
		// Widened from the 16-bit word to an unsigned 32-bit number, so that the comparison with
		// size() below is between unsigned values.
		uint32_t const id = cx.node[1];
		// The id counts from one, so an id equal to the size is still valid and reads the last
		// entry. Zero has to be ruled out before the subtraction: id - 1 would wrap to 4294967295
		// and index far outside the list. The conditional evaluates the lookup only after both
		// tests pass.
		buffer = id != 0 && id <= names.size() ? text::key_to_plain_string(cx.state, names[id - 1]) : std::string();
		// For an id outside the list this is a view of length zero, not an error, so the line is
		// still written with its "att_set" part.
		return std::string_view(buffer);
	}
};
// Flag tests write nothing without spoilers.
template<flag_list L>
void describe_flag(uint16_t const* node, sys::state& state, text::layout_base& layout, int32_t primary, int32_t this_slot,
	int32_t from_slot, int32_t indentation, bool show_met) {
	// The setting is read at each call, while the table is fixed at compile time. That is why the
	// flag rows point at this function and not directly at a describe_line instance. Returning
	// before describe_line drops the whole line, with its met mark and indentation, and not just
	// the flag's name.
	if(state.user_settings.spoilers == 0)
		return;
	// All arguments go on unchanged. The parameter list has to stay that of a trigger_describer,
	// since the rows store describe_flag beside the describe_line instances. The flag's name is
	// the label and "att_set" the value compared with it.
	describe_line<labelled<flag_name<L>, key<"att_set">>>(node, state, layout, primary, this_slot, from_slot, indentation,
		show_met);
}

// The ruling party's name: the 32-bit payload is its name key less one.
struct party_name {
	// The party is stored by the key of its name and not by a party id, so the text is found
	// without looking at any nation or its present ruling party.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// Reads a 32-bit number that starts at word 1 and so covers words 1 and 2. It is signed,
		// so a negative number can mean that there is no name.
		int32_t const k = payload_int32(cx.node, 1);
		// Adding one restores the key: a payload of 41 gives key 42. The upper bound protects the
		// narrowing to 16 bits. The largest accepted value, 65534, becomes 65535 and still fits,
		// whereas 65535 would become 65536 and wrap round to 0. Negative and larger payloads give
		// an empty name.
		buffer = k >= 0 && k < 0xFFFF ? text::key_to_plain_string(cx.state, dcon::text_key(uint16_t(k + 1))) : std::string();
		// With an empty name the line still shows its "ruling_party" label and simply has nothing
		// after it.
		return std::string_view(buffer);
	}
};
// The plurality is stored as a percentage times 100.
struct plurality_value {
	// The buffer parameter has no name because nothing is stored in it: the result is a number
	// that the text system formats itself. The parameter stays so that the signature matches the
	// other value sources.
	static text::substitution get(line_context& cx, std::string&) {
		// The division undoes both scalings at once, the 100 of the percentage and the further 100
		// of the stored form. A plurality of 25 percent is stored as 2500, and 2500 / 10000 gives
		// the fraction 0.25 that text::percentage is built from. The plurality rows use this type
		// and not real with rf::percent because of that extra factor.
		return text::percentage{payload_float(cx.node, 1) / 10000.0f};
	}
};
// "canal_<n>"'s text, with the canal number of word 1.
struct canal_name {
	// The canal's text key is put together from its number, so each canal number that a condition
	// can hold needs a "canal_" entry of its own in the localisation.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// The number is appended in decimal without padding: a word of 2 gives "canal_2". It is
		// used just as stored, with nothing added or taken away, unlike the flag ids and the party
		// key above.
		buffer = text::key_name_to_plain_string(cx.state, "canal_" + std::to_string(unsigned(cx.node[1])));
		// The view is of the localised text now in buffer; the key string built above was a
		// temporary and is already gone.
		return std::string_view(buffer);
	}
};
// A leader's name: words 1-2 are the unit name's index (id less one); -1 gives an empty name.
struct leader_name {
	// A leader is identified here by name alone and not by a leader id, so the line can be written
	// even when no such leader is in service.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// Two words are read as one signed number, in the same layout as the ruling party's
		// payload, which lets -1 stand for no name.
		int32_t const index = payload_int32(cx.node, 1);
		// from_index takes the zero-based index, so unlike party_name no one is added by hand
		// here. The bound stops at 65534 for the same reason as there: the id is one above the
		// index. Leader names are plain stored strings and not localisation keys, so
		// to_string_view is used in place of a key lookup, and its characters are copied into
		// buffer.
		buffer = index >= 0 && index < 0xFFFF ? std::string(cx.state.to_string_view(dcon::unit_name_id::from_index(index)))
																					: std::string();
		// An index outside the range leaves the "a_leader_named" phrase standing with an empty
		// name after it.
		return std::string_view(buffer);
	}
};
// A test that never holds: "never" unless the comparison negates it (the word follows the mark).
struct rebel_power_word {
	// Supplies the whole wording of the rebel_power_fraction_nation row, which has neither label
	// nor value. Only the code word is read; the amount the condition compares with has no effect
	// on the result and is not shown.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// The comparison sits in the same word as the trigger code, so node[0] is enough to
		// decide. Since the test itself is false for every nation, its negated form is true for
		// every nation, hence "always"; any other comparison gives "never".
		buffer = text::key_name_to_plain_string(cx.state, trigger::association_negates(cx.node[0]) ? "always" : "never");
		// Either word is localised text, so the two keys "always" and "never" both have to exist
		// in the localisation.
		return std::string_view(buffer);
	}
};
// The national focus of the low byte of word 1.
struct focus_name {
	// Goes from the payload to a typed focus id, then to the text key of its name, then to the
	// string. It has no empty branch of its own, so an id without a name is left to the helpers it
	// calls.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// Only the low eight bits are the focus id, so the mask has to come before the conversion:
		// a word of 0x0105 and one of 0x0005 both name focus 5. Without the mask the first would
		// be taken for focus 261.
		buffer = text::key_to_plain_string(cx.state,
			name_key(cx.state, payload_id<dcon::national_focus_id>(cx.state, uint32_t(cx.node[1] & 0xFF))));
		// As with the other names, the text is held by buffer and the substitution only refers to
		// it.
		return std::string_view(buffer);
	}
};
// "o_of_prov" as its own piece.
struct of_province {
	// Used by the vassal_of rows that test a province. There the subject is the province's owner
	// and not the province, so this text has to come before the comparison, and the line is built
	// as this piece, a space, "a_vassal_of", a space and the nation.
	static void write(line_context& cx) {
		// A fixed key that takes nothing from the node or the slots, so the text is the same for
		// each of those rows.
		add_condition_key(cx.state, cx.layout, cx.box, "o_of_prov");
	}
};

// Short names for the shapes that the table repeats most. Each is a compile-time constant naming
// one describe_line instance, which keeps a row to two codes and one word. This one writes the
// phrase K with its comparison, then a space, then V: cmp_then<"owned_by", tag<1>> gives the
// "owned_by" phrase followed by the identity in word 1. The space is a part of its own, so K's
// text need not end in one.
template<literal K, typename V>
constexpr trigger_describer cmp_then = describe_line<compared<key<K>>, space, piece<V>>;
// The same order of parts with has_compared, for things that a nation or place has and not for
// what it is: "a_truce_with" and "a_border_with" go here, "at_war_against" and "in_sphere_of" with
// cmp_then. Choosing the wrong one gives a line that is still correct in content but reads badly.
template<literal K, typename V>
constexpr trigger_describer has_then = describe_line<has_compared<key<K>>, space, piece<V>>;
// A label and a value with the comparison between them, for conditions that measure something,
// such as lab<"num_of_allies", u16<1>>. L is always a fixed key; rows whose label is itself looked
// up, such as is_canal_enabled or tests of an accepted culture, spell out labelled in full.
template<literal L, typename V>
constexpr trigger_describer lab = describe_line<labelled<key<L>, V>>;
// For yes or no conditions whose whole content is one phrase, such as "at_war" or "coastal". No
// value follows, so the comparison alone tells whether the phrase is asserted or denied.
template<literal K>
constexpr trigger_describer cmp = describe_line<compared<key<K>>>;
// The yes or no form for possession, such as "a_fort" or "a_factory". Several codes may share one
// phrase: has_factories_state and has_building_factory_state read the same.
template<literal K>
constexpr trigger_describer has = describe_line<has_compared<key<K>>>;

} // namespace

// Hands out the table that ties trigger codes to the functions describing them; nothing is written
// here, the work is done when a describer from a row is called. The using directive stands inside
// the function because the codes have short, common names such as war_pop or empty_state, which
// would otherwise spread through the namespace. To describe a further code, add a row with a
// describer whose slot kind and payload type fit that code.
std::span<leaf_row const> nation_leaves() noexcept {
	using namespace trigger::codes;
	// A row holds the first and last code of a run that shares a describer, then the describer; a
	// single code is written twice. Runs such as consciousness_pop to consciousness_nation rest on
	// the numeric order of the codes, so renumbering them can change what a row covers. The form
	// in real must suit the stored number: rf::percent for war exhaustion, rf::money for the
	// treasury, rf::one for prestige. The have_core_in rows use describe_unmarked, the others
	// describe_line or describe_flag. Being static and constexpr, the table is built at compile
	// time and needs no set-up on the first call.
	static constexpr leaf_row rows[] = {
		// cores, ownership and other nations
		{is_cultural_union_pop_this_nation, is_cultural_union_pop_this_nation, lab<"union_for_pop", key<"this_nation">>},
		{is_cultural_union_pop_this_pop, is_cultural_union_pop_this_pop, lab<"union_for_pop", key<"this_nation">>},
		{is_cultural_union_nation_this_pop, is_cultural_union_nation_this_nation, lab<"union_for_nation", key<"this_nation">>},
		{is_cultural_union_this_from_rebel, is_cultural_union_this_from_rebel,
			lab<"union_for_nation", key<"the_rebel_ind_nation">>},
		{is_cultural_union_tag_nation, is_cultural_union_tag_this_nation, lab<"union_for_nation", tag_name<1>>},
		{have_core_in_tag_nation, have_core_in_tag_nation, describe_unmarked<has_compared<key<"a_core_ob">>, space, piece<tag_name<1>>>},
		{have_core_in_this_nation, have_core_in_this_nation,
			describe_unmarked<has_compared<key<"a_core_ob">>, space, piece<this_nation_plain<ck::nation>>>},
		{have_core_in_from_nation, have_core_in_from_nation,
			describe_unmarked<has_compared<key<"a_core_ob">>, space, piece<from_nation_plain<ck::nation>>>},
		{owns_nation, owns_nation, describe_line<piece<chosen<"owns", "does_not_own">>, space, piece<name<dcon::province_id, 1>>>},
		{owns_province, owns_province, describe_line<piece<chosen<"owns", "does_not_own">>, space, piece<name<dcon::province_id, 1>>>},
		{controls_nation, controls_nation,
			describe_line<piece<chosen<"controls", "does_not_control">>, space, piece<name<dcon::province_id, 1>>>},
		{is_core_nation, is_core_nation, has_then<"a_core_in", name<dcon::province_id, 1>>},
		{is_core_province_this_nation, is_core_province_this_nation,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::nation, "this_nation">>},
		{is_core_state_this_nation, is_core_state_this_nation,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::nation, "this_nation">>},
		{is_core_province_this_state, is_core_province_this_state,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::state, "this_nation">>},
		{is_core_province_this_province, is_core_province_this_province,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::province, "this_nation">>},
		{is_core_state_this_province, is_core_state_this_province,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::province, "this_nation">>},
		{is_core_province_this_pop, is_core_province_this_pop,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::pop, "this_nation">>},
		{is_core_state_this_pop, is_core_state_this_pop,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::this_slot, ck::pop, "this_nation">>},
		{is_core_province_from_nation, is_core_province_from_nation,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::from, ck::nation, "from_nation">>},
		{is_core_state_from_nation, is_core_state_from_nation,
			describe_line<compared<key<"a_core_of">>, space, nation_markup<sp::from, ck::nation, "from_nation">>},
		{is_core_reb_rebel, is_core_reb_rebel, describe_line<compared<key<"a_core_of">>, space, rebel_target_markup>},
		{is_core_tag_province, is_core_tag_province, describe_line<compared<key<"a_core_of">>, space, tag_markup<1>>},
		{is_core_tag_state, is_core_tag_state, describe_line<compared<key<"a_core_of">>, space, tag_markup<1>>},
		{is_core_tag_pop, is_core_tag_pop, describe_line<compared<key<"located_in_a_core_of">>, space, tag_markup<1>>},
		{is_core_bool_province, is_core_bool_province, cmp<"a_core_of_owner">},
		{num_of_cities_from_nation, num_of_cities_from_nation,
			describe_line<labelled<key<"num_owned_provinces">, key<"num_provinces_owned_by">>, space, piece<from_nation_plain<ck::nation>>>},
		{num_of_cities_this_nation, num_of_cities_this_nation,
			describe_line<labelled<key<"num_owned_provinces">, key<"num_provinces_owned_by">>, space, piece<this_nation_plain<ck::nation>>>},
		{num_of_cities_this_province, num_of_cities_this_province,
			describe_line<labelled<key<"num_owned_provinces">, key<"num_provinces_owned_by">>, space, piece<this_nation_plain<ck::province>>>},
		{num_of_cities_this_state, num_of_cities_this_state,
			describe_line<labelled<key<"num_owned_provinces">, key<"num_provinces_owned_by">>, space, piece<this_nation_plain<ck::state>>>},
		{num_of_cities_this_pop, num_of_cities_this_pop,
			describe_line<labelled<key<"num_owned_provinces">, key<"num_provinces_owned_by">>, space, piece<this_nation_plain<ck::pop>>>},
		{owned_by_tag_province, owned_by_tag_province, cmp_then<"owned_by", tag<1>>},
		{owned_by_tag_state, owned_by_tag_state, cmp_then<"owned_by", tag<1>>},
		{owned_by_province_from_nation, owned_by_province_from_nation, cmp_then<"owned_by", from_nation<ck::nation>>},
		{owned_by_state_from_nation, owned_by_state_from_nation, cmp_then<"owned_by", from_nation<ck::nation>>},
		{owned_by_province_this_nation, owned_by_province_this_nation, cmp_then<"owned_by", this_nation<ck::nation>>},
		{owned_by_state_this_nation, owned_by_state_this_nation, cmp_then<"owned_by", this_nation<ck::nation>>},
		{owned_by_province_this_province, owned_by_province_this_province, cmp_then<"owned_by", this_nation<ck::province>>},
		{owned_by_state_this_province, owned_by_state_this_province, cmp_then<"owned_by", this_nation<ck::province>>},
		{owned_by_province_this_state, owned_by_province_this_state, cmp_then<"owned_by", this_nation<ck::state>>},
		{owned_by_state_this_state, owned_by_state_this_state, cmp_then<"owned_by", this_nation<ck::state>>},
		{owned_by_province_this_pop, owned_by_province_this_pop, cmp_then<"owned_by", this_nation<ck::pop>>},
		{owned_by_state_this_pop, owned_by_state_this_pop, cmp_then<"owned_by", this_nation<ck::pop>>},
		{exists_tag, exists_tag, describe_line<piece<tag<1>>, space, piece<chosen<"exists", "does_not_exist">>>},
		{continent_this_nation, continent_this_pop, cmp_then<"same_continent", this_nation<ck::nation>>},
		{continent_from_nation, continent_from_pop, cmp_then<"same_continent", from_nation<ck::nation>>},
		{casus_belli_tag_nation, casus_belli_tag_nation, has_then<"a_casus_belli_against", tag<1>>},
		{casus_belli_from_nation, casus_belli_from_nation, has_then<"a_casus_belli_against", from_nation<ck::nation>>},
		{casus_belli_this_nation, casus_belli_this_nation, has_then<"a_casus_belli_against", this_nation<ck::nation>>},
		{casus_belli_this_state, casus_belli_this_state, has_then<"a_casus_belli_against", this_nation<ck::state>>},
		{casus_belli_this_province, casus_belli_this_province, has_then<"a_casus_belli_against", this_nation<ck::province>>},
		{casus_belli_this_pop, casus_belli_this_pop, has_then<"a_casus_belli_against", this_nation<ck::pop>>},
		{military_access_tag_nation, military_access_tag_nation, has_then<"military_access_with", tag<1>>},
		{military_access_from_nation, military_access_from_nation, has_then<"military_access_with", from_nation<ck::nation>>},
		{military_access_this_nation, military_access_this_nation, has_then<"military_access_with", this_nation<ck::nation>>},
		{military_access_this_state, military_access_this_state, has_then<"military_access_with", this_nation<ck::state>>},
		{military_access_this_province, military_access_this_province,
			has_then<"military_access_with", this_nation<ck::province>>},
		{military_access_this_pop, military_access_this_pop, has_then<"military_access_with", this_nation<ck::pop>>},

		// counts, shares, flags and states
		{is_cultural_union_bool_nation, is_cultural_union_bool_nation, cmp<"a_cultural_union">},
		{can_build_factory_pop, can_build_factory_pop,
			describe_line<piece<chosen<"capitalists_can_build", "capitalists_cannot_build">>>},
		{can_build_factory_nation, can_build_factory_province,
			describe_line<piece<chosen<"capitalists_can_build", "capitalists_cannot_build">>>},
		{war_pop, war_nation, cmp<"at_war">},
		{war_exhaustion_nation, war_exhaustion_nation, lab<"war_exhaustion", real<1, rf::percent>>},
		{war_exhaustion_pop, war_exhaustion_pop, lab<"war_exhaustion", real<1, rf::percent>>},
		{war_exhaustion_province, war_exhaustion_province, lab<"war_exhaustion", real<1, rf::percent>>},
		{blockade_nation, blockade_nation, lab<"total_blockade", real<1, rf::percent>>},
		{num_of_revolts_nation, num_of_revolts_nation, lab<"num_of_reb_control", u16<1>>},
		{revolt_percentage_nation, revolt_percentage_nation, lab<"percentage_reb_control", real<1, rf::percent>>},
		{num_of_cities_nation, num_of_cities_nation, lab<"num_owned_provinces", u16<1>>},
		{num_of_ports_nation, num_of_ports_nation, lab<"num_of_ports_connected", u16<1>>},
		{num_of_allies_nation, num_of_allies_nation, lab<"num_of_allies", u16<1>>},
		{num_of_vassals_nation, num_of_vassals_nation, lab<"num_of_vassals", u16<1>>},
		{exists_bool_nation, exists_bool_nation, describe_line<piece<chosen<"exists", "does_not_exist">>>},
		{has_country_flag_nation, has_country_flag_nation, describe_flag<flag_list::national>},
		{has_country_flag_pop, has_country_flag_province, describe_flag<flag_list::national>},
		{has_country_flag_state, has_country_flag_state, describe_flag<flag_list::national>},
		{has_province_flag_province, has_province_flag_province, describe_flag<flag_list::province>},
		{continent_nation, continent_pop, lab<"continent", name<dcon::modifier_id, 1>>},

		// conditions that name another nation
		{prestige_nation, prestige_nation, lab<"prestige", real<1, rf::one>>},
		{prestige_from_nation, prestige_from_nation,
			describe_line<labelled<key<"prestige">, key<"prestige_of">>, space, piece<from_nation<ck::nation>>>},
		{prestige_this_nation, prestige_this_nation,
			describe_line<labelled<key<"prestige">, key<"prestige_of">>, space, piece<this_nation<ck::nation>>>},
		{prestige_this_state, prestige_this_state,
			describe_line<labelled<key<"prestige">, key<"prestige_of">>, space, piece<this_nation<ck::state>>>},
		{prestige_this_province, prestige_this_province,
			describe_line<labelled<key<"prestige">, key<"prestige_of">>, space, piece<this_nation<ck::province>>>},
		{prestige_this_pop, prestige_this_pop,
			describe_line<labelled<key<"prestige">, key<"prestige_of">>, space, piece<this_nation<ck::pop>>>},
		{tag_tag_nation, tag_tag_nation, describe_line<compared<tag<1>>>},
		{tag_nation_this_nation, tag_nation_this_nation, describe_line<compared<this_nation<ck::nation>>>},
		{tag_nation_this_province, tag_nation_this_province, describe_line<compared<this_nation<ck::province>>>},
		{tag_nation_from_nation, tag_nation_from_nation, describe_line<compared<from_nation<ck::nation>>>},
		{tag_nation_from_province, tag_nation_from_province, describe_line<compared<from_nation<ck::province>>>},
		{tag_tag_pop, tag_tag_pop, lab<"owner", tag<1>>},
		{neighbour_tag_nation, neighbour_tag_nation, has_then<"a_border_with", tag<1>>},
		{neighbour_this_nation, neighbour_this_nation, has_then<"a_border_with", this_nation<ck::nation>>},
		{neighbour_this_province, neighbour_this_province, has_then<"a_border_with", this_nation<ck::province>>},
		{neighbour_from_nation, neighbour_from_nation, has_then<"a_border_with", from_nation<ck::nation>>},
		{neighbour_from_province, neighbour_from_province, has_then<"a_border_with", from_nation<ck::province>>},
		{units_in_province_province, units_in_province_province, lab<"units_in_province", u16<1>>},
		{units_in_province_from_nation, units_in_province_from_nation,
			describe_line<piece<from_nation<ck::nation>>, space, has_compared<key<"units_in_the_province">>>},
		{units_in_province_this_nation, units_in_province_this_nation,
			describe_line<piece<this_nation<ck::nation>>, space, has_compared<key<"units_in_the_province">>>},
		{units_in_province_this_province, units_in_province_this_province,
			describe_line<piece<this_nation<ck::province>>, space, has_compared<key<"units_in_the_province">>>},
		{units_in_province_this_state, units_in_province_this_state,
			describe_line<piece<this_nation<ck::state>>, space, has_compared<key<"units_in_the_province">>>},
		{units_in_province_this_pop, units_in_province_this_pop,
			describe_line<piece<this_nation<ck::pop>>, space, has_compared<key<"units_in_the_province">>>},
		{units_in_province_tag_province, units_in_province_tag_province,
			describe_line<piece<tag_holder<1>>, space, has_compared<key<"units_in_the_province">>>},
		{country_units_in_state_from_nation, country_units_in_state_from_nation,
			describe_line<piece<from_nation<ck::nation>>, space, has_compared<key<"units_in_the_state">>>},
		{country_units_in_state_this_nation, country_units_in_state_this_nation,
			describe_line<piece<this_nation<ck::nation>>, space, has_compared<key<"units_in_the_state">>>},
		{country_units_in_state_this_province, country_units_in_state_this_province,
			describe_line<piece<this_nation<ck::province>>, space, has_compared<key<"units_in_the_state">>>},
		{country_units_in_state_this_state, country_units_in_state_this_state,
			describe_line<piece<this_nation<ck::state>>, space, has_compared<key<"units_in_the_state">>>},
		{country_units_in_state_this_pop, country_units_in_state_this_pop,
			describe_line<piece<this_nation<ck::pop>>, space, has_compared<key<"units_in_the_state">>>},
		{country_units_in_state_tag_state, country_units_in_state_tag_state,
			describe_line<piece<tag_holder<1>>, space, has_compared<key<"units_in_the_state">>>},
		{war_with_tag_nation, war_with_tag_nation, cmp_then<"at_war_against", tag<1>>},
		{war_with_from_nation, war_with_from_nation, cmp_then<"at_war_against", from_nation<ck::nation>>},
		{war_with_this_nation, war_with_this_nation, cmp_then<"at_war_against", this_nation<ck::nation>>},
		{war_with_this_province, war_with_this_province, cmp_then<"at_war_against", this_nation<ck::province>>},
		{war_with_this_state, war_with_this_state, cmp_then<"at_war_against", this_nation<ck::state>>},
		{war_with_this_pop, war_with_this_pop, cmp_then<"at_war_against", this_nation<ck::pop>>},

		// values, names and places
		{badboy_nation, badboy_nation, lab<"infamy", real<1, rf::one>>},
		{has_building_state, has_building_state, describe_line<has_compared<name<dcon::factory_type_id, 1>>>},
		{has_building_province, has_building_province, describe_line<has_compared<name<dcon::factory_type_id, 1>>>},
		{has_building_fort_province, has_building_fort_province, has<"a_fort">},
		{has_building_railroad_province, has_building_railroad_province, has<"a_railroad">},
		{has_building_naval_base_province, has_building_naval_base_province, has<"a_naval_base">},
		{has_factories_state, has_factories_state, has<"a_factory">},
		{has_building_factory_state, has_building_factory_state, has<"a_factory">},
		{has_building_factory_province, has_building_factory_province, has<"a_factory">},
		{has_factories_nation, has_factories_nation, has<"a_factory">},
		{empty_province, empty_province, cmp<"empty">},
		{empty_state, empty_state, cmp<"empty">},
		{is_blockaded_province, is_blockaded_province, cmp<"blockaded">},
		{has_country_modifier_nation, has_country_modifier_nation,
			describe_line<has_compared<key<"national_modifier">>, space, markup<dcon::modifier_id, 1>>},
		{has_country_modifier_province, has_country_modifier_province,
			describe_line<has_compared<key<"national_modifier">>, space, markup<dcon::modifier_id, 1>>},
		{has_province_modifier_province, has_province_modifier_province,
			describe_line<has_compared<key<"provincial_modifier">>, space, markup<dcon::modifier_id, 1>>},
		{region_state_province, region_state_province, cmp_then<"part_of", state_definition<1>>},
		{region_state_state, region_state_state, cmp_then<"part_of", state_definition<1>>},
		{region_state_pop, region_state_pop, cmp_then<"located_in", state_definition<1>>},
		{owns_state_nation, owns_state_nation, cmp_then<"the_owner_of_region", state_definition<1>>},
		{region_region_province, region_region_state,
			describe_line<compared<key<"part_of">>, space, markup<dcon::region_id, 1>>},
		{region_region_pop, region_region_pop, describe_line<compared<key<"located_in">>, space, markup<dcon::region_id, 1>>},
		{owns_region_nation, owns_region_nation,
			describe_line<compared<key<"the_owner_of_region">>, space, markup<dcon::region_id, 1>>},
		{unit_in_battle_province, unit_in_battle_province, has<"an_ongoing_battle">},
		{unit_has_leader_province, unit_has_leader_province, has<"an_assigned_leader">},
		{has_national_focus_state, has_national_focus_province, lab<"has_national_focus", focus_name>},
		{total_amount_of_divisions_nation, total_amount_of_divisions_nation, lab<"num_of_divisions", u16<1>>},
		{total_amount_of_ships_nation, total_amount_of_ships_nation, lab<"num_of_ships", u16<1>>},
		{money_nation, money_nation, lab<"treasury", real<1, rf::money>>},
		{money_province, money_province, lab<"o_treasury", real<1, rf::money>>},
		{lost_national_nation, lost_national_nation, lab<"percentage_unowned_cores", real<1, rf::percent>>},
		{is_vassal_nation, is_vassal_nation, cmp<"a_vassal">},
		{ruling_party_ideology_pop, ruling_party_ideology_nation,
			lab<"ruling_party_ideology", name<dcon::ideology_id, 1, true>>},
		{ruling_party_ideology_province, ruling_party_ideology_province,
			lab<"ruling_party_ideology", name<dcon::ideology_id, 1, true>>},
		{ruling_party_nation, ruling_party_nation, lab<"ruling_party", party_name>},
		{is_ideology_enabled, is_ideology_enabled, describe_line<labelled<name<dcon::ideology_id, 1, true>, key<"enabled">>>},
		{political_reform_want_nation, political_reform_want_pop, lab<"political_reform_desire", real<1, rf::percent>>},
		{social_reform_want_nation, social_reform_want_pop, lab<"social_reform_desire", real<1, rf::percent>>},
		{plurality_nation, plurality_nation, lab<"plurality", plurality_value>},
		{plurality_pop, plurality_pop, lab<"plurality_pop", plurality_value>},
		{corruption_nation, corruption_nation, lab<"crime_percent", real<1, rf::percent>>},
		{is_state_religion_pop, is_state_religion_pop, cmp<"member_of_nat_religion">},
		{is_state_religion_province, is_state_religion_state, lab<"national_religion", key<"dominant_religion">>},
		{is_primary_culture_bool_pop, is_primary_culture_bool_pop, lab<"culture", key<"owner_primary_culture">>},
		{is_primary_culture_bool_province, is_primary_culture_bool_state,
			lab<"dominant_culture", key<"owner_primary_culture">>},
		{is_primary_culture_nation_this_pop, is_primary_culture_nation_this_pop,
			lab<"primary_culture", key<"this_pop_culture">>},

		// cultures of this and population values
		{is_primary_culture_nation_this_nation, is_primary_culture_nation_this_nation,
			lab<"primary_culture", this_culture<ck::nation>>},
		{is_primary_culture_nation_this_state, is_primary_culture_nation_this_state,
			lab<"primary_culture", this_culture<ck::state>>},
		{is_primary_culture_nation_this_province, is_primary_culture_nation_this_province,
			lab<"primary_culture", this_culture<ck::province>>},
		{is_primary_culture_state_this_pop, is_primary_culture_state_this_pop, lab<"dominant_culture", this_culture<ck::pop>>},
		{is_primary_culture_province_this_pop, is_primary_culture_province_this_pop,
			lab<"dominant_culture", this_culture<ck::pop>>},
		{is_primary_culture_state_this_nation, is_primary_culture_state_this_nation,
			lab<"dominant_culture", this_culture<ck::nation>>},
		{is_primary_culture_province_this_nation, is_primary_culture_province_this_nation,
			lab<"dominant_culture", this_culture<ck::nation>>},
		{is_primary_culture_state_this_state, is_primary_culture_state_this_state,
			lab<"dominant_culture", this_culture<ck::state>>},
		{is_primary_culture_province_this_state, is_primary_culture_province_this_state,
			lab<"dominant_culture", this_culture<ck::state>>},
		{is_primary_culture_state_this_province, is_primary_culture_state_this_province,
			lab<"dominant_culture", this_culture<ck::province>>},
		{is_primary_culture_province_this_province, is_primary_culture_province_this_province,
			lab<"dominant_culture", this_culture<ck::province>>},
		{is_primary_culture_pop_this_pop, is_primary_culture_pop_this_pop, lab<"culture", this_culture<ck::pop>>},
		{is_primary_culture_pop_this_nation, is_primary_culture_pop_this_nation, lab<"culture", this_culture<ck::nation>>},
		{is_primary_culture_pop_this_state, is_primary_culture_pop_this_state, lab<"culture", this_culture<ck::state>>},
		{is_primary_culture_pop_this_province, is_primary_culture_pop_this_province,
			lab<"culture", this_culture<ck::province>>},
		{is_accepted_culture_nation_this_pop, is_accepted_culture_nation_this_pop,
			describe_line<labelled<key<"this_pop_culture">, key<"an_accepted_culture">>>},
		{is_accepted_culture_nation_this_nation, is_accepted_culture_nation_this_nation,
			describe_line<labelled<this_culture<ck::nation>, key<"an_accepted_culture">>>},
		{is_accepted_culture_nation_this_state, is_accepted_culture_nation_this_state,
			describe_line<labelled<this_culture<ck::state>, key<"an_accepted_culture">>>},
		{is_accepted_culture_nation_this_province, is_accepted_culture_nation_this_province,
			describe_line<labelled<this_culture<ck::province>, key<"an_accepted_culture">>>},
		{is_accepted_culture_state_this_pop, is_accepted_culture_state_this_pop,
			describe_line<labelled<this_culture<ck::pop>, key<"an_accepted_culture">>>},
		{is_accepted_culture_state_this_nation, is_accepted_culture_state_this_nation,
			describe_line<labelled<this_culture<ck::nation>, key<"an_accepted_culture">>>},
		{is_accepted_culture_state_this_state, is_accepted_culture_state_this_state,
			describe_line<labelled<this_culture<ck::state>, key<"an_accepted_culture">>>},
		{is_accepted_culture_state_this_province, is_accepted_culture_state_this_province,
			describe_line<labelled<this_culture<ck::province>, key<"an_accepted_culture">>>},
		{is_accepted_culture_province_this_pop, is_accepted_culture_province_this_pop,
			describe_line<labelled<this_culture<ck::pop>, key<"an_accepted_culture">>>},
		{is_accepted_culture_province_this_nation, is_accepted_culture_province_this_nation,
			describe_line<labelled<this_culture<ck::nation>, key<"an_accepted_culture">>>},
		{is_accepted_culture_province_this_state, is_accepted_culture_province_this_state,
			describe_line<labelled<this_culture<ck::state>, key<"an_accepted_culture">>>},
		{is_accepted_culture_province_this_province, is_accepted_culture_province_this_province,
			describe_line<labelled<this_culture<ck::province>, key<"an_accepted_culture">>>},
		{is_accepted_culture_pop_this_pop, is_accepted_culture_pop_this_province,
			describe_line<labelled<key<"this_pop_culture">, key<"this_nation_accepted_culture">>>},
		{is_accepted_culture_bool_pop, is_accepted_culture_bool_pop, lab<"culture", key<"an_accepted_culture">>},
		{is_accepted_culture_bool_province, is_accepted_culture_bool_province,
			lab<"dominant_culture", key<"an_accepted_culture">>},
		{is_accepted_culture_bool_state, is_accepted_culture_bool_state, lab<"dominant_culture", key<"an_accepted">>},
		{produces_nation, produces_pop, describe_line<compared<key<"a_producer_of">>, space, markup<dcon::commodity_id, 1>>},
		{average_militancy_nation, average_militancy_province, lab<"militancy", real<1, rf::one>>},
		{average_consciousness_nation, average_consciousness_province, lab<"consciousness", real<1, rf::one>>},
		{consciousness_pop, consciousness_nation, lab<"consciousness", real<1, rf::one>>},
		{militancy_pop, militancy_nation, lab<"militancy", real<1, rf::one>>},
		{is_next_reform_issue_option_nation, is_next_reform_issue_option_pop,
			lab<"next_reform", name<dcon::issue_option_id, 1>>},
		{is_next_reform_reform_option_nation, is_next_reform_reform_option_pop,
			lab<"next_reform", name<dcon::reform_option_id, 1>>},
		{rebel_power_fraction_nation, rebel_power_fraction_nation, describe_line<piece<rebel_power_word>>},
		{recruited_percentage_nation, recruited_percentage_pop, lab<"percentage_recruited", real<1, rf::percent>>},
		{has_culture_core_bool_pop, has_culture_core_bool_pop, cmp<"in_cultural_core_prov">},
		{has_culture_core_bool_this_pop, has_culture_core_bool_this_pop, cmp<"in_cultural_core_prov">},
		{nationalism_province, nationalism_province, lab<"nationalism", u16<1>>},
		{total_pops_nation, total_pops_pop, lab<"att_population", real<1, rf::whole>>},
		{has_pop_type_nation, has_pop_type_province,
			describe_line<has_compared<key<"pops_of_type">>, space, markup<dcon::pop_type_id, 1>>},
		{has_pop_type_pop, has_pop_type_pop, describe_line<compared<key<"of_type_plain">>, space, markup<dcon::pop_type_id, 1>>},

		// provinces, control and relations between nations
		{is_coastal_province, is_coastal_province, cmp<"coastal">},
		{is_coastal_state, is_coastal_state, cmp<"coastal">},
		{in_sphere_tag_nation, in_sphere_tag_nation, cmp_then<"in_sphere_of", tag<1>>},
		{in_sphere_from_nation, in_sphere_from_nation, cmp_then<"in_sphere_of", from_nation<ck::nation>>},
		{in_sphere_this_nation, in_sphere_this_nation, cmp_then<"in_sphere_of", this_nation<ck::nation>>},
		{in_sphere_this_province, in_sphere_this_province, cmp_then<"in_sphere_of", this_nation<ck::province>>},
		{in_sphere_this_state, in_sphere_this_state, cmp_then<"in_sphere_of", this_nation<ck::state>>},
		{in_sphere_this_pop, in_sphere_this_pop, cmp_then<"in_sphere_of", this_nation<ck::pop>>},
		{is_overseas_province, is_overseas_province, cmp<"overseas">},
		{is_overseas_state, is_overseas_state, cmp<"overseas">},
		{is_overseas_pop, is_overseas_pop, cmp<"overseas_pop">},
		{controlled_by_rebels_province, controlled_by_rebels_province, cmp<"controlled_by_rebel">},
		{controlled_by_reb_rebel, controlled_by_reb_rebel, cmp<"controlled_by_rebel">},
		{controlled_by_tag_province, controlled_by_tag_province, cmp_then<"controlled_by", tag<1>>},
		{controlled_by_from_nation, controlled_by_from_nation, cmp_then<"controlled_by", from_nation<ck::nation>>},
		{controlled_by_this_nation, controlled_by_this_nation, cmp_then<"controlled_by", this_nation<ck::nation>>},
		{controlled_by_this_province, controlled_by_this_province, cmp_then<"controlled_by", this_nation<ck::province>>},
		{controlled_by_this_state, controlled_by_this_state, cmp_then<"controlled_by", this_nation<ck::state>>},
		{controlled_by_this_pop, controlled_by_this_pop, cmp_then<"controlled_by", this_nation<ck::pop>>},
		{controlled_by_owner_province, controlled_by_owner_province, cmp_then<"controlled_by", key<"owner">>},
		{is_canal_enabled, is_canal_enabled, describe_line<labelled<canal_name, key<"enabled">>>},
		{is_state_capital_province, is_state_capital_province, cmp<"loc_state_capital">},
		{is_state_capital_pop, is_state_capital_pop, cmp<"state_capital">},
		{truce_with_tag_nation, truce_with_tag_nation, has_then<"a_truce_with", tag<1>>},
		{truce_with_from_nation, truce_with_from_nation, has_then<"a_truce_with", from_nation<ck::nation>>},
		{truce_with_this_nation, truce_with_this_nation, has_then<"a_truce_with", this_nation<ck::nation>>},
		{truce_with_this_province, truce_with_this_province, has_then<"a_truce_with", this_nation<ck::province>>},
		{truce_with_this_state, truce_with_this_state, has_then<"a_truce_with", this_nation<ck::state>>},
		{truce_with_this_pop, truce_with_this_pop, has_then<"a_truce_with", this_nation<ck::pop>>},
		{has_leader_nation, has_leader_nation, has_then<"a_leader_named", leader_name>},
		{ai_nation, ai_nation, cmp<"ai_controlled">},
		{can_create_vassals_nation, can_create_vassals_nation, cmp<"able_to_create_vassals">},
		{is_possible_vassal_tag_nation, is_possible_vassal_tag_nation,
			describe_line<labelled<tag<1>, key<"a_possible_vassal">>>},
		{province_id_province, province_id_province, describe_line<compared<name<dcon::province_id, 1>>>},
		{vassal_of_tag_nation, vassal_of_tag_nation, cmp_then<"a_vassal_of", tag<1>>},
		{vassal_of_nation_from_nation, vassal_of_nation_from_nation, cmp_then<"a_vassal_of", from_nation<ck::nation>>},
		{vassal_of_nation_this_nation, vassal_of_nation_this_nation, cmp_then<"a_vassal_of", this_nation<ck::nation>>},
		{vassal_of_nation_this_province, vassal_of_nation_this_province, cmp_then<"a_vassal_of", this_nation<ck::province>>},
		{vassal_of_nation_this_state, vassal_of_nation_this_state, cmp_then<"a_vassal_of", this_nation<ck::state>>},
		{vassal_of_nation_this_pop, vassal_of_nation_this_pop, cmp_then<"a_vassal_of", this_nation<ck::pop>>},
		{vassal_of_tag_province, vassal_of_tag_province,
			describe_line<of_province, space, compared<key<"a_vassal_of">>, space, piece<tag<1>>>},
		{vassal_of_province_from_nation, vassal_of_province_from_nation,
			describe_line<of_province, space, compared<key<"a_vassal_of">>, space, piece<from_nation<ck::nation>>>},
		{vassal_of_province_this_nation, vassal_of_province_this_nation,
			describe_line<of_province, space, compared<key<"a_vassal_of">>, space, piece<this_nation<ck::nation>>>},
		{vassal_of_province_this_province, vassal_of_province_this_province,
			describe_line<of_province, space, compared<key<"a_vassal_of">>, space, piece<this_nation<ck::province>>>},
		{vassal_of_province_this_state, vassal_of_province_this_state,
			describe_line<of_province, space, compared<key<"a_vassal_of">>, space, piece<this_nation<ck::state>>>},
		{vassal_of_province_this_pop, vassal_of_province_this_pop,
			describe_line<of_province, space, compared<key<"a_vassal_of">>, space, piece<this_nation<ck::pop>>>},
	};
	// The array turns into a span that takes its length from the array type, so added rows are
	// included without a count to update. The span does not own the rows; it stays valid after the
	// return because the array has static storage, which a plain local array would not have.
	return rows;
}

} // namespace ui::conditions
