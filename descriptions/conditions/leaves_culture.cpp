// Leaf describers of cultures, culture groups and religions, named by the payload or read through a
// slot (with the row's fallback key when the slot or the chain of reads gives nothing).
#include "descriptions/conditions/leaves.hpp"

#include "descriptions/conditions/leaf_shapes.hpp"

namespace ui::conditions {

namespace {

using trigger::code_kind;
using sp = slot_pick;

// The primary culture of the from nation (or of the from province's owner): "from_nation" for an empty
// from slot, and an empty name for a nation without a primary culture.
template<code_kind K>
struct from_primary_culture {
	// Serves as the value of a labelled part, so the buffer it gets is the line's second one; the
	// label's view already occupies the first, and both must stay intact until the line is
	// written. The result is plain text, not a link.
	static text::substitution get(line_context& cx, std::string& buffer) {
		// The slot is read with the same K that primary_culture_name<K> takes below. The two must
		// agree, because a bare index carries no kind: 12 read as a province would otherwise pick
		// nation 12.
		int32_t const slot = trigger::slot_as_kind(cx.state, K, cx.from_slot);
		// The test for -1 has to come before the read, which uses the slot as an index into the
		// container. With K as province and slot 12, the read goes from province 12 to its owner,
		// to that nation's primary culture, to the culture's name key. Unlike via_slot, a null key
		// at the end of that chain does not bring back the fallback text.
		buffer = slot == -1 ? text::key_name_to_plain_string(cx.state, "from_nation")
												: text::key_to_plain_string(cx.state, primary_culture_name<K>(cx.state, slot));
		// The view points into the caller's buffer, so it holds only until that buffer is next
		// changed.
		return std::string_view(buffer);
	}
};

using culture_name = name<dcon::culture_id, 1>;
using group_name = name<dcon::culture_group_id, 1>;
using rebel_culture = via_slot<sp::from, code_kind::rebel, rebel_culture_name, "rebel_culture">;

// K is given once and used for both the slot and the reader, which keeps them in step. The reader
// goes from the slot to a nation, its primary culture, that culture's group and the group's name.
template<code_kind K, literal fallback>
using this_group = via_slot<sp::this_slot, K, primary_culture_group_name<K>, fallback>;
// K only decides how the nation is reached; the religion shown is that nation's. For a pop slot
// this is the owner of the pop's province.
template<code_kind K, literal fallback>
using this_religion = via_slot<sp::this_slot, K, religion_name<K>, fallback>;

} // namespace

// Each describe_line<...> names a separate function instance, whose address is stored in the row,
// so a new line shape needs only a new row built from existing parts.
std::span<leaf_row const> culture_leaves() noexcept {
	using namespace trigger::codes;
	// Static storage is required, since the returned span refers to these rows after the call
	// ends. A row covers a run of code numbers, both ends included, so every code between them
	// must suit the same describer. The religion_pop row passes true to read only the low byte of
	// its payload word: 0x0103 gives id 3. Culture and group ids take the whole word.
	static constexpr leaf_row rows[] = {
		{is_primary_culture_nation, is_primary_culture_nation, describe_line<labelled<key<"primary_culture">, culture_name>>},
		{is_accepted_culture_nation, is_accepted_culture_nation,
			describe_line<labelled<culture_name, key<"an_accepted_culture">>>},
		{is_primary_culture_pop, is_primary_culture_pop, describe_line<labelled<key<"culture">, culture_name>>},
		{culture_state, culture_province, describe_line<labelled<key<"dominant_culture">, culture_name>>},
		{culture_nation, culture_nation, describe_line<labelled<culture_name, key<"a_primary_or_accepted">>>},
		{culture_reb_pop, culture_reb_pop, describe_line<labelled<key<"culture">, rebel_culture>>},
		{culture_reb_state, culture_reb_province, describe_line<labelled<key<"dominant_culture">, rebel_culture>>},
		{culture_reb_nation, culture_reb_nation, describe_line<labelled<rebel_culture, key<"a_primary_or_accepted">>>},
		{culture_from_nation, culture_from_nation, describe_line<labelled<key<"culture">, key<"from_nation_prim_culture">>>},
		{culture_pop_this_nation, culture_pop_this_province,
			describe_line<labelled<key<"culture">, key<"this_nation_prim_culture">>>},
		{culture_group_nation, culture_group_nation, describe_line<labelled<key<"primary_culture_group">, group_name>>},
		{culture_group_pop, culture_group_pop, describe_line<labelled<key<"culture_group">, group_name>>},
		{culture_group_nation_reb_rebel, culture_group_pop_reb_rebel,
			describe_line<labelled<key<"culture_group">,
				via_slot<sp::from, code_kind::rebel, rebel_culture_group_name, "rebel_culture_group">>>},
		{culture_group_nation_from_nation, culture_group_pop_from_nation,
			describe_line<labelled<key<"culture_group">, via_slot<sp::from, code_kind::nation,
				primary_culture_group_name<code_kind::nation>, "from_nation_culture_group">>>},
		{culture_group_nation_this_nation, culture_group_pop_this_nation,
			describe_line<labelled<key<"culture_group">, this_group<code_kind::nation, "this_nation_culture_group">>>},
		{culture_group_nation_this_province, culture_group_pop_this_province,
			describe_line<labelled<key<"culture_group">, this_group<code_kind::province, "this_province_culture_group">>>},
		{culture_group_nation_this_state, culture_group_pop_this_state,
			describe_line<labelled<key<"culture_group">, this_group<code_kind::state, "this_state_culture_group">>>},
		{culture_group_nation_this_pop, culture_group_pop_this_pop,
			describe_line<labelled<key<"culture_group">, this_group<code_kind::pop, "this_pop_culture_group">>>},
		{religion_pop, religion_pop, describe_line<labelled<key<"religion">, name<dcon::religion_id, 1, true>>>},
		{religion_pop_reb_rebel, religion_pop_reb_rebel,
			describe_line<labelled<key<"religion">, via_slot<sp::from, code_kind::rebel, rebel_religion_name, "rebel_religion">>>},
		{religion_pop_from_nation, religion_pop_from_nation,
			describe_line<labelled<key<"religion">,
				via_slot<sp::from, code_kind::nation, religion_name<code_kind::nation>, "from_nation_religion">>>},
		{religion_pop_this_nation, religion_pop_this_nation,
			describe_line<labelled<key<"religion">, this_religion<code_kind::nation, "this_nation_religion">>>},
		{religion_pop_this_state, religion_pop_this_state,
			describe_line<labelled<key<"religion">, this_religion<code_kind::state, "this_state_religion">>>},
		{religion_pop_this_province, religion_pop_this_province,
			describe_line<labelled<key<"religion">, this_religion<code_kind::province, "this_province_religion">>>},
		{religion_pop_this_pop, religion_pop_this_pop,
			describe_line<labelled<key<"religion">, this_religion<code_kind::pop, "this_pop_religion">>>},
		{primary_culture_from_nation, primary_culture_from_nation,
			describe_line<labelled<key<"primary_culture">, from_primary_culture<code_kind::nation>>>},
		{primary_culture_from_province, primary_culture_from_province,
			describe_line<labelled<key<"primary_culture">, from_primary_culture<code_kind::province>>>},
		{culture_group_province, culture_group_state, describe_line<labelled<key<"dominant_culture_group">, group_name>>},
		{primary_culture_pop, primary_culture_pop, describe_line<labelled<key<"primary_culture_pop">, culture_name>>},
	};
	// The span takes its length from the array, so adding a row needs no count to be updated.
	return rows;
}

} // namespace ui::conditions
