// The province and nation script buttons, the draggable window background and the page button.
#include "gui/elements/script_buttons.hpp"

#include <string>

#include "commands/province_commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Null unless the definition exists, is a button and carries exactly the script kind asked for.
// The element kind is tested before the script bits, so these are read only from a button;
// script_tooltip relies on this when it reads the button data.
element_definition const* script_definition(sys::state const& state, element_definition_id id, uint16_t kind) {
	auto const* d = definition_of(state, id);
	if(!d || get_kind(*d) != element_kind::button || script_button_bits(*d) != kind)
		return nullptr;
	return d;
}

// The "<name>_tooltip" line when that key has a localised text, then the condition and the effect.
template<typename Variables>
void script_tooltip(sys::state& state, element_definition const& d, element_definition_id id, int32_t target_slot,
		int32_t target_index, text::multi_column_layout& contents, Variables&& variables) {
	auto const player = state.local_player_nation;
	auto box = text::open_layout_box(contents, 0);
	std::string key_name(state.to_string_view(dcon::text_key(d.name)));
	key_name += "_tooltip";
	// A key can be known and still have no text, so both are tested. A button named "x" looks for
	// "x_tooltip"; without a text the tooltip starts with the condition.
	if(auto const key = state.find_key(key_name); key && state.localised_text_index.contains(key)) {
		text::substitution_map map;
		variables(map);
		text::add_key_text_to_box(state, contents, box, key, map);
		text::add_line_break_to_box(state, contents, box);
	}
	// The descriptions write boxes of their own: the heading's box is closed before each, and a new one
	// opened after it (an open box would take in their placed lines when it closes).
	if(auto const allow = dcon::trigger_key(d.data.button.allow)) {
		text::add_key_name_text_to_box(state, contents, box, "allow_reform_cond");
		contents.close_box(box);
		// The target fills the first two slots of the condition, and of the effect below, with the
		// player in the third.
		trigger_description(state, contents, allow, target_slot, target_slot, player.index());
		box = text::open_layout_box(contents, 0);
	}
	if(auto const effect = dcon::effect_key(d.data.button.effect)) {
		text::add_key_name_text_to_box(state, contents, box, "msg_decision_2");
		// The effect's lines are boxes of their own.
		contents.close_box(box);
		// The pair is asked of the command code for this button and target instead of being drawn
		// here, and goes into the effect's description.
		auto const pair = command::script_button_random_pair(state, id, target_index);
		effect_description(state, contents, effect, target_slot, target_slot, player.index(), pair.first, pair.second);
		box = text::open_layout_box(contents, 0);
	}
	// Closes the last box only if something was written since it was opened. After a condition or
	// an effect the reopened box is still empty and is left alone.
	if(contents.target.chunks.size() > box.first_chunk)
		contents.close_box(box);
}

} // namespace

// ---- province script buttons ----

void province_script_button::on_update(sys::state& state) {
	// The tests run in this order so that the command's own check is reached only with a province
	// script button and a valid province.
	auto const p = query_up<dcon::province_id>(state, parent);
	disabled = !script_definition(state, definition, button_is_province_script) || !p ||
						 !command::can_use_province_button(state, state.local_player_nation, command::province_button_data{definition, p});
}

void province_script_button::button_action(sys::state& state) {
	// The province is asked for again at the press, not kept from the last update. The press only
	// posts a command; nothing in the game state changes here.
	auto const p = query_up<dcon::province_id>(state, parent);
	if(!p || !state.local_player_nation)
		return;
	command::post::use_province_button(state, state.local_player_nation, definition, p);
}

tooltip_behavior province_script_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void province_script_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const* d = script_definition(state, definition, button_is_province_script);
	auto const p = query_up<dcon::province_id>(state, parent);
	auto const player = state.local_player_nation;
	// Without a matching definition, a province or a player nation the tooltip stays empty.
	if(!d || !p || !player)
		return;
	script_tooltip(state, *d, definition, p.index(), p.index(), contents, [&](text::substitution_map& map) {
		map.add(text::variable::province, text::substitution{p});
		// The nation variable is the province's owner, which need not be the player.
		map.add(text::variable::nation, text::substitution{state.container.province_ownership.nation[p]});
		map.add(text::variable::player, text::substitution{player});
	});
}

// ---- nation script buttons ----

dcon::nation_id nation_script_button::target(sys::state& state) {
	// A nation answered by an ancestor wins over the player's own. The update, the press and the
	// tooltip all choose through here, so they concern the same nation.
	if(auto const n = query_up<dcon::nation_id>(state, parent))
		return n;
	return state.local_player_nation;
}

void nation_script_button::on_update(sys::state& state) {
	auto const n = target(state);
	// The player is tested apart from the target, since an ancestor can answer a nation while
	// there is no local player.
	disabled = !script_definition(state, definition, button_is_nation_script) || !n || !state.local_player_nation ||
						 !command::can_use_nation_button(state, state.local_player_nation, command::nation_button_data{definition, n});
}

void nation_script_button::button_action(sys::state& state) {
	auto const n = target(state);
	if(!n || !state.local_player_nation)
		return;
	command::post::use_nation_button(state, state.local_player_nation, definition, n);
}

tooltip_behavior nation_script_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void nation_script_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const* d = script_definition(state, definition, button_is_nation_script);
	auto const n = target(state);
	auto const player = state.local_player_nation;
	if(!d || !n || !player)
		return;
	// Here the nation variable is the target itself, and its index serves both as the scripts'
	// slot and for the random pair.
	script_tooltip(state, *d, definition, n.index(), n.index(), contents, [&](text::substitution_map& map) {
		map.add(text::variable::nation, text::substitution{n});
		map.add(text::variable::player, text::substitution{player});
	});
}

// ---- small classes ----

owned_element make_dialog_background(element& dialog, sys::state& state, element_definition_id id) {
	// The background takes the dialog's size instead of its definition's, so that it covers the
	// whole dialog. It is returned without a parent, and the caller has to attach it: dragging
	// looks for the window through the parents. Null when the element cannot be made.
	auto made = make_element<draggable_target>(state, id);
	if(made) {
		made->base_data.size_x = dialog.base_data.size_x;
		made->base_data.size_y = dialog.base_data.size_y;
	}
	return made;
}

message_result draggable_target::on_lbutton_down(sys::state& state, int32_t, int32_t, sys::key_modifiers) {
	// The nearest moveable window above is dragged, so a fixed window inside a moveable one moves
	// the outer one. The kind is tested first because the flags belong to window data only. With
	// no such window the drag target stays as it was, and the press is still consumed.
	for(element* e = parent; e; e = e->parent) {
		if(get_kind(e->base_data) == element_kind::window && (e->base_data.data.window.window_flags & window_moveable) != 0) {
			state.ui_data.drag_target = e;
			break;
		}
	}
	return message_result::consumed;
}

void page_right_button::on_create(sys::state& state) {
	button::on_create(state);
	// Set after the base class's creation step, so that frame 0 stands whatever that step chose.
	frame = 0;
}

} // namespace ui
