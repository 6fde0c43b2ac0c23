// The element tooltip through the frame with the real text layout: built when the mouse arrives,
// sized to its text plus the window's margin, placed by the first side that fits, drawn (into the
// recording sink) at its place with the text 16 units inside; a tooltip without text is hidden.
#include <gtest/gtest.h>

#include <string>

#include "core/interface/interface_records.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"
#include "graphics/draw_sink.hpp"
#include "tests/text/text_world.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"

namespace frame_tooltip_test {

namespace {

struct tip_owner : ui::element {
	std::string text;
	int fills = 0;
	ui::tooltip_behavior kind = ui::tooltip_behavior::built_on_arrival;
	dcon::national_identity_id flag; // when set, the text comes between a met and an unmet mark, then the flag

	ui::message_result test_mouse(sys::state&, int32_t, int32_t, ui::mouse_probe) override {
		return ui::message_result::consumed;
	}
	ui::tooltip_behavior tooltip_kind(sys::state&) override {
		return kind;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		++fills;
		if(text.empty())
			return;
		auto box = text::open_layout_box(contents, 0);
		if(flag)
			text::add_check_icon_to_box(s, contents, box, 0);
		text::add_unparsed_text_to_box(s, contents, box, text, text::text_colour::white, text::substitution{});
		if(flag) {
			text::add_check_icon_to_box(s, contents, box, 1);
			text::add_flag_icon_to_box(s, contents, box, flag);
		}
		contents.close_box(box);
	}
};

class frame_tooltip : public text_test::world {
protected:
	tip_owner* owner = nullptr;
	void SetUp() override {
		text_test::world::SetUp();
		make_current({});
		auto& s = *state;
		ui::make_interface_roots(s);
		s.ui_data.root->base_data.size_x = 800;
		s.ui_data.root->base_data.size_y = 600;
		auto made = std::make_unique<tip_owner>();
		owner = made.get();
		made->base_data.position_x = 100;
		made->base_data.position_y = 100;
		made->base_data.size_x = 40;
		made->base_data.size_y = 20;
		s.ui_data.root->add_child_to_back(std::move(made));
		ui::switch_scene(s, ui::scene_id::in_game);
		s.window_size.x_size = 800;
		s.window_size.y_size = 600;
		s.user_settings.tooltip_mode = 0; // drawn where it was placed
		s.mouse_state.mouse_x = 110;
		s.mouse_state.mouse_y = 110;
		s.ui_data.tooltip_font = text::name_to_font_id(s, "ToolTip_Font");
	}
};

TEST_F(frame_tooltip, the_tooltip_is_built_on_arrival_placed_below_and_drawn_with_its_margin) {
	auto& s = *state;
	owner->text = "Arnholt";
	ogl::recording_sink sink;
	sink.install(s);
	ui::on_frame_ui(s);
	auto* tip = s.ui_data.tooltip_window.get();
	ASSERT_TRUE(tip->is_visible()) << ui::tooltip_layout(s).chunks.size() << " chunks, font " << s.ui_data.tooltip_font;
	auto const& chunks = ui::tooltip_layout(s).chunks;
	ASSERT_FALSE(chunks.empty());
	int32_t text_width = 0;
	for(auto const& c : chunks)
		text_width = std::max(text_width, int32_t(c.x + float(c.width)) - 16);
	EXPECT_GT(text_width, 20);
	EXPECT_EQ(tip->base_data.size_x, text_width + 32);
	EXPECT_GT(tip->base_data.size_y, 32);
	EXPECT_EQ(chunks.front().x, 16.0f);
	EXPECT_EQ(chunks.front().y, 16);
	// Below the element, centred on it.
	EXPECT_EQ(tip->base_data.position_y, 120);
	EXPECT_EQ(tip->base_data.position_x, 100 + 20 - tip->base_data.size_x / 2);
	// Drawn last, at its place: its text run 16 units inside it.
	auto const runs = sink.of_kind(ogl::primitive::shaped_text);
	ASSERT_FALSE(runs.empty());
	EXPECT_NEAR(runs.back().x, float(tip->base_data.position_x) + 16.0f, 1.0f);

	// Built once on arrival: the next frames over the same element do not fill it again.
	ui::on_frame_ui(s);
	EXPECT_EQ(owner->fills, 1);
	owner->kind = ui::tooltip_behavior::rebuilt_every_frame;
	ui::on_frame_ui(s);
	EXPECT_EQ(owner->fills, 2);
	sink.uninstall();
}

// The marks and the flag of a tooltip's lines are chunks without glyphs: drawn as icons all the same,
// each at the tooltip's place plus its chunk's.
TEST_F(frame_tooltip, the_tooltip_draws_its_marks_and_flags) {
	auto& s = *state;
	owner->text = "Arnholt";
	owner->flag = s.container.create_national_identity();
	ogl::recording_sink sink;
	sink.install(s);
	ui::on_frame_ui(s);
	auto* tip = s.ui_data.tooltip_window.get();
	ASSERT_TRUE(tip->is_visible());
	auto const& chunks = ui::tooltip_layout(s).chunks;
	ASSERT_GE(chunks.size(), 4u);
	float const left = float(tip->base_data.position_x);
	auto const icons = sink.of_kind(ogl::primitive::text_icon);
	ASSERT_EQ(icons.size(), 2u);
	EXPECT_EQ(icons[0].icon, 0); // met, before the text
	EXPECT_EQ(icons[1].icon, 1); // not met, after it
	EXPECT_EQ(icons[0].x, left + chunks.front().x);
	EXPECT_GT(icons[1].x, icons[0].x + 20.0f);
	auto const flags = sink.of_kind(ogl::primitive::text_flag);
	ASSERT_EQ(flags.size(), 1u);
	EXPECT_EQ(flags[0].x, left + chunks.back().x);
	EXPECT_GT(flags[0].x, icons[1].x);
	sink.uninstall();
}

TEST_F(frame_tooltip, a_tooltip_without_text_is_hidden_and_one_too_tall_for_below_goes_right) {
	auto& s = *state;
	ogl::recording_sink sink;
	sink.install(s);
	ui::on_frame_ui(s);
	EXPECT_EQ(owner->fills, 1);
	EXPECT_FALSE(s.ui_data.tooltip_window->is_visible());

	// Near the bottom of the screen the tooltip goes to the element's right, centred on it.
	s.ui_data.last_tooltip_element = nullptr;
	owner->text = "Arnholt";
	owner->base_data.position_y = 580;
	s.mouse_state.mouse_y = 590;
	ui::on_frame_ui(s);
	auto* tip = s.ui_data.tooltip_window.get();
	ASSERT_TRUE(tip->is_visible());
	EXPECT_EQ(tip->base_data.position_x, 140);
	EXPECT_EQ(tip->base_data.position_y, std::clamp(580 + 10 - tip->base_data.size_y / 2, 0, 600 - tip->base_data.size_y));

	// Off the element and off the map (no map loaded): hidden.
	s.mouse_state.mouse_x = 700;
	s.mouse_state.mouse_y = 50;
	ui::on_frame_ui(s);
	EXPECT_FALSE(tip->is_visible());
	EXPECT_EQ(s.ui_data.last_tooltip_element, nullptr);
	sink.uninstall();
}

} // namespace

} // namespace frame_tooltip_test
