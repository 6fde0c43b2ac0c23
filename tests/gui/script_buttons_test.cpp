// Script buttons: enabled by the command's check on the window's province or nation, the command
// posted on a press, the tooltip's sections; the draggable background.
#include <gtest/gtest.h>

#include "commands/commands.hpp"
#include "commands/province_commands.hpp"
#include "gui/framework/typed_payload.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "tests/support/answering.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/layout_text.hpp"

namespace script_buttons_test {

namespace {

using gui_test::gui_text_world;

using answering = test_support::answering<dcon::province_id, dcon::nation_id>;

// Drives real script buttons without an event loop: a window answers their upward questions about
// a province or nation, on_update makes a button read that answer, button_action stands for the
// press, and draining the command queue shows what was posted. Setting the window's value changes
// nothing on a button until on_update runs again. The tooltip and drag tests call the elements
// directly in the same way and read the layout or the state's drag target. The window is a member
// of the derived world, so its buttons are destroyed before the game state in the base.
struct script_world : gui_text_world {
	answering window;
	dcon::nation_id player;
	// The checks here are EXPECT, since gtest's ASSERT macros return from the function and cannot
	// be used in a constructor. The second nation makes the player one of two, so a target check
	// does not pass just because a single nation exists.
	script_world() {
		auto& c = s().container;
		EXPECT_TRUE(c.province_resize(3));
		player = c.create_nation();
		(void)c.create_nation();
		s().local_player_nation = player;
		s().current_scene.id = ui::scene_id::in_game;
	}
	// The bits are added to the flags the new definition already has. The name matters beyond
	// lookup: the tooltip test finds a button's own line under this name followed by "_tooltip".
	ui::element_definition_id script_definition(uint16_t bits, std::string_view name) {
		auto d = ui::make_element_definition(ui::element_kind::button);
		d.data.button.button_flags = uint16_t(d.data.button.button_flags | bits);
		d.name = s().add_key_win1252(name).value;
		d.size_x = 20;
		d.size_y = 20;
		return add_definition(d);
	}
	// Empties the queue as it reads, so each call returns what was posted since the previous one.
	// That is why an empty result after an earlier press still proves that the latest press posted
	// nothing.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		return out;
	}
	// Reads two payload bytes, low byte first: 0x02 then 0x01 gives 0x0102, or 258. The caller
	// must keep at + 1 inside the record's data.
	static uint16_t u16_at(command::command_record const& r, size_t at) {
		return uint16_t(r.data[at] | (r.data[at + 1] << 8));
	}
};

TEST(province_script_button, needs_a_province_and_posts_its_command) {
	script_world w;
	auto const id = w.script_definition(ui::button_is_province_script, "kinds_improve");
	w.window.add_child_to_front(ui::make_element<ui::province_script_button>(w.s(), id, id));
	auto& b = *static_cast<ui::province_script_button*>(w.window.child_at(0));
	b.on_update(w.s());
	EXPECT_TRUE(b.disabled);
	// The action is called directly, past any check a real click would go through, so a disabled
	// look alone would not keep the queue empty.
	b.button_action(w.s());
	EXPECT_TRUE(w.posted().empty());

	w.window.value<dcon::province_id>() = dcon::province_id(uint16_t(2));
	b.on_update(w.s());
	EXPECT_FALSE(b.disabled);
	b.button_action(w.s());
	auto const records = w.posted();
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::use_province_button));
	// The payload starts with the button's definition id in bytes 0 and 1, followed by the target
	// province in bytes 2 and 3.
	EXPECT_EQ(script_world::u16_at(records[0], 0), id.value);
	EXPECT_EQ(script_world::u16_at(records[0], 2), 2);

	// A definition of the other kind never enables it.
	auto const other = w.script_definition(ui::button_is_nation_script, "kinds_other");
	// The window still answers with province 2, so a disabled result here comes from the
	// definition's kind and not from a missing target. The new button takes index 0 and pushes the
	// first one to index 1.
	w.window.add_child_to_front(ui::make_element<ui::province_script_button>(w.s(), other, other));
	auto& wrong = *static_cast<ui::province_script_button*>(w.window.child_at(0));
	wrong.on_update(w.s());
	EXPECT_TRUE(wrong.disabled);
}

TEST(nation_script_button, acts_on_the_player_when_the_window_names_no_nation) {
	script_world w;
	auto const id = w.script_definition(ui::button_is_nation_script, "kinds_raise");
	w.window.add_child_to_front(ui::make_element<ui::nation_script_button>(w.s(), id, id));
	auto& b = *static_cast<ui::nation_script_button*>(w.window.child_at(0));
	// The window's nation was not set, so the target falls back to the local player's nation; the
	// posted command must carry that same nation.
	EXPECT_EQ(b.target(w.s()), w.player);
	b.on_update(w.s());
	EXPECT_FALSE(b.disabled);
	b.button_action(w.s());
	auto records = w.posted();
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::use_nation_button));
	EXPECT_EQ(script_world::u16_at(records[0], 2), w.player.value);
	// Without a player's nation: disabled, and a press does nothing.
	w.s().local_player_nation = dcon::nation_id{};
	b.on_update(w.s());
	EXPECT_TRUE(b.disabled);
	b.button_action(w.s());
	EXPECT_TRUE(w.posted().empty());
}

