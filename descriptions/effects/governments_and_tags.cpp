// The describers of a new government (named, or the one victorious rebels install) and of a new
// national identity (a tag, or the cultural union of the primary culture): one line naming what
// execution will choose; none draws.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

EFFECT_DESCRIBER(describe_government_or_tag) {
	using enum effect::code;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	auto const name_government = [&](dcon::government_type_id g) {
		if(g && g.index() < int32_t(c.government_type_size()))
			map.add(text::variable::text, text::substitution{c.government_type.name[g]});
	};
	// The union identity of the primary nation; an empty primary names the union in general words.
	auto const union_identity = [&] {
		if(p == -1) {
			if(auto const key = state.find_key("cultural_union_nation"))
				map.add(text::variable::text, text::substitution{key});
		} else if(auto const identity = effect::cultural_union_identity(state, effect::nation_slot(state, p))) {
			map.add(text::variable::text, text::substitution{identity});
		}
	};
	std::string_view key = "change_government_to";
	switch(code) {
	case government_name:
		name_government(dcon::government_type_id::from_value(node[1] & 0xFF));
		break;
	case government_reb: {
		// The government the rebels' type maps the nation's current one to, as execution picks it.
		auto const n = effect::nation_slot(state, p);
		auto const faction = effect::rebel_slot(state, f);
		auto const type = faction ? c.rebel_faction.type[faction] : dcon::rebel_type_id{};
		auto const current = n ? c.nation.government_type[n] : dcon::government_type_id{};
		if(type && current)
			name_government(c.rebel_type.government_change.get(type, current));
		break;
	}
	case change_tag_tag:
	case change_tag_no_core_switch_tag:
		key = code == change_tag_tag ? "become_blank" : "player_control_change";
		if(auto const identity = effect::identity_word(state, node[1]))
			map.add(text::variable::text, text::substitution{identity});
		break;
	default: // the culture forms
		key = code == change_tag_culture ? "become_blank" : "player_control_change";
		union_identity();
		break;
	}
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
	return 0;
}

} // namespace ui::effect_text
