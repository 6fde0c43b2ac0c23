// The describers of the capital, the cores and the renamings: one line each, naming the province,
// the nation whose core it is (by its adjective) or the new name. None draws.
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui::effect_text {

namespace {

using adjective_writer = void (*)(sys::state const&, text::substitution_map&, int32_t);

// The adjective writer and slot of the core codes that name their nation by a slot.
struct slot_adjective {
	adjective_writer write = nullptr;
	bool from = false;
};
slot_adjective slot_adjective_of(uint16_t code) noexcept {
	using enum effect::code;
	switch(code) {
	case add_core_this_nation: case add_core_state_this_nation: case remove_core_this_nation:
	case remove_core_state_this_nation: case remove_core_nation_this_nation:
		return {&add_adjective_of_nation, false};
	case add_core_this_province: case add_core_state_this_province: case remove_core_this_province:
	case remove_core_state_this_province: case remove_core_nation_this_province:
		return {&add_adjective_of_province_owner, false};
	case add_core_this_state: case add_core_state_this_state: case remove_core_this_state:
	case remove_core_state_this_state: case remove_core_nation_this_state:
		return {&add_adjective_of_state_owner, false};
	case add_core_this_pop: case add_core_state_this_pop: case remove_core_this_pop:
	case remove_core_state_this_pop: case remove_core_nation_this_pop:
		return {&add_adjective_of_pop_owner, false};
	case add_core_from_province: case add_core_state_from_province: case remove_core_from_province:
	case remove_core_state_from_province: case remove_core_nation_from_province:
		return {&add_adjective_of_from_province_owner, true};
	case add_core_from_nation: case add_core_state_from_nation: case remove_core_from_nation:
	case remove_core_state_from_nation: case remove_core_nation_from_nation:
		return {&add_adjective_of_from_nation, true};
	default:
		return {&add_adjective_of_rebel_independence, true};
	}
}

bool adds_core(uint16_t code) noexcept {
	using enum effect::code;
	return (code >= add_core_tag && code <= add_core_reb) || (code >= add_core_state_this_nation && code <= add_core_state_reb) ||
		code == add_core_state_tag;
}

} // namespace

EFFECT_DESCRIBER(describe_no_effect) {
	add_key_word_line(state, layout, "no_effect", indentation);
	return 0;
}

// "move_capital_to", "add_core_to", "remove_core_from", then the province of word 1.
EFFECT_DESCRIBER(describe_key_and_province) {
	using enum effect::code;
	uint16_t const code = node[0] & effect::code_mask;
	auto box = text::open_layout_box(layout, indentation);
	add_key_word(state, layout, box, code == capital ? "move_capital_to" : code == add_core_int ? "add_core_to" : "remove_core_from");
	if(auto const province = effect::province_word(state, node[1])) {
		text::add_space_to_box(state, layout, box);
		text::add_substitution_to_box(state, layout, box, text::substitution{province}, text::text_colour::white);
	}
	layout.close_box(box);
	return 0;
}

// A tag's core: the identity's own adjective; an identity past the table leaves "adj" unset.
EFFECT_DESCRIBER(describe_tag_core) {
	text::substitution_map map;
	if(auto const identity = effect::identity_word(state, node[1]))
		map.add(text::variable::adj, text::substitution{state.container.national_identity.adjective[identity]});
	uint16_t const code = node[0] & effect::code_mask;
	key_line(state, layout, adds_core(code) ? "add_x_core" : "remove_x_core", map, indentation);
	return 0;
}

// A core of the nation a slot leads to; the slot's placeholder when there is none.
EFFECT_DESCRIBER(describe_slot_core) {
	uint16_t const code = node[0] & effect::code_mask;
	auto const how = slot_adjective_of(code);
	text::substitution_map map;
	how.write(state, map, (how.from ? f : t) + 1);
	key_line(state, layout, adds_core(code) ? "add_x_core" : "remove_x_core", map, indentation);
	return 0;
}

// A new name: words 1 and 2 as one 32-bit key minus one; a trade good, religion or school by id.
EFFECT_DESCRIBER(describe_new_name) {
	using enum effect::code;
	auto const& c = state.container;
	uint16_t const code = node[0] & effect::code_mask;
	text::substitution_map map;
	std::string_view key;
	switch(code) {
	case change_region_name_state:
	case change_province_name:
	case change_region_name_province: {
		key = code == change_region_name_province ? "change_state_name_to" : "change_name_to";
		uint32_t const stored = uint32_t(node[1]) | (uint32_t(node[2]) << 16);
		map.add(text::variable::text, text::substitution{dcon::text_key(stored + 1)});
		break;
	}
	case trade_goods: {
		key = "change_rgo_production_to";
		auto const good = dcon::commodity_id::from_value(node[1] & 0xFF);
		if(good && good.index() < int32_t(c.commodity_size()))
			map.add(text::variable::text, text::substitution{c.commodity.name[good]});
		break;
	}
	case religion: {
		key = "make_national_religion";
		auto const r = dcon::religion_id::from_value(node[1] & 0xFF);
		if(r && r.index() < int32_t(c.religion_size()))
			map.add(text::variable::text, text::substitution{c.religion.name[r]});
		break;
	}
	default: {
		key = "change_tech_school";
		auto const m = dcon::modifier_id::from_value(node[1]);
		if(m && m.index() < int32_t(c.modifier_size()))
			map.add(text::variable::text, text::substitution{c.modifier.name[m]});
		break;
	}
	}
	key_line(state, layout, key, map, indentation);
	return 0;
}

} // namespace ui::effect_text
