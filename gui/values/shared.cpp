// Element classes many windows share: folder tabs, inset texts, war-goal icons, tab and sort buttons.
#include "gui/values/shared.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "commands/colonies.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/framework/factory.hpp"
#include "queries/demographics.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "gamerules/narrowing.hpp"
#include "text/shaping.hpp"

namespace ui {

namespace {

// Supplies the tabs, texts, icons and buttons that several windows have in common. Most of them
// query their ancestors for the current folder, filter, ledger page, war goal or state instead of
// keeping a copy, and a press sends the new choice to the parent or broadcasts it from the window
// above. What looks selected therefore follows the ancestors' answer and not the last press. The
// inset and compact texts swap in another width or font while text is laid out or drawn, and put
// the old one back afterwards.
element* grandparent(element const& e) noexcept {
	return e.parent ? e.parent->parent : nullptr;
}

} // namespace

// ---- technology folder tabs ----

bool technology_folder_button::is_active(sys::state& state) {
	// The query starts at the grandparent, the same element from which button_action broadcasts,
	// so the tab's direct parent is not asked.
	return query_up<technology_folder_category>(state, grandparent(*this)).value == category;
}

void technology_folder_button::button_action(sys::state& state) {
	if(auto* window = grandparent(*this)) {
		// The tab changes nothing in itself. The category goes down from the window, and a
		// technology_item_window that receives it shows or hides itself.
		typed_payload payload{technology_folder_category{category}};
		window->dispatch_broadcast(state, payload);
	}
}

// Takes two kinds of payload. A technology sets the item's category, and a chosen folder is then
// compared with that category, so the technology has to arrive first for the item to show under
// the right tab.
message_result technology_item_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* t = payload.get<dcon::technology_id>()) {
		technology = *t;
		// Reset before the lookup, so that a null technology or one whose folder is not in the
		// list does not keep the category of the technology before it.
		category = culture::tech_category::none_of_them;
		auto const& folders = state.culture_definitions.tech_folders;
		if(technology && uint32_t(technology.index()) < state.container.technology_size()) {
			size_t const folder = state.container.technology.folder_index[technology];
			if(folder < folders.size())
				category = folders[folder].category;
		}
		return message_result::consumed;
	}
	if(auto const* c = payload.get<technology_folder_category>()) {
		set_visible(state, c->value == category);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- inset and compact texts ----

void inset_text::render(sys::state& state, int32_t x, int32_t y) {
	simple_text::render(state, x + inset_x, y + inset_y);
}

void inset_text::on_reset_text(sys::state& state) {
	int16_t const width = base_data.size_x;
	// Lays the text out for the width left between the inset and the right margin. With the values
	// from on_create, a width of 115 gives 115 - 25 + 10 = 100, which is the width the definition
	// had before on_create added 15. The full width is restored afterwards, as it is still the
	// size of the element.
	base_data.size_x = int16_t(std::clamp(int32_t(width) - inset_x - right_margin, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	simple_text::on_reset_text(state);
	base_data.size_x = width;
}

void inset_text::on_create(sys::state& state) {
	inset_x = 25;
	inset_y = 3;
	right_margin = -10;
	auto const kind = get_kind(base_data);
	// Only buttons and texts are asked for a font here; for other kinds black_text keeps its
	// value.
	if(kind == element_kind::button || kind == element_kind::text)
		black_text = font_is_black(definition_font(base_data));
	// Grows the box around a text that stays in place: the shift of 25 left and 3 up is what
	// render adds back. A definition at 100, 40 of size 100 by 20 becomes 75, 37 of size 115 by
	// 25. This comes before simple_text::on_create so that the base class starts from the enlarged
	// box.
	base_data.position_x = int16_t(base_data.position_x - 25);
	base_data.position_y = int16_t(base_data.position_y - 3);
	base_data.size_x = int16_t(base_data.size_x + 15);
	base_data.size_y = int16_t(base_data.size_y + 5);
	simple_text::on_create(state);
}

uint16_t compact_layout_text::compact_font(sys::state& state) const noexcept {
	uint16_t const font = definition_font(base_data);
	if(text::uses_bitmap_font(state, font))
		return font;
	// The low six bits hold the size and the others are kept. A font of 0x52 has the size 18, so
	// it becomes 16 and the result is 0x50. The size never drops below 1.
	int32_t const size = int32_t(font & 0x3F);
	int32_t const smaller = std::max(size - 2, 1);
	return uint16_t((font & ~uint16_t(0x3F)) | uint16_t(smaller));
}

// Empty by default; a derived text writes its lines here, called from on_update while the smaller
// font is set.
void compact_layout_text::populate_layout(sys::state&, text::layout_base&) { }

void compact_layout_text::on_update(sys::state& state) {
	auto& d = base_data;
	uint16_t const saved = definition_font(d);
	// The smaller font has to be in place before the layout parameters are taken from the element
	// data, and stays until the lines are written. The earlier chunks are cleared so that no text
	// of the previous update remains.
	set_definition_font(d, compact_font(state));
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto const p = bordered_layout_parameters(state, d, black_text);
	text::stacked_layout writer(state, text_layout, p);
	populate_layout(state, writer);
	set_definition_font(d, saved);
}

void compact_layout_text::render(sys::state& state, int32_t x, int32_t y) {
	uint16_t const saved = definition_font(base_data);
	// Drawing uses the font that on_update laid the text out with; the larger one would not match
	// the measured positions.
	set_definition_font(base_data, compact_font(state));
	multiline_text::render(state, x, y);
	set_definition_font(base_data, saved);
}

// ---- war-goal icons ----

int32_t wargoal_frame(sys::state const& state, dcon::cb_type_id cb) noexcept {
	if(!cb || uint32_t(cb.index()) >= state.container.cb_type_size())
		return 0;
	// The sprite index counts from 1 and frames from 0, so index 5 gives frame 4. Index 0 is held
	// at frame 0 instead of becoming -1.
	return std::max(int32_t(state.container.cb_type.sprite_index[cb]) - 1, 0);
}

namespace {

void wargoal_lines(sys::state& state, text::multi_column_layout& contents, dcon::cb_type_id cb, dcon::nation_id added_by,
		dcon::nation_id target, bool with_parties, dcon::state_definition_id st, dcon::national_identity_id tag,
		dcon::nation_id secondary) {
	if(cb && uint32_t(cb.index()) < state.container.cb_type_size())
		text::add_line(state, contents, state.container.cb_type.name[cb]);
	// A gap of one line.
	contents.column_y += text::layout_line_advance(state, contents.parameters);
	if(with_parties) {
		text::add_line_with_variable(state, contents, "war_goal_1", text::variable::x, text::substitution{added_by});
		text::add_line_with_variable(state, contents, "war_goal_2", text::variable::x, text::substitution{target});
	}
	if(st)
		text::add_line_with_variable(state, contents, "war_goal_3", text::variable::x, text::substitution{st});
	// The tag and the secondary nation share one line of text, so the tag wins when both are set.
	if(tag)
		text::add_line_with_variable(state, contents, "war_goal_4", text::variable::x, text::substitution{tag});
	else if(secondary)
		text::add_line_with_variable(state, contents, "war_goal_4", text::variable::x, text::substitution{secondary});
}

} // namespace

void wargoal_icon::on_update(sys::state& state) {
	frame = wargoal_frame(state, query_up<wargoal_info>(state, parent).cb);
}
tooltip_behavior wargoal_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void wargoal_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const r = query_up<wargoal_info>(state, parent);
	wargoal_lines(state, contents, r.cb, r.added_by, r.target_nation, true, r.associated_state, r.associated_tag,
			r.secondary_nation);
}

void wargoal_choice_icon::on_update(sys::state& state) {
	frame = wargoal_frame(state, query_up<wargoal_choice>(state, parent).cb());
}
tooltip_behavior wargoal_choice_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void wargoal_choice_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const q = query_up<wargoal_choice>(state, parent);
	wargoal_lines(state, contents, q.cb(), {}, {}, false, q.associated_state(), q.associated_tag(), q.secondary_nation());
}

// Both kinds of row use the same child name but create different icons, because one icon queries
// for a wargoal_info and the other for a wargoal_choice.
owned_element wargoal_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "wargoal_icon")
		return make_element<wargoal_icon>(state, id);
	return nullptr;
}
owned_element wargoal_choice_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "wargoal_icon")
		return make_element<wargoal_choice_icon>(state, id);
	return nullptr;
}