TEST(script_button_tooltip, its_own_line_only_when_localised_then_the_effect_heading) {
	script_world w;
	w.window.value<dcon::province_id>() = dcon::province_id(uint16_t(1));
	auto const id = w.script_definition(ui::button_is_province_script, "kinds_tipped");
	// With this effect the tooltip has the heading and no lines under it, so the first checks see
	// the heading alone.
	w.s().ui_definitions.gui[id.index()].data.button.effect = 1;
	w.s().set_localised_text(w.s().add_key_win1252("kinds_tipped_tooltip"), w.s().add_locale_data_utf8("Own line"));
	w.s().set_localised_text(w.s().add_key_win1252("msg_decision_2"), w.s().add_locale_data_utf8("Effects"));
	w.window.add_child_to_front(ui::make_element<ui::province_script_button>(w.s(), id, id));
	auto& b = *static_cast<ui::province_script_button*>(w.window.child_at(0));
	// Fills a fresh layout for each call, so nothing is left over from an earlier tooltip. Each
	// chunk becomes one string, which means the expected lists count chunks, not lines.
	auto texts = [&](ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 1000;
		p.font_id = w.garamond;
		text::multi_column_layout writer(w.s(), l, p, 10);
		e.fill_tooltip(w.s(), 0, 0, writer);
		std::vector<std::string> out;
		test_support::glyph_text glyphs;
		for(auto const& c : l.chunks)
			out.push_back(glyphs.of(c, w.s(), p.font_id));
		return out;
	};
	EXPECT_EQ(texts(b), (std::vector<std::string>{"Own line", "Effects"}));
	// Without its own key's text the sections still come.
	auto const bare = w.script_definition(ui::button_is_province_script, "kinds_bare");
	w.s().ui_definitions.gui[bare.index()].data.button.effect = 1;
	w.window.add_child_to_front(ui::make_element<ui::province_script_button>(w.s(), bare, bare));
	EXPECT_EQ(texts(*w.window.child_at(0)), (std::vector<std::string>{"Effects"}));
	// Province 0: no tooltip at all.
	w.window.value<dcon::province_id>() = dcon::province_id{};
	EXPECT_TRUE(texts(b).empty());
	// The effect's own lines follow the heading, each a box of its own.
	w.window.value<dcon::province_id>() = dcon::province_id(uint16_t(1));
	// The button was made before this change, yet its tooltip gains the line: the effect is read
	// from the shared definition when the tooltip is filled.
	w.s().ui_definitions.gui[id.index()].data.button.effect =
		sys::commit_effect_data(w.s(), {uint16_t(effect::is_slave_province_yes | effect::no_payload)}).value;
	EXPECT_EQ(texts(b), (std::vector<std::string>{"Own line", "Effects", "The state allows slavery"}));
	// The pair the tooltip describes is the one the command's execution runs with.
	w.s().current_date = sys::date(77);
	auto const pair = command::script_button_random_pair(w.s(), id, 2);
	EXPECT_EQ(pair.first, 77u);
	// The definition's index is moved up four bits and the target is mixed into the low ones:
	// index 5 with target 2 gives 80 ^ 2 = 82.
	EXPECT_EQ(pair.second, (uint32_t(id.index()) * 16u) ^ 2u);
}

TEST(draggable_target, drags_the_nearest_movable_window) {
	gui_text_world w;
	auto movable = ui::make_element_by_name<ui::window>(w.s(), "mini_window");
	ASSERT_TRUE(movable);
	auto fixed = ui::make_element<ui::window>(w.s(), w.definition(ui::element_kind::window, 50, 50));
	for(auto* holder : {static_cast<ui::element*>(movable.get()), static_cast<ui::element*>(fixed.get())}) {
		// Cleared on each pass, or the movable window's pointer would still be there when the
		// fixed window is checked for null.
		w.s().ui_data.drag_target = nullptr;
		holder->add_child_to_front(ui::make_element<ui::draggable_target>(w.s(), w.definition(ui::element_kind::image, 10, 10)));
		// The press is consumed in both cases, even when there is no movable window above to drag.
		EXPECT_EQ(holder->child_at(0)->on_lbutton_down(w.s(), 1, 1, sys::key_modifiers::none), ui::message_result::consumed);
		EXPECT_EQ(w.s().ui_data.drag_target, holder == movable.get() ? holder : nullptr);
	}
	// The state outlives both windows, as locals are destroyed in reverse order, so it must not
	// keep a pointer to either.
	w.s().ui_data.drag_target = nullptr;
}

} // namespace

} // namespace script_buttons_test
