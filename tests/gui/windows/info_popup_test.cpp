// The info popup on the fixture world with the program's own definition: a request's title and text
// in its elements, its button hiding it, and the requests a refused load raises.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "core/interface/interface_members.hpp"
#include "core/interface/popup_request.hpp"
#include "gui/elements/buttons.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/popup.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "network/save_stream.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/window_world.hpp"

namespace info_popup_test {

namespace {

// The description's chunks read back from their glyphs.
std::string laid_out_text(sys::state& s, ui::info_popup_description const& d) {
	if(!d.text_area)
		return {};
	test_support::glyph_text glyphs;
	return glyphs.of(d.text_area->text_layout, s, ui::definition_font(d.text_area->base_data));
}

TEST(info_popup_window, shows_the_request_in_its_title_and_description_and_its_button_hides_it) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::set_pending_popup(s, "Network Error", "Network client command receive error: Host game was lost! ");
	ui::make_info_popup(s);
	auto* popup = static_cast<ui::info_popup*>(ui::window_of(s, ui::window_id::info_popup));
	ASSERT_NE(popup, nullptr);
	EXPECT_TRUE(popup->is_visible());
	ASSERT_NE(popup->title, nullptr);
	ASSERT_NE(popup->description, nullptr);
	EXPECT_EQ(popup->title->text, "Network Error");
	EXPECT_EQ(laid_out_text(s, *popup->description), "Network client command receive error: Host game was lost! ");

	// The agree button hides the popup; the next request shows it again with its own texts.
	ui::button* agree = nullptr;
	for(int32_t i = 0; auto* child = popup->child_at(i); ++i) {
		if(auto* b = dynamic_cast<ui::generic_close_button*>(child))
			agree = b;
	}
	ASSERT_NE(agree, nullptr);
	agree->button_action(s);
	EXPECT_FALSE(popup->is_visible());
	ui::set_pending_popup(s, "Save Error", "Save file x.bin could not be loaded.");
	ui::make_info_popup(s);
	EXPECT_TRUE(popup->is_visible());
	EXPECT_EQ(popup->title->text, "Save Error");
	EXPECT_EQ(laid_out_text(s, *popup->description), "Save file x.bin could not be loaded.");
}

// The index of the last text run of the recording drawn where the popup's title draws its first
// line, from a bitmap font or from the locale's face alike (a face's run records no characters);
// the recording's size when none is.
size_t title_run(sys::state& s, std::vector<ogl::draw_record> const& records) {
	auto* popup = static_cast<ui::info_popup*>(ui::window_of(s, ui::window_id::info_popup));
	if(!popup || !popup->title || popup->title->text_layout.chunks.empty())
		return records.size();
	auto const& title = *popup->title;
	auto const at = ui::absolute_position(s, title);
	auto const& first = title.text_layout.chunks[0];
	float const x = float(at.x + title.base_data.data.text.border_x) + first.x;
	float const y = float(at.y + title.base_data.data.text.border_y + first.y);
	size_t found = records.size();
	for(size_t i = 0; i < records.size(); ++i)
		if((records[i].kind == ogl::primitive::bitmap_text || records[i].kind == ogl::primitive::shaped_text) && records[i].x == x
			&& records[i].y == y)
			found = i;
	return found;
}

// Whether a frame drew the popup's title, laid out as the text.
bool frame_draws(sys::state& s, ogl::recording_sink& sink, std::string_view text) {
	sink.clear();
	ui::on_frame_ui(s);
	auto* popup = static_cast<ui::info_popup*>(ui::window_of(s, ui::window_id::info_popup));
	if(!popup || !popup->title || title_run(s, sink.records()) == sink.records().size())
		return false;
	test_support::glyph_text glyphs;
	return glyphs.of(popup->title->text_layout, s, ui::definition_font(popup->title->base_data)) == text;
}
void change_scene(sys::state& s, ui::scene_id id) {
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(id);
}

// A popup raised in the lobby follows the scene into the game while it is shown, and one closed in
// the lobby is shown in the game's root when the next notice comes.
TEST(info_popup_window, a_popup_raised_in_one_scene_is_drawn_in_the_next) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::create_ui_roots(s);
	ui::build_ingame_ui(s);
	ogl::recording_sink sink;
	sink.install(s);
	change_scene(s, ui::scene_id::nation_picking);
	ui::set_pending_popup(s, "Disconnected", "Network client save stream receive error: Host game was lost! ");
	EXPECT_TRUE(frame_draws(s, sink, "Disconnected"));
	auto* popup = ui::window_of(s, ui::window_id::info_popup);
	ASSERT_NE(popup, nullptr);
	EXPECT_EQ(popup->parent, s.ui_data.nation_picker_root.get());

