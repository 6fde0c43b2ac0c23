// The element base and the container: placement by orientation with right-to-left mirroring, hit
// tests (box edges, the mouse test, kept pixels and masks), visibility, child order and the walks.
#include <gtest/gtest.h>

#include "gui/frame/element_kinds.hpp"
#include "gui/framework/typed_payload.hpp"
#include "tests/gui/gui_world.hpp"

namespace element_test {

namespace {

using gui_test::gui_world;
using gui_test::probe_container;
using gui_test::probe_element;

// Builds a zeroed definition with a place, a size and an orientation. The orientation shares the
// type field with other bits, so it is shifted into position, and values without a name, such as
// 7, pass through unchanged.
ui::element_definition placed(ui::orientation o, int16_t x, int16_t y, int16_t w, int16_t h) {
	ui::element_definition d = {};
	d.position_x = x;
	d.position_y = y;
	d.size_x = w;
	d.size_y = h;
	d.type = uint8_t(uint8_t(o) << ui::type_orientation_shift);
	return d;
}

TEST(element_placement, orientation_table_with_and_without_mirroring) {
	gui_world w;
	struct row {
		ui::orientation o;
		// Parent width and height, then the child's offset and width. The child's height is fixed
		// at 10 below and plays no part in the expected y, even for the lower and centred
		// orientations.
		int16_t pw, ph, cx, cy, cw;
		// Mirroring flips the anchor and the offset separately: mirrored anchor - cx - cw. Upper
		// right becomes 0 + 30 - 20 = 10. The centre of a 101 wide parent stays at 50, giving 50 -
		// 0 - 20 = 30, where flipping the finished x would give 101 - 50 - 20 = 31.
		int16_t x, y, mirrored_x;
	};
	// Parent 101 x 51 unless given; halves truncate toward zero.
	row const rows[] = {
		{ui::orientation::upper_left, 100, 50, 10, 5, 20, 10, 5, 70},
		{ui::orientation::upper_right, 100, 50, -30, 5, 20, 70, 5, 10},
		{ui::orientation::lower_left, 100, 50, 10, -8, 20, 10, 42, 70},
		{ui::orientation::lower_right, 100, 50, -30, -8, 20, 70, 42, 10},
		{ui::orientation::center_up, 101, 51, 0, 3, 20, 50, 3, 30},
		{ui::orientation::center_down, 101, 51, -5, -7, 20, 45, 44, 35},
		{ui::orientation::center, 101, 51, 0, 0, 20, 50, 25, 30},
		{ui::orientation(7), 100, 50, 10, 5, 20, 10, 5, 70},
	};
	for(auto const& r : rows) {
		ui::element parent;
		parent.base_data = placed(ui::orientation::upper_left, 0, 0, r.pw, r.ph);
		ui::element child;
		child.base_data = placed(r.o, r.cx, r.cy, r.cw, 10);
		w.s().ui_data.rtl = false;
		auto const plain = ui::element::child_position(w.s(), parent, child);
		EXPECT_EQ(plain.x, r.x) << int(r.o);
		EXPECT_EQ(plain.y, r.y) << int(r.o);
		w.s().ui_data.rtl = true;
		auto const mirrored = ui::element::child_position(w.s(), parent, child);
		EXPECT_EQ(mirrored.x, r.mirrored_x) << int(r.o);
		EXPECT_EQ(mirrored.y, r.y) << int(r.o);
		// Takes no state, so it gives the plain x although rtl is still on.
		auto const unmirrored = ui::element::child_position_unmirrored(parent, child);
		EXPECT_EQ(unmirrored.x, r.x) << int(r.o);
	}
}

TEST(element_placement, absolute_position_chains_parents_and_mirrors_a_root_by_the_screen) {
	gui_world w(800, 600);
	ui::container outer;
	outer.base_data = placed(ui::orientation::upper_left, 100, 40, 300, 200);
	auto inner_owned = std::make_unique<ui::container>();
	inner_owned->base_data = placed(ui::orientation::lower_right, -50, -30, 40, 20);
	// The pointer is taken before the move, since the container owns the child afterwards.
	auto* inner = inner_owned.get();
	outer.add_child_to_back(std::move(inner_owned));

	auto const a = ui::absolute_position(w.s(), *inner);
	// The child hangs from its parent's lower right corner: 300 - 50 = 250 inside the parent, plus
	// the parent's 100, gives 350.
	EXPECT_EQ(a.x, 100 + 300 - 50);
	EXPECT_EQ(a.y, 40 + 200 - 30);
	w.s().ui_data.rtl = true;
	auto const m = ui::absolute_position(w.s(), *inner);
	// The root is mirrored in the 800 wide screen, to 400. The child's anchor moves to the
	// parent's left edge, where its offset is 50 - 40 = 10, so the sum is 410. Heights are not
	// mirrored.
	EXPECT_EQ(m.x, (800 - 300 - 100) + (-(40 - 50)));
	EXPECT_EQ(m.y, 40 + 200 - 30);
	auto const u = ui::absolute_position_unmirrored(*inner);
	// rtl is still on here, yet the result equals the first, left-to-right position.
	EXPECT_EQ(u.x, a.x);
	EXPECT_EQ(u.y, a.y);
}

TEST(element_hit_test, box_edges_and_the_mouse_test) {
	gui_world w;
	probe_element e(nullptr, "e", 20, 10);
	struct row {
		int32_t x, y;
		bool hit;
	};
	// The box includes its left and top edges and excludes x = 20 and y = 10, so neighbouring
	// boxes do not share a pixel.
	row const rows[] = {{0, 0, true}, {19, 9, true}, {20, 5, false}, {5, 10, false}, {-1, 5, false}, {5, -1, false}};
	for(auto const& r : rows) {
		auto const got = e.hit_test(w.s(), r.x, r.y, ui::mouse_probe::click);
		EXPECT_EQ(got.under_mouse == &e, r.hit) << r.x << "," << r.y;
		// The relative location is filled in on a miss as well, even when it is negative.
		EXPECT_EQ(got.relative_location.x, r.x);
	}
	// Lying inside the box is not enough: an element that answers seen to the mouse test is not
	// reported as under the mouse.
	e.mouse_answer = ui::message_result::seen;
	EXPECT_EQ(e.hit_test(w.s(), 5, 5, ui::mouse_probe::click).under_mouse, nullptr);
	// The base element answers no probe.
	ui::element plain;
	plain.base_data.size_x = plain.base_data.size_y = 10;
	EXPECT_EQ(plain.hit_test(w.s(), 5, 5, ui::mouse_probe::click).under_mouse, nullptr);
}

TEST(element_hit_test, container_tests_front_child_first_mirrored_and_skips_hidden) {
	gui_world w;
	probe_container box(nullptr, "box", 100, 50);
	box.base_data.size_x = 100;
	auto front = std::make_unique<probe_element>(nullptr, "front", 20, 20);
	front->base_data.position_x = 10;
	auto back = std::make_unique<probe_element>(nullptr, "back", 40, 40);
	auto* f = front.get();
	auto* b = back.get();
	// Both go to the back in turn, so the one added first stays in front. They overlap on x 10 to
	// 29, where the order decides which is hit.
	box.add_child_to_back(std::move(front));
	box.add_child_to_back(std::move(back));

	auto r = box.hit_test(w.s(), 15, 5, ui::mouse_probe::click);
	EXPECT_EQ(r.under_mouse, f);
	// The location is relative to the child that was hit, not to the container: 15 - 10 = 5.
	EXPECT_EQ(r.relative_location.x, 5);
	EXPECT_EQ(box.hit_test(w.s(), 35, 5, ui::mouse_probe::click).under_mouse, b);
	// Mirrored, the front child spans x 70 to 89 and the back one 60 to 99.
	w.s().ui_data.rtl = true;
	r = box.hit_test(w.s(), 75, 5, ui::mouse_probe::click);
	EXPECT_EQ(r.under_mouse, f);
	// Relative x still counts from the child's left edge when mirrored: 75 - 70 = 5.
	EXPECT_EQ(r.relative_location.x, 5);
	EXPECT_EQ(box.hit_test(w.s(), 65, 5, ui::mouse_probe::click).under_mouse, b);
	// Neither child covers x = 15 once mirrored, and the container does not report itself instead.
	EXPECT_EQ(box.hit_test(w.s(), 15, 5, ui::mouse_probe::click).under_mouse, nullptr);
	f->flags |= ui::element::is_invisible_mask;
	// The hidden front child no longer covers the one behind it at the same point.
	EXPECT_EQ(box.hit_test(w.s(), 75, 5, ui::mouse_probe::click).under_mouse, b);
}

// Textures with kept pixels for the sprite tests: the image (texture of the flag) is opaque in its
// left half only, the mask is 10 x 10 and opaque in its top-left quarter only.
struct fake_textures {
	// Static because the functions placed in ui_data.textures are called without an object. The
	// test sets both handles from the sprite before its first hit test.
	static dcon::texture_id image;
	static dcon::texture_id mask;
	static bool size(sys::state&, dcon::texture_id t, int32_t& w, int32_t& h) {
		// The mask is smaller than the 20 x 20 image, so a test that ignored the mask's centring
		// would read the wrong pixel.
		w = h = (t == mask ? 10 : 20);
		return true;
	}
	// The coordinates are the texture's own, not the element's. For the mask, anything outside its
	// opaque quarter gives 0, negative coordinates included.
	static uint8_t alpha_at(sys::state&, dcon::texture_id t, int32_t x, int32_t y) {
		if(t == mask)
			return (x < 5 && y < 5 && x >= 0 && y >= 0) ? 255 : 0;
		if(t == image)
			return (x < 10 && y < 20) ? 200 : 0;
		return 0;
	}
};
dcon::texture_id fake_textures::image;
dcon::texture_id fake_textures::mask;

TEST(element_hit_test, masked_sprites_need_the_mask_or_the_image_and_kept_pixels_never_refuse) {
	gui_world w;
	w.s().ui_data.textures = {&fake_textures::size, &fake_textures::alpha_at};
	auto const flag_id = ui::find_definition_by_name(w.s(), "tree_masked_flag");
	ASSERT_TRUE(flag_id);
	auto flag = ui::make_element<ui::button>(w.s(), flag_id);
	// Sprite numbers in a definition count from 1, so the array index is one less.
	auto const& sprite = w.s().ui_definitions.gfx[flag->base_data.data.image.sprite - 1];
	ASSERT_EQ(sprite.get_object_type(), ui::gfx_object::flag_mask);
	fake_textures::image = sprite.primary_texture_handle;
	// For a flag_mask object, type_dependent holds the handle of the mask texture.
	fake_textures::mask = dcon::texture_id(sprite.type_dependent);
	ASSERT_TRUE(fake_textures::mask);
	// The 20 x 20 box centres the 10 x 10 mask at 5..14: opaque at 5..9.
	struct row {
		int32_t x, y;
		bool hit;
	};
	// Either opaque texture is enough. (6, 6) is pixel (1, 1) of the mask and opaque; (3, 15)
	// misses the mask but meets the image's left half. (12, 6) is mask pixel (7, 1), transparent,
	// and the image is transparent from x = 10. (15, 15) lies just past the mask and in the
	// image's transparent half.
	row const rows[] = {
		{6, 6, true},	 // mask and image
		{3, 15, true},	 // image only, outside the mask
		{12, 6, false}, // the mask's transparent part, the image's too
		{15, 15, false},
	};
	for(auto const& r : rows)
		EXPECT_EQ(flag->hit_test(w.s(), r.x, r.y, ui::mouse_probe::click).under_mouse == flag.get(), r.hit)
			<< r.x << "," << r.y;
	// Without kept pixels (no texture functions) a masked sprite has nothing to be hit on.
	w.s().ui_data.textures = {};
	EXPECT_EQ(flag->hit_test(w.s(), 6, 6, ui::mouse_probe::click).under_mouse, nullptr);

	// A sprite that keeps its pixels but is not masked is hit on transparent pixels too.
	auto kept = std::make_unique<ui::button>();
	kept->base_data = ui::make_element_definition(ui::element_kind::button);
	kept->base_data.size_x = kept->base_data.size_y = 20;
	// Computed before the object is appended: its index will be size(), and numbers count from 1.
	auto const kept_sprite = uint16_t(w.s().ui_definitions.gfx.size() + 1);
	ui::gfx_object g;
	g.flags = ui::gfx_object::do_transparency_check;
	g.primary_texture_handle = fake_textures::image;
	// Appending may move the array, so the sprite reference taken above must not be read after
	// this.
	w.s().ui_definitions.gfx.push_back(g);
	kept->base_data.data.button.sprite = kept_sprite;
	w.s().ui_data.textures = {&fake_textures::size, &fake_textures::alpha_at};
	// The image's alpha is 0 at x = 15, but without a mask the box alone decides.
	EXPECT_EQ(kept->hit_test(w.s(), 15, 15, ui::mouse_probe::click).under_mouse, kept.get());
}

TEST(element_visibility, transitions_call_update_and_show_or_hide_once) {
	gui_world w;
	std::vector<std::string> log;
	probe_element e(&log, "e");
	// An element starts visible, so showing it again is no change and calls nothing.
	e.set_visible(w.s(), true);
	EXPECT_TRUE(log.empty());
	e.set_visible(w.s(), false);
	EXPECT_FALSE(e.is_visible());
	e.set_visible(w.s(), false);
	e.set_visible(w.s(), true);
	// The repeated hide adds no entry. Showing runs update before the show hook, so the hook meets
	// refreshed content; hiding does not update.
	EXPECT_EQ(log, (std::vector<std::string>{"e:hide", "e:update", "e:show"}));
}

TEST(container_children, adding_moving_removing_keep_order_and_parents) {
	gui_world w;
	ui::container c;
	// The name argument is ignored and all the elements share name 0, so the checks below compare
	// pointers.
	auto make = [](char const* n) {
		auto e = std::make_unique<ui::element>();
		e->base_data.name = 0;
		(void)n;
		return e;
	};
	ui::element* a = nullptr;
	ui::element* b = nullptr;
	ui::element* cc = nullptr;
	ui::element* d = nullptr;
	{
		auto x = make("a");
		a = x.get();
		c.add_child_to_front(std::move(x));
	}
	ASSERT_EQ(c.child_at(0), a);
	// Walks the addresses of the three pointers, so that each can be filled in; the order becomes
	// a, b, cc, d.
	for(auto** slot : {&b, &cc, &d}) {
		auto x = make("");
		*slot = x.get();
		c.add_child_to_back(std::move(x));
	}
	EXPECT_EQ(cc->parent, &c);
	c.move_child_to_front(cc);
	EXPECT_EQ(c.children.size(), 4u);
	std::vector<ui::element*> order;
	for(auto& x : c.children)
		order.push_back(x.get());
	// Moving one child keeps the relative order of the others.
	EXPECT_EQ(order, (std::vector<ui::element*>{cc, a, b, d}));
	c.move_child_to_back(b);
	order.clear();
	for(auto& x : c.children)
		order.push_back(x.get());
	EXPECT_EQ(order, (std::vector<ui::element*>{cc, a, d, b}));

	// Ownership passes to removed, which keeps the element alive, so a can still be used in the
	// checks that follow.
	auto removed = c.remove_child(a);
	EXPECT_EQ(removed.get(), a);
	EXPECT_EQ(a->parent, nullptr);
	EXPECT_EQ(c.child_at(0), cc);
	EXPECT_EQ(c.child_at(1), d);
	EXPECT_EQ(c.child_at(2), b);
	EXPECT_EQ(c.child_at(3), nullptr);
	EXPECT_EQ(c.child_at(-1), nullptr);
	// Not a child: nothing changes.
	EXPECT_EQ(c.remove_child(a), nullptr);
	// The element has no place in this container any more, so the call must neither insert it nor
	// reorder the rest.
	c.move_child_to_front(a);
	EXPECT_EQ(c.child_at(0), cc);

	// A leaf has no children to give.
	ui::element leaf;
	EXPECT_EQ(leaf.child_at(0), nullptr);
	// b is still a child of c; asking another element to remove it yields nothing and leaves c
	// alone.
	EXPECT_EQ(leaf.remove_child(b), nullptr);
	EXPECT_EQ(leaf.find_child_by_name(w.s(), ""), nullptr);
}

TEST(container_walks, hidden_children_get_broadcasts_and_text_resets_only) {
	gui_world w;
	std::vector<std::string> log;
	probe_container box(&log, "box", 100, 100);
	auto shown = std::make_unique<probe_element>(&log, "shown");
	shown->base_data.position_x = 5;
	shown->base_data.position_y = 7;
	auto hidden = std::make_unique<probe_element>(&log, "hidden");
	hidden->flags |= ui::element::is_invisible_mask;
	auto back = std::make_unique<probe_element>(&log, "back");
	box.add_child_to_back(std::move(shown));
	box.add_child_to_back(std::move(hidden));
	box.add_child_to_back(std::move(back));

	box.dispatch_update(w.s());
	// The container updates before its children, which follow front to back. The hidden one is
	// skipped.
	EXPECT_EQ(log, (std::vector<std::string>{"box:update", "shown:update", "back:update"}));
	log.clear();
	box.dispatch_render(w.s(), 100, 200);
	// Children are drawn back to front, so the front one is painted last and ends up on top. Each
	// gets its parent's position plus its own: 100 + 5 and 200 + 7.
	EXPECT_EQ(log, (std::vector<std::string>{"box:render@100,200", "back:render@100,200", "shown:render@105,207"}));
	log.clear();
	ui::typed_payload p(int32_t(3));
	EXPECT_EQ(box.dispatch_broadcast(w.s(), p), ui::message_result::unseen);
	// Here the children come before the container, and the hidden one is included, so it does not
	// miss a change while out of sight.
	EXPECT_EQ(log, (std::vector<std::string>{"shown:broadcast", "hidden:broadcast", "back:broadcast", "box:broadcast"}));
	log.clear();
	box.dispatch_reset_text(w.s());
	EXPECT_EQ(log, (std::vector<std::string>{"shown:reset", "hidden:reset", "back:reset", "box:reset"}));
	log.clear();
	(void)box.dispatch_key_down(w.s(), window::vk::enter, sys::key_modifiers::none);
	// Keys also reach the children first, but a hidden child gets none.
	EXPECT_EQ(log, (std::vector<std::string>{"shown:key", "back:key", "box:key"}));
}

TEST(container_walks, key_and_broadcast_answers_combine) {
	gui_world w;
	std::vector<std::string> log;
	probe_container box(&log, "box");
	auto first = std::make_unique<probe_element>(&log, "first");
	auto second = std::make_unique<probe_element>(&log, "second");
	auto* f = first.get();
	auto* s = second.get();
	box.add_child_to_back(std::move(first));
	box.add_child_to_back(std::move(second));

	// A seen child and an unseen container answer seen.
	f->key_answer = ui::message_result::seen;
	EXPECT_EQ(box.dispatch_key_down(w.s(), window::vk::enter, sys::key_modifiers::none), ui::message_result::seen);
	// A consuming child stops the walk before the container's own handler.
	log.clear();
	s->key_answer = ui::message_result::consumed;
	EXPECT_EQ(box.dispatch_key_down(w.s(), window::vk::enter, sys::key_modifiers::none), ui::message_result::consumed);
	// The first child answered seen, which let the key go on to the second; that one consumed it,
	// so the container's handler was not called.
	EXPECT_EQ(log, (std::vector<std::string>{"first:key", "second:key"}));

	// A consumed broadcast does not stop it; the highest answer comes back.
	log.clear();
	// The consuming child is first in the walk, so a broadcast that stopped there would leave the
	// other two out of the log.
	f->broadcast_answer = ui::message_result::consumed;
	s->broadcast_answer = ui::message_result::seen;
	ui::typed_payload p(true);
	EXPECT_EQ(box.dispatch_broadcast(w.s(), p), ui::message_result::consumed);
	EXPECT_EQ(log, (std::vector<std::string>{"first:broadcast", "second:broadcast", "box:broadcast"}));
}

TEST(container_children, find_by_name_folds_ascii_case_only_among_direct_children) {
	gui_world w;
	auto window = ui::make_element_by_name<ui::window>(w.s(), "tree_window");
	ASSERT_TRUE(window);
	auto* close = window->find_child_by_name(w.s(), "close");
	ASSERT_NE(close, nullptr);
	EXPECT_EQ(w.name_of(*close), "Close");
	// The stored name is "Close", and both spellings lead to the same element.
	EXPECT_EQ(window->find_child_by_name(w.s(), "CLOSE"), close);
	EXPECT_EQ(window->find_child_by_name(w.s(), "inner_icon"), nullptr); // a grandchild
	// The whole name has to match; a prefix is not enough.
	EXPECT_EQ(window->find_child_by_name(w.s(), "clos"), nullptr);
}

} // namespace

namespace {

TEST(element_misuse, a_child_added_to_a_leaf_and_a_second_window_creation_stop_the_program) {
	gui_test::gui_world w;
	// The statement runs in a child process, so the stop does not end the test run and nothing it
	// changes shows up here. The text is matched against what the child process writes to its
	// error output.
	EXPECT_DEATH(
		{
			ui::element leaf;
			leaf.add_child_to_back(std::make_unique<ui::element>());
		},
		"not a container");
	// make_element_by_name has already run on_create for the window, so the explicit call is the
	// second one.
	EXPECT_DEATH(
		{
			auto window = ui::make_element_by_name<ui::window>(w.s(), "tree_window");
			window->on_create(w.s());
		},
		"made once");
}

} // namespace

} // namespace element_test
