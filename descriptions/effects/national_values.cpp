// The describers of the amounts added to a nation's or a province's scores (treasury, war
// exhaustion, prestige, infamy, life rating, research points), slavery and the national flags. One
// line each; none draws.
#include <algorithm>
#include <cmath>

#include "core/settings/user_settings.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/nations/nations.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

// The key's text, a space, then the amount by the writer.
template<typename Write>
void labelled(sys::state& state, text::layout_base& layout, std::string_view key, int32_t indentation, Write&& write) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key);
	text::add_space_to_box(state, layout, box);
	write(box);
	layout.close_box(box);
}

// Truncated toward zero; a payload past what 64 bits hold stops at the edge, one that is no number is 0.
int64_t whole_change(double change) noexcept {
	return std::isnan(change) ? 0 : int64_t(std::clamp(change, -9.2e18, 9.2e18));
}

} // namespace

EFFECT_DESCRIBER(describe_national_amount) {
	using enum effect::code;
	float const amount = effect::payload_float(node + 1);
	switch(node[0] & effect::code_mask) {
	case treasury_nation: {
		// The amount first, then the text.
		auto box = text::open_layout_box(layout, indentation);
		add_signed_money(amount, true, state, layout, box);
		text::add_key_name_text_to_box(state, layout, box, "add_to_treasury");
		layout.close_box(box);
		break;
	}
	case war_exhaustion:
		labelled(state, layout, "military_war_exhaustion", indentation,
			[&](text::layout_box& box) { add_signed_percentage(amount / 100.0f, false, state, layout, box); });
		break;
	case prestige: {
		// The change execution will make: a gain scaled by the prestige modifier, a loss no larger
		// than the prestige held.
		auto const n = effect::nation_slot(state, p);
		double const change = n ? nations::prestige_change(state, n, amount) : double(amount);
		labelled(state, layout, "prestige", indentation,
			[&](text::layout_box& box) { add_signed_integer(whole_change(change), true, state, layout, box); });
		break;
	}
	default: // badboy
		labelled(state, layout, "infamy", indentation,
			[&](text::layout_box& box) { add_signed_float(amount, false, state, layout, box); });
		break;
	}
	return 0;
}

EFFECT_DESCRIBER(describe_whole_amount) {
	bool const life_rating = (node[0] & effect::code_mask) != effect::code::research_points;
	labelled(state, layout, life_rating ? "life_rating" : "research_points", indentation,
		[&](text::layout_box& box) { add_signed_integer(int64_t(int16_t(node[1])), true, state, layout, box); });
	return 0;
}

EFFECT_DESCRIBER(describe_slavery) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box,
		(node[0] & effect::code_mask) == effect::code::is_slave_pop_yes ? "make_slave_pop" : "make_slave_state");
	layout.close_box(box);
	return 0;
}

// Shown only with the spoilers setting on; a flag id of 0 or past the names leaves "text" unset.
EFFECT_DESCRIBER(describe_national_flag) {
	if(state.user_settings.spoilers == 0)
		return 0;
	auto const& names = state.national_definitions.flag_variable_names;
	text::substitution_map map;
	if(node[1] != 0 && size_t(node[1]) <= names.size())
		map.add(text::variable::text, text::substitution{names[size_t(node[1]) - 1]});
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box,
		(node[0] & effect::code_mask) == effect::code::clr_country_flag ? "remove_national_flag" : "set_national_flag", map);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
