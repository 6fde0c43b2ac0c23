// Flags of particular nations and frame icons: the sphere leader's flag hides without a sphere,
// a great power past the list shows none, sprite indexes count from 1.
#include <gtest/gtest.h>

#include "gui/framework/typed_payload.hpp"
#include "tests/support/answering.hpp"
#include "tests/gui/gui_text_world.hpp"

namespace nation_icons_test {

namespace {

// Hangs flag and icon elements under a window that answers their queries with chosen ids, then
// checks what they stored or drew. Each step sets the answer or the world, calls `on_update` by
// hand and only then looks at the handle, frame or recorded drawing. The fake texture lookup gives
// 7000 plus the identity's value, so a handle can be traced to one identity with no texture
// loaded.
uint32_t fake_flag(sys::state&, dcon::national_identity_id i, uint8_t) {
	return 7000u + i.value;
}

using answering = test_support::answering<dcon::nation_id, dcon::religion_id>;

TEST(nation_flags, the_sphere_leader_flag_hides_without_a_sphere) {
	gui_test::gui_text_world w;
	auto& c = w.s().container;
	auto const member = c.create_nation();
	auto const leader = c.create_nation();
	auto const leader_identity = c.create_national_identity();
	(void)c.try_create_identity_holder(leader, leader_identity);
	w.s().ui_data.textures.flag = &fake_flag;
	answering window;
	window.value<dcon::nation_id>() = member;
	window.add_child_to_front(ui::make_element_by_name<ui::sphere_leader_flag>(w.s(), "flag_list_flag"));
	auto& flag = *static_cast<ui::sphere_leader_flag*>(window.child_at(0));

	flag.on_update(w.s());
	// Emptied just before the render, so the check below counts only what this one call draws.
	w.sink.clear();
	flag.render(w.s(), 0, 0);
	EXPECT_TRUE(w.sink.records().empty());
	EXPECT_EQ(flag.tooltip_kind(w.s()), ui::tooltip_behavior::no_tooltip);
	EXPECT_EQ(flag.test_mouse(w.s(), 1, 1, ui::mouse_probe::click), ui::message_result::unseen);

	c.nation.in_sphere_of[member] = leader;
	flag.on_update(w.s());
	EXPECT_EQ(flag.flag_texture_handle, 7000u + leader_identity.value);
	EXPECT_EQ(flag.test_mouse(w.s(), 1, 1, ui::mouse_probe::click), ui::message_result::consumed);
	w.sink.clear();
	flag.render(w.s(), 0, 0);
	EXPECT_FALSE(w.sink.records().empty());

	// A great power past the list: no identity and no flag beyond the rebels' (none here).
	window.add_child_to_front(ui::make_element_by_name<ui::great_power_flag_button>(w.s(), "flag_list_flag"));
	auto& gp = *static_cast<ui::great_power_flag_button*>(window.child_at(0));
	// Nothing here fills a ranking of nations, so index 7 has no entry and must give a null
	// nation.
	gp.gp_index = 7;
	gp.on_update(w.s());
	EXPECT_FALSE(gp.get_current_nation(w.s()));
	EXPECT_EQ(gp.flag_texture_handle, 0u);
}

TEST(nation_icons, sprite_indexes_count_from_one) {
	gui_test::gui_text_world w;
	auto& c = w.s().container;
	auto const first = c.create_religion();
	auto const third = c.create_religion();
	c.religion.icon[first] = 0;
	c.religion.icon[third] = 3;
	answering window;
	window.add_child_to_front(ui::make_element<ui::religion_icon>(w.s(), w.definition(ui::element_kind::button, 10, 10)));
	auto& icon = *static_cast<ui::religion_icon*>(window.child_at(0));
	// Icon 3 gives frame 2, and icon 0 gives frame 0 rather than -1. The 3 goes first, so the
	// second pass has to bring the frame back from 2.
	for(auto [r, f] : {std::pair{third, 2}, std::pair{first, 0}}) {
		window.value<dcon::religion_id>() = r;
		icon.on_update(w.s());
		EXPECT_EQ(icon.frame, f);
	}
	// No religion answered: the frame stays.
	window.value<dcon::religion_id>() = dcon::religion_id{};
	// Neither religion above leads to frame 5, so finding it afterwards proves that the update
	// wrote nothing.
	icon.frame = 5;
	icon.on_update(w.s());
	EXPECT_EQ(icon.frame, 5);
}

} // namespace

} // namespace nation_icons_test
