// The describers whose one line names a nation: the new owner, the annexing or annexed nation, the
// released identity, the new controller, the new vassal, the nation whose access, alliance or war
// ends. The nation comes from a slot (by the slot kind the code implies) or from a tag in the
// payload; a slot that gives no nation is named by its placeholder, a tag that no nation holds
// writes nothing. And the amounts of infrastructure, pop savings and leadership. None draws.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

enum class target : uint8_t {
	tag,           // the holder of the identity in word 1; no line when nobody holds it
	identity,      // the identity in word 1 itself; the line is always written
	this_nation,
	this_state,
	this_province,
	this_pop,
	from_nation,
	from_province,
	from_rebel,    // the holder of the from faction's defection target
};

struct nation_row {
	std::string_view key;
	target form = target::tag;
	bool amount = false; // a signed 16-bit amount follows the nation (after the identity word of the tag form)
};

nation_row nation_row_of(uint16_t code) noexcept {
	using enum effect::code;
	using enum target;
	// Families of one key whose codes run through the forms in a fixed order.
	auto in = [&](uint16_t first, std::initializer_list<target> forms, std::string_view key, nation_row& out) {
		if(code < first || code >= first + forms.size())
			return false;
		out = {key, *(forms.begin() + (code - first))};
		return true;
	};
	nation_row r;
	if(in(secede_province_this_nation, {this_nation, this_state, this_province, this_pop, from_nation, from_province, from_rebel},
		   "change_province_owner", r) ||
		in(secede_province_state_from_nation, {from_nation, from_province, from_rebel}, "change_state_owner", r) ||
		in(inherit_tag, {tag, this_nation, this_state, this_province, this_pop, from_nation, from_province}, "annex_effect", r) ||
		in(annex_to_tag, {tag, this_nation, this_state, this_province, this_pop, from_nation, from_province}, "annexed_by_effect",
			r) ||
		in(release_tag, {identity, this_nation, this_state, this_province, this_pop, from_nation, from_province}, "core_return",
			r) ||
		in(change_controller_tag, {tag, this_nation, this_province, from_nation, from_province}, "change_province_controller",
			r) ||
		in(change_controller_state_tag, {tag, this_nation, this_province, from_nation, from_province},
			"change_state_controller", r) ||
		in(create_vassal_tag, {tag, this_nation, this_province, from_nation, from_province}, "release_as_vassal", r) ||
		in(end_military_access_tag, {tag, this_nation, this_province, from_nation, from_province}, "lose_access_with", r) ||
		in(leave_alliance_tag, {tag, this_nation, this_province, from_nation, from_province}, "end_alliance", r) ||
		in(end_war_tag, {tag, this_nation, this_province, from_nation, from_province}, "end_war_with", r) ||
		in(create_alliance_tag, {tag, this_nation, this_province, from_nation, from_province}, "make_alliance", r) ||
		in(military_access_tag, {tag, this_nation, this_province, from_nation, from_province}, "get_access_with", r) ||
		in(secede_province_tag, {tag}, "change_province_owner", r) ||
		in(secede_province_state_tag, {tag}, "change_state_owner", r) ||
		in(secede_province_state_this_nation, {this_nation, this_state, this_province, this_pop}, "change_state_owner", r))
		return r;
	if(in(diplomatic_influence_tag, {tag, this_nation, this_province, from_nation, from_province}, "diplomatic_influence_with",
		   r) ||
		in(relation_tag, {tag, this_nation, this_province, from_nation, from_province}, "relations_with", r)) {
		r.amount = true;
		return r;
	}
	return {};
}

dcon::nation_id nation_of(sys::state const& state, target form, uint16_t const* node, int32_t t, int32_t f) noexcept {
	switch(form) {
	case target::tag: return effect::identity_holder(state, effect::identity_word(state, node[1]));
	case target::identity: return {};
	case target::this_nation: return effect::nation_slot(state, t);
	case target::this_state: return effect::state_owner(state, effect::state_slot(state, t));
	case target::this_province: return effect::province_owner(state, effect::province_slot(state, t));
	case target::this_pop: return effect::pop_owner(state, effect::pop_slot(state, t));
	case target::from_nation: return effect::nation_slot(state, f);
	case target::from_province: return effect::province_owner(state, effect::province_slot(state, f));
	case target::from_rebel: return effect::identity_holder(state, effect::rebel_target_identity(state, f));
	}
	return {};
}

bool names_from_slot(target form) noexcept {
	return form == target::from_nation || form == target::from_province || form == target::from_rebel;
}

void amount_line(sys::state& state, text::layout_base& layout, std::string_view label, int32_t indentation, auto&& write_amount) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, label);
	text::add_space_to_box(state, layout, box);
	write_amount(box);
	layout.close_box(box);
}

} // namespace

EFFECT_DESCRIBER(describe_nation_target) {
	auto const row = nation_row_of(uint16_t(node[0] & effect::code_mask));
	text::substitution value;
	if(row.form == target::identity) {
		auto const identity = effect::identity_word(state, node[1]);
		if(!identity)
			return 0;
		value = text::substitution{identity};
	} else if(auto const n = nation_of(state, row.form, node, t, f)) {
		value = text::substitution{n};
	} else if(row.form == target::tag) {
		return 0;
	} else {
		value = slot_placeholder(state, names_from_slot(row.form) ? "from_nation" : "this_nation");
	}
	text::substitution_map map;
	map.add(text::variable::text, value);
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, row.key, map);
	if(row.amount) {
		text::add_space_to_box(state, layout, box);
		add_signed_integer(int64_t(int16_t(node[row.form == target::tag ? 2 : 1])), true, state, layout, box);
	}
	layout.close_box(box);
	return 0;
}

EFFECT_DESCRIBER(describe_amount) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	if(code == money_pop) {
		amount_line(state, layout, "pop_savings", indentation,
			[&](text::layout_box& box) { add_signed_money(effect::payload_float(node + 1), true, state, layout, box); });
		return 0;
	}
	amount_line(state, layout, code == leadership ? "leadership_points" : "railroad_level", indentation,
		[&](text::layout_box& box) { add_signed_integer(int64_t(int16_t(node[1])), true, state, layout, box); });
	return 0;
}

} // namespace ui::effect_text
