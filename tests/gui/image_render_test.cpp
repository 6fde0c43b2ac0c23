// What images draw, through the recording form of the drawing seam: which primitive, where, which
// frame of a strip, the hover and disabled looks, rotation and mirroring.
#include <gtest/gtest.h>

#include "graphics/draw_sink.hpp"
#include "gui/frame/element_kinds.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace image_render_test {

namespace {

using ogl::primitive;

// The fixture world with its bitmap fonts, so that a window's title draws from the game's font.
struct drawing_world : gui_test::gui_text_world {
	// An icon of the given sprite at the given size.
	std::unique_ptr<ui::image> icon(uint16_t sprite_id, int16_t w = 30, int16_t h = 20) {
		auto d = ui::make_element_definition(ui::element_kind::image);
		d.data.image.sprite = sprite_id;
		d.size_x = w;
		d.size_y = h;
		return ui::make_element<ui::image>(s(), add_definition(d));
	}
};

TEST(image_render, strips_draw_one_frame_and_plain_sprites_one_quad) {
	drawing_world w;
	auto const strip = w.sprite_where([](ui::gfx_object const& g) { return g.number_of_frames == 3; });
	ASSERT_NE(strip, 0);
	auto e = w.icon(strip);
	struct row {
		int32_t frame;
		int32_t drawn;
	};
	for(auto const r : {row{0, 0}, row{2, 2}, row{5, 2}, row{-1, 0}}) {
		w.sink.clear();
		e->frame = r.frame;
		e->render(w.s(), 40, 50);
		ASSERT_EQ(w.sink.records().size(), 1u);
		auto const& rec = w.sink.records()[0];
		EXPECT_EQ(rec.kind, primitive::sprite_frame);
		EXPECT_EQ(rec.frame, r.drawn) << r.frame;
		EXPECT_EQ(rec.frame_count, 3);
		EXPECT_EQ(rec.x, 40.0f);
		EXPECT_EQ(rec.y, 50.0f);
		EXPECT_EQ(rec.width, 30.0f);
		EXPECT_EQ(rec.height, 20.0f);
		EXPECT_EQ(rec.texture, 1000u + w.s().ui_definitions.gfx[strip - 1].primary_texture_handle.value);
	}
	// A strip of zero frames is drawn whole, as one frame.
	auto const none = w.sprite_where([](ui::gfx_object const& g) { return g.number_of_frames == 0; });
	ASSERT_NE(none, 0);
	w.sink.clear();
	w.icon(none)->render(w.s(), 0, 0);
	ASSERT_EQ(w.sink.records().size(), 1u);
	EXPECT_EQ(w.sink.records()[0].kind, primitive::textured_quad);
	auto const bordered = w.sprite_where([](ui::gfx_object const& g) { return g.get_object_type() == ui::gfx_object::bordered_rect; });
	ASSERT_NE(bordered, 0);
	w.sink.clear();
	w.icon(bordered, 100, 60)->render(w.s(), 5, 6);
	ASSERT_EQ(w.sink.records().size(), 1u);
	EXPECT_EQ(w.sink.records()[0].kind, primitive::bordered_rect);
	EXPECT_EQ(w.sink.records()[0].value, 16.0f);
	EXPECT_EQ(w.sink.records()[0].width, 100.0f);
}

TEST(image_render, looks_rotation_mirroring_and_what_draws_nothing) {
	drawing_world w;
	auto const sized = w.sprite_where([](ui::gfx_object const& g) { return g.size.x == 24; });
	ASSERT_NE(sized, 0);
	auto e = w.icon(sized);
	struct row {
		bool under_mouse, interactable, disabled;
		uint8_t modification;
	};
	row const rows[] = {
		{false, true, false, 0}, {true, true, false, 2}, {true, true, true, 3},
		{false, true, true, 1}, {true, false, true, 1}, {true, false, false, 0},
	};
	for(auto const& r : rows) {
		w.sink.clear();
		w.s().ui_data.under_mouse = r.under_mouse ? e.get() : nullptr;
		e->interactable = r.interactable;
		e->disabled = r.disabled;
		e->render(w.s(), 0, 0);
		ASSERT_EQ(w.sink.records().size(), 1u);
		EXPECT_EQ(w.sink.records()[0].modification, r.modification);
	}
	w.s().ui_data.under_mouse = nullptr;

	// The rotation bits pass as they stand in the type byte; the locale mirrors.
	e->base_data.type = uint8_t(e->base_data.type | (2 << ui::type_rotation_shift));
	w.s().ui_data.rtl = true;
	w.sink.clear();
	e->render(w.s(), 0, 0);
	ASSERT_EQ(w.sink.records().size(), 1u);
	EXPECT_EQ(w.sink.records()[0].rotation, 16);
	EXPECT_TRUE(w.sink.records()[0].right_to_left);

	// No sprite, a sprite id past the sprites, or no texture to be had: nothing is drawn.
	w.sink.clear();
	w.icon(0)->render(w.s(), 0, 0);
	w.icon(uint16_t(w.s().ui_definitions.gfx.size() + 1))->render(w.s(), 0, 0);
	w.s().ui_data.textures.handle = nullptr;
	e->render(w.s(), 0, 0);
	EXPECT_TRUE(w.sink.records().empty());
}

TEST(image_render, a_progress_bar_hands_both_of_its_sprites_textures_to_the_quad) {
	drawing_world w;
	auto& gfx = w.s().ui_definitions.gfx;
	ui::gfx_object bar{};
	bar.flags = uint8_t(ui::gfx_object::horizontal_progress_bar);
	bar.primary_texture_handle = dcon::texture_id(3);
	bar.type_dependent = 5;
	gfx.push_back(bar);
	uint16_t const two_textures = uint16_t(gfx.size());
	bar.type_dependent = 0;
	gfx.push_back(bar);
	uint16_t const one_texture = uint16_t(gfx.size());
	// A bordered sprite's second value is its border, not a texture.
	bar.flags = uint8_t(ui::gfx_object::bordered_rect);
	bar.type_dependent = 16;
	gfx.push_back(bar);
	uint16_t const bordered = uint16_t(gfx.size());

	struct row {
		uint16_t sprite;
		uint32_t second;
	};
	for(auto const r : {row{two_textures, 1005u}, row{one_texture, 0u}, row{bordered, 0u}}) {
		w.sink.clear();
		auto d = ui::make_element_definition(ui::element_kind::image);
		d.data.image.sprite = r.sprite;
		d.size_x = 64;
		d.size_y = 16;
		auto e = ui::make_element<ui::progress_bar>(w.s(), w.add_definition(d));
		e->progress = 0.25f;
		e->render(w.s(), 7, 9);
		ASSERT_EQ(w.sink.records().size(), 1u) << r.sprite;
		auto const& rec = w.sink.records()[0];
		EXPECT_EQ(rec.kind, primitive::progress_quad);
		EXPECT_EQ(rec.texture, 1003u);
		EXPECT_EQ(rec.second_texture, r.second) << r.sprite;
		EXPECT_EQ(rec.value, 0.25f);
		EXPECT_EQ(rec.x, 7.0f);
		EXPECT_EQ(rec.width, 64.0f);
	}
}

TEST(image_render, a_window_draws_its_images_back_to_front_at_their_places) {
	drawing_world w;
	auto window = ui::make_element_by_name<ui::window>(w.s(), "tree_window");
	ASSERT_TRUE(window);
	window->dispatch_render(w.s(), 10, 20);
	// bg (0, 0), the title's text (8, 4), the close button (200 - 30, 4), then the added icon
	// (100, 0) in front; the inner icon's strip has no size (no texture sizes here) but is still
	// drawn, at (10 + 4, 20 + 70).
	std::vector<std::pair<float, float>> places;
	for(auto const& r : w.sink.records())
		places.emplace_back(r.x, r.y);
	EXPECT_EQ(places, (std::vector<std::pair<float, float>>{{10, 20}, {18, 24}, {180, 24}, {14, 90}, {110, 20}}));
}

} // namespace

} // namespace image_render_test