// ---- tab buttons and ledger sort buttons ----

void tab_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, list_filter_state{tab_value});
}

void tab_button::render(sys::state& state, int32_t x, int32_t y) {
	// Tabs that are not chosen are drawn as disabled buttons. The flag holds only for this drawing
	// and is then cleared, so a value set elsewhere does not outlast a render.
	disabled = query_up<list_filter_state>(state, parent).value != tab_value;
	button::render(state, x, y);
	disabled = false;
}

// Decides what a press leads to: the same sort again reverses the order, another one starts
// unreversed. If the page is sorted by column 3, pressing column 3 flips it, while pressing column
// 5 gives column 5 unreversed.
ledger_page ledger_sort_button::next_page(ledger_page const& r) const noexcept {
	ledger_page const fresh{sort_key, key_kind, false};
	ledger_page const flipped{r.key, r.kind, !r.reversed};
	if(key_kind != r.kind)
		return fresh;
	// These kinds have no key to compare, so a matching kind is enough to flip the order.
	if(key_kind == ledger_sort_kind::keyless || key_kind == ledger_sort_kind::none)
		return flipped;
	if(key_kind == ledger_sort_kind::column)
		return sort_key == r.key ? flipped : fresh;
	// For the remaining kinds only the low eight bits decide whether the key is the same. Flipping
	// keeps the page's own key, including its higher bits.
	return (sort_key & 0xFF) == (r.key & 0xFF) ? flipped : fresh;
}