	change_scene(s, ui::scene_id::in_game);
	EXPECT_TRUE(frame_draws(s, sink, "Disconnected"));
	EXPECT_EQ(popup->parent, s.ui_data.root.get());
	EXPECT_EQ(s.ui_data.root->child_at(0), popup);

	// Closed in the lobby, it comes back in the game with the next notice, in front.
	change_scene(s, ui::scene_id::nation_picking);
	EXPECT_TRUE(frame_draws(s, sink, "Disconnected"));
	popup->set_visible(s, false);
	EXPECT_FALSE(frame_draws(s, sink, "Disconnected"));
	change_scene(s, ui::scene_id::in_game);
	ui::set_pending_popup(s, "Unreachable", "Network Error");
	EXPECT_TRUE(frame_draws(s, sink, "Unreachable"));
	EXPECT_EQ(s.ui_data.root->child_at(0), popup);
}

// Until its OK is pressed the popup stays in front of the windows opened after it: by the player, and
// by the game's update in the same frame. A line break of its text starts a new line.
TEST(info_popup_window, stays_in_front_of_the_windows_opened_after_it) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::create_ui_roots(s);
	ui::build_ingame_ui(s);
	ogl::recording_sink sink;
	sink.install(s);
	change_scene(s, ui::scene_id::in_game);
	ui::set_pending_popup(s, "Network Error", "Host game was lost! \nThe game goes on.");
	EXPECT_TRUE(frame_draws(s, sink, "Network Error"));
	auto* popup = static_cast<ui::info_popup*>(ui::window_of(s, ui::window_id::info_popup));
	ASSERT_NE(popup, nullptr);
	ASSERT_TRUE(popup->description && popup->description->text_area);
	EXPECT_EQ(laid_out_text(s, *popup->description), "Host game was lost! The game goes on.");
	EXPECT_EQ(popup->description->text_area->text_layout.number_of_lines, 2);

	auto* diplomacy = ui::open_window(s, ui::window_id::diplomacy);
	ASSERT_NE(diplomacy, nullptr);
	EXPECT_EQ(s.ui_data.root->child_at(0), diplomacy);
	EXPECT_TRUE(frame_draws(s, sink, "Network Error"));
	EXPECT_EQ(s.ui_data.root->child_at(0), popup);

	// A battle's popup, opened by the update of a frame.
	ASSERT_TRUE(s.naval_battle_reports.push(military::naval_battle_report{}));
	s.ui_refresh_requested.store(1);
	EXPECT_TRUE(frame_draws(s, sink, "Network Error"));
	EXPECT_EQ(s.ui_data.root->child_at(0), popup);
	EXPECT_NE(dynamic_cast<ui::naval_combat_end_popup*>(s.ui_data.root->child_at(1)), nullptr) << "no battle popup opened";
	// Drawn last: nothing of another window over its title.
	sink.clear();
	ui::on_frame_ui(s);
	auto const& records = sink.records();
	size_t const title_at = title_run(s, records);
	ASSERT_LT(title_at, records.size());
	EXPECT_LT(records.size() - title_at, 12u) << "more than the popup's own parts drawn after its title";
	sink.uninstall();
}

TEST(info_popup_window, a_save_that_cannot_be_loaded_raises_the_save_error_and_the_game_goes_on) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const date = s.current_date;
	testing::internal::CaptureStderr();
	network::load_pending_save(s, "no_such_save.bin", false);
	auto const written = testing::internal::GetCapturedStderr();
	auto& ui = s.ui_data;
	{
		std::lock_guard const lock(ui.popup_lock);
		EXPECT_TRUE(ui.popup_pending);
		EXPECT_EQ(ui.popup_title, "Save Error");
		EXPECT_EQ(ui.popup_text, "Save file no_such_save.bin could not be loaded.");
	}
	EXPECT_NE(written.find("Save Error\nSave file no_such_save.bin could not be loaded.\n"), std::string::npos) << written;
	EXPECT_EQ(s.save_list_changed.load(), 1);
	EXPECT_EQ(s.current_date, date);
}

} // namespace

} // namespace info_popup_test
