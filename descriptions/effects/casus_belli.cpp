// The describers of casus belli granted and taken away: one line naming the target nation, the type
// and, for a grant, the day it expires; none draws. A tag or province target that gives no nation
// writes nothing; a slot that gives none is named by its placeholder.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

using effect::target_form;

// The eight target forms of each family, in the order of their codes.
constexpr target_form forms[8] = {target_form::tag, target_form::province_id, target_form::this_nation,
	target_form::this_state, target_form::this_province, target_form::this_pop, target_form::from_nation,
	target_form::from_province};

dcon::nation_id target_of(sys::state const& state, target_form form, uint16_t const* word, int32_t t, int32_t f) noexcept {
	switch(form) {
	case target_form::tag: return effect::target_nation<target_form::tag>(state, word, t, f);
	case target_form::province_id: return effect::target_nation<target_form::province_id>(state, word, t, f);
	case target_form::this_nation: return effect::target_nation<target_form::this_nation>(state, word, t, f);
	case target_form::this_state: return effect::target_nation<target_form::this_state>(state, word, t, f);
	case target_form::this_province: return effect::target_nation<target_form::this_province>(state, word, t, f);
	case target_form::this_pop: return effect::target_nation<target_form::this_pop>(state, word, t, f);
	case target_form::from_nation: return effect::target_nation<target_form::from_nation>(state, word, t, f);
	default: return effect::target_nation<target_form::from_province>(state, word, t, f);
	}
}

// "text" the target (or the slot's placeholder), "name" the type; false when a tag or province
// target gives no nation.
bool fill_target_and_type(sys::state const& state, text::substitution_map& map, target_form form, uint16_t const* node,
	uint16_t const* target_word, int32_t t, int32_t f) {
	auto const n = target_of(state, form, target_word, t, f);
	if(!n && (form == target_form::tag || form == target_form::province_id))
		return false;
	bool const from = form == target_form::from_nation || form == target_form::from_province;
	map.add(text::variable::text, n ? text::substitution{n} : slot_placeholder(state, from ? "from_nation" : "this_nation"));
	auto const& c = state.container;
	auto const cb = node[1] != 0 && node[1] <= c.cb_type_size() ? dcon::cb_type_id(node[1]) : dcon::cb_type_id{};
	map.add(text::variable::name, text::substitution{cb ? c.cb_type.name[cb] : dcon::text_key{}});
	return true;
}

} // namespace

// A grant for months <= 0 never expires: it takes the keys without months.
EFFECT_DESCRIBER(describe_cb_grant) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	bool const reversed = code >= add_casus_belli_tag;
	auto const form = forms[code - (reversed ? add_casus_belli_tag : casus_belli_tag)];
	text::substitution_map map;
	if(!fill_target_and_type(state, map, form, node, node + 3, t, f))
		return 0;
	int32_t const months = int16_t(node[2]);
	auto const expiry = effect::cb_expiration(state, months);
	map.add(text::variable::date, text::substitution{expiry ? expiry : state.current_date});
	std::string_view const key = months > 0 ? (reversed ? "add_cb_reversed_months" : "add_cb_months")
		: (reversed ? "add_cb_reversed_no_months" : "add_cb_no_months");
	key_line(state, layout, key, map, indentation);
	return 0;
}

EFFECT_DESCRIBER(describe_cb_removal) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	bool const reversed = code >= this_remove_casus_belli_tag;
	auto const form = forms[code - (reversed ? this_remove_casus_belli_tag : remove_casus_belli_tag)];
	text::substitution_map map;
	if(!fill_target_and_type(state, map, form, node, node + 2, t, f))
		return 0;
	key_line(state, layout, reversed ? "remove_cb_reversed" : "remove_cb", map, indentation);
	return 0;
}

} // namespace ui::effect_text
