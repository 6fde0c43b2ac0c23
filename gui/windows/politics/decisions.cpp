// The politics window's decisions: which the nation sees and in what order, their texts laid out with
// the nation's variables, the requirement tooltips, the alert switch and taking one.
#include "gui/windows/politics/decisions.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "commands/politics.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/events/decision_substitutions.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

// Filters first and sorts second, so the conditions run once per decision and not inside the
// comparison. The result replaces whatever out held; for a nation that is not valid it is left
// empty. With the cheat on, decisions the nation could not normally see are listed too.
void visible_decisions(sys::state const& state, dcon::nation_id n, std::vector<dcon::decision_id>& out) {
	out.clear();
	if(!valid_nation(state, n))
		return;
	auto const& c = state.container;
	bool const all = state.console_cheats.always_display_decisions != 0;
	for(auto d : c.decision_range()) {
		auto const potential = c.decision.potential[d];
		// A decision without a potential condition is visible to everyone. The cheat is tested
		// first, so no condition is evaluated while it is on.
		if(all || !potential || holds(state, potential, n))
			out.push_back(d);
	}
	// Allowed now first, each group by id: a total order.
	std::vector<std::pair<uint8_t, dcon::decision_id>> keyed;
	keyed.reserve(out.size());
	for(auto d : out) {
		auto const allow = c.decision.allow[d];
		// The key is 0 when there is no allow condition or it holds, and 1 otherwise. With
		// decision 3 refused, 5 allowed and 8 without a condition, the pairs are (1,3), (0,5),
		// (0,8) and the list becomes 5, 8, 3.
		keyed.emplace_back(uint8_t(!allow || holds(state, allow, n) ? 0 : 1), d);
	}
	std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
		return a.first != b.first ? a.first < b.first : a.second.index() < b.second.index();
	});
	// keyed was filled with one entry per element of out, so both have the same length and the
	// indexing stays in range.
	for(size_t i = 0; i < out.size(); ++i)
		out[i] = keyed[i].second;
}

namespace {
// Callers pass their parent, so the search for the decision climbs from there towards the row. The
// answer must go through valid_decision before it is used as an index.
dcon::decision_id decision_of(sys::state& state, element* from) {
	return query_up<dcon::decision_id>(state, from);
}
// Rejects the null id first, then an index past the end of the table. Every read of a decision
// column in the elements below depends on this test.
bool valid_decision(sys::state const& state, dcon::decision_id d) noexcept {
	return d && uint32_t(d.index()) < state.container.decision_size();
}
// A decision text with its variables filled for the local player's nation.
void lay_out_key(sys::state& state, multiline_text& e, dcon::text_key key, bool right_to_left) {
	text::substitution_map map;
	fill_decision_substitutions(state, map, state.local_player_nation);
	// The element keeps its layout between updates, so the old chunks and line count are dropped
	// before the new text is written into the same object.
	e.text_layout.chunks.clear();
	e.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, e.base_data, e.black_text);
	p.suppress_links = 1;
	if(right_to_left)
		p.alignment = text::alignment::right;
	text::stacked_layout writer(state, e.text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	text::add_key_text_to_box(state, writer, box, key, map);
	writer.close_box(box);
}
} // namespace

void decision_name_text::on_update(sys::state& state) {
	auto const d = decision_of(state, parent);
	// With no valid decision a null key is passed instead of returning early, so the layout of the
	// decision shown before is still cleared.
	lay_out_key(state, *this, valid_decision(state, d) ? state.container.decision.name[d] : dcon::text_key{}, state.ui_data.rtl);
}
tooltip_behavior decision_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void decision_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const d = decision_of(state, parent);
	if(!valid_decision(state, d))
		return;
	if(state.console_cheats.show_ids_in_tooltips) {
		auto box = text::open_layout_box(contents, 0);
		text::add_string_to_box(state, contents, box, "Decision ID: " + std::to_string(d.index()), text::text_colour::white);
		contents.close_box(box);
	}
	auto const desc = state.container.decision.description[d];
	// A description without localised text adds nothing, leaving at most the id line above.
	if(text::is_localised(state, desc)) {
		text::substitution_map map;
		fill_decision_substitutions(state, map, state.local_player_nation);
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, desc, map);
		contents.close_box(box);
	}
}

void decision_image::on_update(sys::state& state) {
	auto const d = decision_of(state, parent);
	if(valid_decision(state, d) && state.container.decision.image[d])
		base_data.data.image.sprite = state.container.decision.image[d].value;
}

void decision_description::on_create(sys::state& state) {
	// The height is replaced before make_parts runs, so the parts are made when the element
	// already has its final size.
	base_data.size_y = 74;
	make_parts(state);
}
void decision_description::on_update(sys::state& state) {
	// The text part may be absent, and both the layout and the scrollbar update below rely on it.
	if(!text_area)
		return;
	auto const d = decision_of(state, parent);
	lay_out_key(state, *text_area, valid_decision(state, d) ? state.container.decision.description[d] : dcon::text_key{},
		state.ui_data.rtl);
	// Must follow the layout, which has just reset and rebuilt the number of lines the text takes.
	update_scrollbar(state);
}