void ledger_sort_button::button_action(sys::state& state) {
	if(!parent)
		return;
	(void)send_up(parent, state, next_page(query_up<ledger_page>(state, parent)));
}

tooltip_behavior ledger_sort_button::tooltip_kind(sys::state&) {
	return key_kind == ledger_sort_kind::pop_type ? tooltip_behavior::built_on_arrival : tooltip_behavior::no_tooltip;
}

void ledger_sort_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(key_kind != ledger_sort_kind::pop_type)
		return;
	// For this kind the sort key is the id value of a pop type; a key of 0 or one past the last
	// type leaves the tooltip empty.
	auto const type = dcon::pop_type_id::from_value(sort_key);
	if(type && uint32_t(type.index()) < state.container.pop_type_size())
		text::add_line(state, contents, state.container.pop_type.name[type]);
}

// ---- the colony upgrade button ----

void colony_upgrade_button::on_create(sys::state& state) {
	button::on_create(state);
	frame = 1;
}

void colony_upgrade_button::on_update(sys::state& state) {
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	// The order of the tests matters: the state is known not to be null before its owner is read,
	// and the upgrade rule is asked only for a state that the local player owns.
	disabled = !s || !state.local_player_nation || state.container.state_ownership.nation[s] != state.local_player_nation ||
						 !provinces::can_upgrade_colony_to_state(state, s);
}

void colony_upgrade_button::button_action(sys::state& state) {
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	if(!s || !state.local_player_nation)
		return;
	// The command identifies the state by its capital province, not by its own id.
	command::post::upgrade_colony_to_state(state, state.local_player_nation, state.container.state_instance.capital[s]);
}

tooltip_behavior colony_upgrade_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void colony_upgrade_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	if(!s)
		return;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "pw_colony");
	text::add_blank_line(state, contents, box);
	float const total = state.container.state_instance.demographics.get(s, demographics::key(demographics::total));
	// A state without population has no bureaucrats to speak of: 0.
	float const share = total > 0.0f ? provinces::state_bureaucrat_population(state, s) / total * 100.0f : 0.0f;
	text::substitution_map map;
	// The define is a fraction and is scaled to percent like the share above, so the two can be
	// compared. A limit of 0.01 shows as 1.0, beside 0.8 for 400 bureaucrats among 50,000 people.
	map.add(text::variable::num, text::substitution{text::fp_one_place{state.defines.state_creation_admin_limit * 100.0f}});
	map.add(text::variable::curr, text::substitution{text::fp_one_place{share}});
	text::add_key_name_text_to_box(state, contents, box, "pw_colony_no_state", map);
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_with_variable_to_box(state, contents, box, "pw_cant_upgrade_to_state", text::variable::value,
			text::substitution{int64_t(narrowing::to_int32(provinces::colony_upgrade_cost(state, s)))});
	contents.close_box(box);
}

} // namespace ui
