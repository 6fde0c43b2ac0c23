// The describers of accepted and primary cultures: one line, the culture named in "text"; none draws.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

// The name of a culture; text key 0 for none or one past the table.
text::substitution culture_name(sys::state const& state, dcon::culture_id culture) {
	// The index, not the raw id, is compared with the table size, so the last culture passes and
	// the one after it does not. An id of none fails the first test and never reaches the name
	// lookup.
	auto const& c = state.container;
	return text::substitution{culture && culture.index() < int32_t(c.culture_size()) ? c.culture.name[culture] : dcon::text_key{}};
}
// A missing nation goes on as an empty culture id and ends as text key 0, so the nation table is
// not indexed with it. The accepted-culture cases below call this directly and so show no
// placeholder; the primary-culture slot cases test the nation first, through slot_culture.
text::substitution culture_of_nation(sys::state const& state, dcon::nation_id n) {
	return culture_name(state, n ? state.container.nation.primary_culture[n] : dcon::culture_id{});
}

} // namespace

EFFECT_DESCRIBER(describe_culture_change) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	// Starting key for the primary_culture codes, whose cases set "text" and leave the key alone;
	// the other cases replace it.
	std::string_view key = "primary_culture_changes_to";
	auto const word_culture = [&] { return culture_name(state, dcon::culture_id::from_value(node[1])); };
	// The primary culture of the nation a this / from slot leads to, or the slot's placeholder.
	auto const slot_culture = [&](dcon::nation_id n, std::string_view fallback) {
		return n ? culture_of_nation(state, n) : slot_placeholder(state, fallback);
	};
	switch(code) {
	case add_accepted_culture_name: key = "make_accepted_culture"; map.add(text::variable::text, word_culture()); break;
	case add_accepted_culture_this:
		key = "make_accepted_culture";
		map.add(text::variable::text, culture_of_nation(state, effect::nation_slot(state, t)));
		break;
	case add_accepted_culture_from:
		key = "make_accepted_culture";
		map.add(text::variable::text, culture_of_nation(state, effect::nation_slot(state, f)));
		break;
	// These three name no particular culture: "text" stays unset and the line comes from the key
	// alone.
	case add_accepted_culture_union:
	case add_accepted_culture_this_union:
	case add_accepted_culture_from_union: key = "union_culture_accepted"; break;
	case remove_accepted_culture: key = "bramo_remove_accepted_culture"; map.add(text::variable::text, word_culture()); break;
	case primary_culture_name: map.add(text::variable::text, word_culture()); break;
	case primary_culture_this_nation:
		map.add(text::variable::text, slot_culture(effect::nation_slot(state, t), "this_nation_culture"));
		break;
	case primary_culture_this_state:
		map.add(text::variable::text,
			slot_culture(effect::state_owner(state, effect::state_slot(state, t)), "this_nation_culture"));
		break;
	case primary_culture_this_province:
		map.add(text::variable::text,
			slot_culture(effect::province_owner(state, effect::province_slot(state, t)), "this_nation_culture"));
		break;
	case primary_culture_this_pop:
		map.add(text::variable::text, slot_culture(effect::pop_owner(state, effect::pop_slot(state, t)), "this_nation_culture"));
		break;
	// The table in frame.cpp sends thirteen codes here and twelve have a case, which leaves this
	// branch to the from form. A code added to that table without a case here would be described
	// as a culture of the from nation.
	default: // primary_culture_from_nation
		map.add(text::variable::text, slot_culture(effect::nation_slot(state, f), "from_nation_culture"));
		break;
	}
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
