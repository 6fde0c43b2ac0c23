// Shared element classes: the technology folder tabs, the inset and compact texts, war-goal icons
// and their rows, tab buttons and the ledger's sort buttons.
#include <gtest/gtest.h>

#include "commands/commands.hpp"
#include "queries/demographics.hpp"
#include "gui/framework/typed_payload.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace shared_elements_test {

namespace {

using gui_test::gui_text_world;
using culture::tech_category;

struct selecting_window : ui::container {
	tech_category selected = tech_category::army;
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(auto* v = p.get<ui::technology_folder_category>()) {
			v->value = selected;
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

TEST(technology_folders, a_tab_shows_the_entries_of_its_category) {
	gui_text_world w;
	auto& c = w.s().container;
	auto& folders = w.s().culture_definitions.tech_folders;
	folders.push_back(culture::folder_info{dcon::text_key{}, tech_category::army});
	folders.push_back(culture::folder_info{dcon::text_key{}, tech_category::navy});
	auto const rifles = c.create_technology();
	auto const sails = c.create_technology();
	// A technology reaches its category through its folder: folder_index is a position in
	// tech_folders, so 0 leads to army and 1 to navy in the order pushed above.
	c.technology.folder_index[rifles] = 0;
	c.technology.folder_index[sails] = 1;

	selecting_window window;
	// The tab sits one level down in a container of its own, so the entries are siblings of that
	// container and not of the tab. A press has to look beyond its direct parent to find them.
	auto holder = std::make_unique<ui::container>();
	holder->add_child_to_front(ui::make_element<ui::technology_folder_button>(w.s(), w.definition(ui::element_kind::button, 20, 20)));
	auto& tab = *static_cast<ui::technology_folder_button*>(holder->child_at(0));
	tab.category = tech_category::navy;
	// Kept because the move below empties holder; the container itself stays where it is, so this
	// pointer and the reference to the tab remain valid.
	auto* tabs = holder.get();
	window.add_child_to_front(std::move(holder));
	for(auto t : {rifles, sails}) {
		window.add_child_to_back(ui::make_element<ui::technology_item_window>(w.s(), w.definition(ui::element_kind::window, 20, 20)));
		ui::typed_payload given{t};
		// The broadcast hands the entry its technology, from which it works out its category. The
		// entries go to the back, so the children are the tab's container, the army entry and the
		// navy entry.
		window.children.back()->dispatch_broadcast(w.s(), given);
	}
	auto& army_entry = *static_cast<ui::technology_item_window*>(window.child_at(1));
	auto& navy_entry = *static_cast<ui::technology_item_window*>(window.child_at(2));
	EXPECT_EQ(army_entry.category, tech_category::army);
	EXPECT_EQ(navy_entry.category, tech_category::navy);
	EXPECT_FALSE(tab.is_active(w.s()));
	window.selected = tech_category::navy;
	EXPECT_TRUE(tab.is_active(w.s()));
	// Pressing twice shows that visibility is set from the category and not toggled; a toggle
	// would bring the army entry back on the second press.
	for(int press = 0; press < 2; ++press) {
		tab.button_action(w.s());
		EXPECT_FALSE(army_entry.is_visible());
		EXPECT_TRUE(navy_entry.is_visible());
	}
	// The filter must touch the entries alone. If it hid every child that is not a navy entry, the
	// tabs would vanish with the first press.
	EXPECT_TRUE(tabs->is_visible());
}

TEST(ledger_sort_button, a_second_press_flips_and_another_column_starts_ascending) {
	using enum ui::ledger_sort_kind;
	struct row {
		uint32_t key;
		ui::ledger_sort_kind kind;
		ui::ledger_page current;
		ui::ledger_page expected;
	};
	// Same kind and same key flips the direction and keeps the current page's key; anything else
	// starts the button's own key in ascending order. For none and keyless the key is not
	// compared, so button 9 on page 4 still flips. For pop_type 0x107 and 0x207 share the low byte
	// 0x07 and count as equal, while 0x108 does not.
	row const rows[] = {
		{7, column, {7, column, false}, {7, column, true}},
		{7, column, {7, column, true}, {7, column, false}},
		{8, column, {7, column, true}, {8, column, false}},
		{7, pop_type, {7, column, true}, {7, pop_type, false}},
		{9, none, {4, none, false}, {4, none, true}},
		{9, keyless, {4, keyless, true}, {4, keyless, false}},
		{0x107, pop_type, {0x207, pop_type, false}, {0x207, pop_type, true}}, // only the low byte counts
		{0x108, pop_type, {0x207, pop_type, true}, {0x108, pop_type, false}},
	};
	for(auto const& r : rows) {
		// next_page works from the two fields set here and the page passed in, so the button needs
		// no definition or window.
		ui::ledger_sort_button b;
		b.sort_key = r.key;
		b.key_kind = r.kind;
		auto const n = b.next_page(r.current);
		EXPECT_EQ(n.key, r.expected.key) << r.key;
		EXPECT_EQ(n.kind, r.expected.kind) << r.key;
		EXPECT_EQ(n.reversed, r.expected.reversed) << r.key;
	}
	ui::ledger_sort_button pops;
	pops.key_kind = pop_type;
	gui_test::gui_world w;
	EXPECT_EQ(pops.tooltip_kind(w.s()), ui::tooltip_behavior::built_on_arrival);
	pops.key_kind = column;
	EXPECT_EQ(pops.tooltip_kind(w.s()), ui::tooltip_behavior::no_tooltip);
}

TEST(tab_button, other_tabs_look_disabled_but_stay_clickable) {
	gui_text_world w;
	auto const strip = w.sprite_where([](ui::gfx_object const& g) { return g.number_of_frames == 3; });
	auto const id = w.definition(ui::element_kind::button, 20, 20);
	w.s().ui_definitions.gui[id.index()].data.button.sprite = strip;
	// The same payload type serves as a question and as a notice: the tab asks for the current
	// filter when drawn and sends its own value when pressed. The type cannot tell the two apart,
	// so the test sets asking before each use.
	struct answering_tabs : ui::container {
		uint16_t current = 1;
		std::vector<uint16_t> received;
		bool asking = true;
		ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
			if(auto* v = p.get<ui::list_filter_state>()) {
				if(asking) {
					v->value = current;
				} else {
					received.push_back(v->value);
				}
				return ui::message_result::consumed;
			}
			return ui::message_result::unseen;
		}
	} window;
	window.add_child_to_front(ui::make_element<ui::tab_button>(w.s(), id));
	auto& tab = *static_cast<ui::tab_button*>(window.child_at(0));
	for(uint16_t value : {1, 2}) {
		tab.tab_value = value;
		// Without this, record 0 on the second pass would still be the first tab's drawing.
		w.sink.clear();
		tab.render(w.s(), 0, 0);
		ASSERT_FALSE(w.sink.records().empty());
		// The window's current filter is 1, so tab 1 is drawn normally and tab 2 with the modified
		// look. The disabled flag stays false for both, which is what keeps tab 2 open to a press.
		EXPECT_EQ(w.sink.records()[0].modification, value == 1 ? 0 : 1);
		EXPECT_FALSE(tab.disabled);
	}
	// If the window went on asking, it would overwrite the sent value with its own and record
	// nothing. The tab still holds 2 from the last pass of the loop.
	window.asking = false;
	EXPECT_EQ(tab.on_lbutton_down(w.s(), 1, 1, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(window.received, (std::vector<uint16_t>{2}));
}

TEST(wargoal_icons, frame_from_the_type_and_the_exact_child_name) {
	gui_text_world w;
	auto& c = w.s().container;
	auto const first = c.create_cb_type();
	auto const fourth = c.create_cb_type();
	c.cb_type.sprite_index[first] = 0;
	c.cb_type.sprite_index[fourth] = 4;
	// Sprite indices count from 1 and frames from 0, so index 4 gives frame 3. Index 0 would give
	// -1 and is held at 0; a null type or an id past the last type also gives 0.
	EXPECT_EQ(ui::wargoal_frame(w.s(), first), 0);
	EXPECT_EQ(ui::wargoal_frame(w.s(), fourth), 3);
	EXPECT_EQ(ui::wargoal_frame(w.s(), dcon::cb_type_id{}), 0);
	EXPECT_EQ(ui::wargoal_frame(w.s(), dcon::cb_type_id(uint16_t(99))), 0);

	// Four 16-bit ids packed in one number, from the top down: war goal type, state, tag, second
	// nation. Different values in each place show up any swapped shift.
	ui::wargoal_choice q{(uint64_t(3) << 48) | (uint64_t(5) << 32) | (uint64_t(6) << 16) | 7};
	EXPECT_EQ(q.cb().value, 3);
	EXPECT_EQ(q.associated_state().value, 5);
	EXPECT_EQ(q.associated_tag().value, 6);
	EXPECT_EQ(q.secondary_nation().value, 7);

	ui::wargoal_row row;
	auto const icon_definition = w.definition(ui::element_kind::image, 10, 10);
	auto icon = row.make_child(w.s(), "wargoal_icon", icon_definition);
	EXPECT_NE(dynamic_cast<ui::wargoal_icon*>(icon.get()), nullptr);
	// The same definition as above is used, so the name alone decides: a longer name that merely
	// begins with the known one must give no element.
	EXPECT_EQ(row.make_child(w.s(), "wargoal_icon_2", icon_definition), nullptr);
	ui::wargoal_choice_row choices;
	EXPECT_NE(dynamic_cast<ui::wargoal_choice_icon*>(choices.make_child(w.s(), "wargoal_icon", icon_definition).get()), nullptr);
}

TEST(inset_text, fits_its_text_inside_the_insets_and_draws_at_them) {
	gui_text_world w;
	auto const id = w.definition(ui::element_kind::text, 75, 20); // 100 wide once made
	auto& d = w.s().ui_definitions.gui[id.index()];
	d.position_x = 40;
	d.position_y = 10;
	d.data.text.text = w.s().add_key_win1252("Arnland Arnland Arnland").value;
	auto t = ui::make_element<ui::inset_text>(w.s(), id);
	// The box moves left by 25 and up by 3: 40 - 25 = 15 and 10 - 3 = 7. Its width is 100 - 10 =
	// 90.
	EXPECT_EQ(t->base_data.position_x, 15);
	EXPECT_EQ(t->base_data.position_y, 7);
	EXPECT_EQ(t->base_data.size_x, 90);
	EXPECT_EQ(t->base_data.size_y, 25);
	// Fitted to 90 - 25 + 10 = 75 pixels: as a plain label of width 75 lays it out.
	auto plain = ui::make_element<ui::simple_text_element>(w.s(), id);
	ASSERT_EQ(t->text_layout.chunks.size(), plain->text_layout.chunks.size());
	EXPECT_EQ(t->text_layout.chunks.back().x, plain->text_layout.chunks.back().x);
	w.sink.clear();
	t->render(w.s(), 100, 200);
	ASSERT_FALSE(w.sink.records().empty());
	// Drawing adds the same 25 and 3 back, 100 + 25 = 125 and 200 + 3 = 203, so the glyphs land
	// where they would without the shift of the box.
	EXPECT_EQ(w.sink.records()[0].x, 125.0f + t->text_layout.chunks[0].x);
	EXPECT_EQ(w.sink.records()[0].y, 203.0f);
}

TEST(compact_layout_text, lays_out_two_sizes_smaller_unless_its_font_draws_from_a_bitmap_font) {
	gui_text_world w;
	// Records the parameters in force while the layout is being filled; on_update changes the font
	// only for that time, so looking at the element afterwards would not show it.
	struct content : ui::compact_layout_text {
		uint16_t seen_font = 0;
		text::alignment seen_alignment = text::alignment::left;
		void populate_layout(sys::state&, text::layout_base& writer) override {
			seen_font = writer.parameters.font_id;
			seen_alignment = writer.parameters.alignment;
		}
	};
	auto const id = w.definition(ui::element_kind::text, 100, 40);
	auto& d = w.s().ui_definitions.gui[id.index()];
	auto t = ui::make_element<content>(w.s(), id);
	// garamond_14 is one of the fixture's bitmap fonts; a body font of size 12 that no game file
	// names has none, so with the bitmap fonts on it still draws in the locale's face.
	ASSERT_EQ(w.garamond & 0x3F, 14);
	// The low six bits of a font id are its size, so this is the same face at 12 instead of 14.
	uint16_t const garamond_12 = uint16_t((w.garamond & ~0x3F) | 12);
	uint16_t const unnamed = uint16_t(0x80 | 12);
	struct row {
		uint8_t bitmap_fonts;
		uint16_t font;
		uint16_t laid_out;
	};
	for(auto const r : { row{ 0, w.garamond, garamond_12 }, row{ 1, w.garamond, w.garamond }, row{ 0, unnamed, uint16_t(0x80 | 10) },
			 row{ 1, unnamed, uint16_t(0x80 | 10) } }) {
		w.s().user_settings.use_classic_fonts = r.bitmap_fonts;
		d.data.text.font = r.font;
		// The element holds its own copy of the definition from when it was made, so the font has
		// to be changed in both places.
		t->base_data.data.text.font = r.font;
		t->on_update(w.s());
		EXPECT_EQ(t->seen_font, r.laid_out) << int(r.bitmap_fonts) << " " << r.font;
		// If the smaller size stayed in the element, each update would shrink the text again: 14,
		// 12, 10.
		EXPECT_EQ(t->base_data.data.text.font, r.font); // restored
	}
	w.s().ui_data.rtl = true;
	t->on_update(w.s());
	EXPECT_EQ(t->seen_alignment, text::alignment::right);
	// Right to left is still on, and centred text must stay centred: the mirroring turns left into
	// right and leaves this alone.
	t->base_data.data.text.text_flags = 2;
	t->on_update(w.s());
	EXPECT_EQ(t->seen_alignment, text::alignment::centre);
	w.s().ui_data.rtl = false;
}

} // namespace

namespace {

TEST(colony_upgrade_button, only_the_players_state_and_one_command_per_press) {
	gui_test::gui_text_world w;
	auto& c = w.s().container;
	ASSERT_TRUE(c.province_resize(3));
	auto const player = c.create_nation();
	auto const other = c.create_nation();
	w.s().local_player_nation = player;
	w.s().current_scene.id = ui::scene_id::in_game;
	// The population figures are sized before the state is created, as the tooltip below reads
	// them for that state.
	c.state_instance.demographics.set_key_count(demographics::size(w.s()));
	auto const colony = c.create_state_instance();
	c.state_instance.capital[colony] = dcon::province_id(uint16_t(3));
	c.state_ownership_set_nation(colony, other);

	struct state_window : ui::container {
		dcon::state_instance_id answer;
		ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
			if(auto* v = p.get<dcon::state_instance_id>()) {
				*v = answer;
				return ui::message_result::consumed;
			}
			return ui::message_result::unseen;
		}
	} window;
	window.answer = colony;
	window.add_child_to_front(ui::make_element<ui::colony_upgrade_button>(w.s(), w.definition(ui::element_kind::button, 20, 20)));
	auto& b = *static_cast<ui::colony_upgrade_button*>(window.child_at(0));
	EXPECT_EQ(b.frame, 1);
	b.on_update(w.s());
	EXPECT_TRUE(b.disabled); // another nation's state

	// Called directly, button_action posts even though on_update has just disabled the button: the
	// ownership rule lives in the disabled flag, not in the action.
	b.button_action(w.s());
	command::command_record r;
	ASSERT_TRUE(w.s().command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::upgrade_colony_to_state));
	// The number is the state's capital province, set to 3 above; the command names the state
	// through its capital.
	EXPECT_EQ(uint16_t(r.data[0] | (r.data[1] << 8)), 3);
	// The queue must be empty after one pop, or the press has posted more than one command.
	EXPECT_FALSE(w.s().command_queue.pop(r));

	// The tooltip of a state without population writes its lines (the share is 0).
	text::layout l;
	text::layout_parameters p;
	p.right = 400;
	p.bottom = 1000;
	p.font_id = w.garamond;
	text::multi_column_layout writer(w.s(), l, p, 10);
	b.fill_tooltip(w.s(), 0, 0, writer);
	EXPECT_GE(l.number_of_lines, 3);
}

} // namespace

} // namespace shared_elements_test