tooltip_behavior decision_requirement_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void decision_requirement_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const d = decision_of(state, parent);
	if(!valid_decision(state, d))
		return;
	// The player's nation fills both leading slots of the description, and the -1 given last means
	// that there is no "from" side.
	int32_t const slot = state.local_player_nation.index();
	auto const& c = state.container.decision;
	// The chance is not a trigger, so this kind writes its one line and returns before a condition
	// is picked below.
	if(kind == decision_requirement::computer_chance) {
		// The chance's factors come here once the value-modifier description writer exists.
		text::add_key_name_line(state, contents, "bramo_ai_decision", 0);
		return;
	}
	auto const condition = kind == decision_requirement::potential ? c.potential[d] : c.allow[d];
	// A decision without this condition adds no lines to the tooltip.
	if(condition) {
		trigger_description(state, contents, condition, slot, slot, -1);
	}
}

bool decision_ignore_checkbox::is_active(sys::state& state) {
	auto const d = decision_of(state, parent);
	// The column stores "hide" while the box shows "alert", hence the negation: a stored false
	// shows as active, and a click turns it into true and the box inactive.
	return valid_decision(state, d) && !state.container.decision.hide_notification.get(d);
}
void decision_ignore_checkbox::button_action(sys::state& state) {
	auto const d = decision_of(state, parent);
	if(!valid_decision(state, d))
		return;
	// An interface column outside the save and the checksum: written here under the frame's hold.
	auto& hide = state.container.decision.hide_notification;
	hide.set(d, !hide.get(d));
	// The flag changed outside any command, so a refresh is requested here to make the interface
	// show the new value.
	state.ui_refresh_requested.store(1);
}
tooltip_behavior decision_ignore_checkbox::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void decision_ignore_checkbox::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "hide_decision", 0);
}

void make_decision_button::on_update(sys::state& state) {
	auto const d = decision_of(state, parent);
	auto const n = state.local_player_nation;
	// The order of the tests matters: both ids are checked before can_take_decision receives them.
	disabled = !valid_decision(state, d) || !valid_nation(state, n) || !command::can_take_decision(state, n, command::decision_data{d});
}
void make_decision_button::button_action(sys::state& state) {
	auto const d = decision_of(state, parent);
	auto const n = state.local_player_nation;
	// Repeats the test of on_update, because the state can have changed since the button was last
	// updated. The decision is not carried out here, only posted as a command.
	if(valid_decision(state, d) && valid_nation(state, n) && command::can_take_decision(state, n, command::decision_data{d}))
		command::post::take_decision(state, n, d);
}
ui::click_sound make_decision_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::click;
}
tooltip_behavior make_decision_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void make_decision_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const d = decision_of(state, parent);
	auto const n = state.local_player_nation;
	if(!valid_decision(state, d) || !valid_nation(state, n))
		return;
	auto const& c = state.container.decision;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_text_to_box(state, contents, box, c.name[d]);
	contents.close_box(box);
	// Without an effect the tooltip is the name alone. For nation index 3 and decision index 5 the
	// second number handed over is (3 << 4) ^ 5 = 53.
	if(auto const effect = c.effect[d]) {
		// The pair the execution draws with, so that a random outcome shown is the one that happens.
		effect_description(state, contents, effect, n.index(), n.index(), -1, state.current_date.value,
			uint32_t((n.index() << 4) ^ d.index()));
	}
}

namespace {

// One named element of the definition becomes three icons. A maker can return only one element, so
// the first two are added to the entry here and the allow icon, which keeps the defined position,
// is returned to the caller.
owned_element make_requirements(decision_entry& entry, sys::state& state, element_definition_id id) {
	auto make = [&](decision_requirement kind, int32_t shift) {
		auto icon = make_element<decision_requirement_icon>(state, id);
		if(icon) {
			icon->kind = kind;
			// Each shift moves the icon left by its own width: at x 100 and width 20 the chance
			// icon lands at 60, potential at 80 and allow at 100. The sum is done in 32 bits and
			// clamped, since the position is a 16-bit field.
			icon->base_data.position_x =
				int16_t(std::clamp(int32_t(icon->base_data.position_x) - shift * icon->base_data.size_x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		}
		return icon;
	};
	if(auto first = make(decision_requirement::computer_chance, 2)) {
		// The parent is set before the move, because afterwards first no longer owns the icon.
		first->parent = &entry;
		entry.add_child_to_front(std::move(first));
	}
	if(auto second = make(decision_requirement::potential, 1)) {
		second->parent = &entry;
		entry.add_child_to_front(std::move(second));
	}
	return make(decision_requirement::allow, 0);
}

constexpr child_row<decision_entry> decision_children[] = {
	{"decision_name", &child_of<decision_entry, decision_name_text>},
	{"decision_image", &child_of<decision_entry, decision_image>},
	{"decision_desc", &child_of<decision_entry, decision_description>},
	{"requirements", &make_requirements},
	{"ignore_checkbox", &child_of<decision_entry, decision_ignore_checkbox>},
	{"make_decision", &child_of<decision_entry, make_decision_button>},
};
// A name listed twice stops the build, so one row cannot silently shadow another.
static_assert(child_names_unique(decision_children));

constexpr child_row<decision_window> decision_window_children[] = {
	{"decision_listbox", &child_of<decision_window, decision_listbox>},
};
static_assert(child_names_unique(decision_window_children));

} // namespace

owned_element decision_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<decision_entry>(decision_children, *this, state, name, id);
}

// The list is rebuilt on every update, so a decision moves between the two groups as soon as its
// allow condition changes. The items must be in place before update_rows hands them to the rows.
void decision_listbox::on_update(sys::state& state) {
	visible_decisions(state, state.local_player_nation, items);
	update_rows(state);
}

owned_element decision_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<decision_window>(decision_window_children, *this, state, name, id);
}

} // namespace ui
