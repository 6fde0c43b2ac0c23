// The province view and the state selection's window on the fixture world: the panels the owner
// calls for, the answers to the window's queries, the close button, and a state picked from the
// selection's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "queries/province_kinds.hpp"
#include "text/names.hpp"
#include "tests/support/window_world.hpp"

namespace province_test {

namespace {

struct built_world : test_support::window_world {
	ui::element* view = nullptr;
	dcon::province_id own, foreign, unowned;

	built_world() {
		if(!*this)
			return;
		{
			// The game's texts are read from the content folder, which must be the current one.
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::start_locale(s());
		}
		auto& c = s().container;
		for(uint32_t i = 0; i < provinces::land_province_count(s()); ++i) {
			auto const p = dcon::province_id(uint16_t(i + 1));
			auto const owner = c.province_ownership.nation[p];
			auto& slot = !owner ? unowned : owner == s().local_player_nation ? own : foreign;
			if(!slot)
				slot = p;
		}
		ui::build_ingame_ui(s());
		view = ui::window_of(s(), ui::window_id::province);
	}
	ui::element* child(std::string_view name) {
		return view ? view->find_child_by_name(s(), name) : nullptr;
	}
	std::vector<std::string> shown_panels() {
		std::vector<std::string> out;
		for(auto const* name : {"province_other", "province_colony", "province_statistics", "province_buildings"})
			if(auto* e = child(name); e && e->is_visible())
				out.emplace_back(name);
		return out;
	}
};

TEST(province_view, is_made_hidden_by_the_in_game_root) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	EXPECT_EQ(w.view->parent, w.s().ui_data.root.get());
	EXPECT_FALSE(w.view->is_visible());
	ASSERT_TRUE(w.own && w.foreign && w.unowned);
}

TEST(province_view, shows_the_panels_its_owner_calls_for) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	struct panel_case {
		dcon::province_id p;
		std::vector<std::string> panels;
	};
	for(auto const& c : {panel_case{w.own, {"province_statistics", "province_buildings"}},
			panel_case{w.foreign, {"province_other"}}, panel_case{w.unowned, {"province_colony"}},
			panel_case{w.own, {"province_statistics", "province_buildings"}}}) {
		ui::set_selected_province(s, c.p);
		EXPECT_TRUE(w.view->is_visible());
		EXPECT_EQ(w.shown_panels(), c.panels) << c.p.index();
		EXPECT_EQ(ui::query_up<dcon::province_id>(s, w.child("province_view_header")), c.p);
	}
}

TEST(province_view, answers_the_owner_and_the_state_even_while_hidden) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.foreign);
	ui::set_selected_province(s, dcon::province_id{});
	EXPECT_FALSE(w.view->is_visible());
	auto* inside = w.child("province_other");
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, inside), w.foreign);
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, inside), c.province_ownership.nation[w.foreign]);
	EXPECT_EQ(ui::query_up<dcon::state_instance_id>(s, inside), c.province.state_membership[w.foreign]);
	ui::set_selected_province(s, w.unowned);
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, inside), dcon::nation_id{});
}

TEST(province_view, its_close_button_clears_the_selection_and_hides_it) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	s.map_view.selected_province = w.own;
	ui::set_selected_province(s, w.own);
	auto* close = dynamic_cast<ui::button*>(w.child("close_button"));
	ASSERT_NE(close, nullptr);
	close->button_action(s);
	EXPECT_FALSE(w.view->is_visible());
	EXPECT_FALSE(s.map_view.selected_province);
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, w.child("province_view_header")), w.own); // kept until the next
}

TEST(state_selection_window, lists_the_states_and_a_press_picks_one) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* legend = s.ui_data.select_states_root.get();
	ASSERT_NE(legend, nullptr);
	auto const& c = s.container;
	auto const first = c.province.state_membership[w.own];
	auto const second = c.province.state_membership[w.foreign];
	ASSERT_TRUE(first && second);
	auto const a = c.state_instance.definition[first];
	auto const b = c.state_instance.definition[second];
	std::vector<dcon::state_definition_id> picked;
	int cancels = 0;
	ui::start_state_selection(
		s, {a, b}, [&](sys::state&, dcon::state_definition_id d) { picked.push_back(d); }, [&](sys::state&) { ++cancels; });
	EXPECT_EQ(ui::current_scene_id(s), ui::scene_id::state_selection);
	auto* title = legend->find_child_by_name(s, "legend_title");
	auto* list = dynamic_cast<ui::container*>(legend->find_child_by_name(s, "selectable"));
	ASSERT_TRUE(title && list);
	EXPECT_EQ(dynamic_cast<ui::simple_text*>(title)->text, "Pick a state");
	// The rows from the top, each with its state's name and the owner of its first province.
	std::vector<std::string> names;
	std::vector<ui::button*> buttons;
	for(int32_t i = 0; auto* row = list->child_at(i); ++i) {
		if(auto* b = dynamic_cast<ui::button*>(row->find_child_by_name(s, "button")); b && row->is_visible()) {
			if(ui::query_up<dcon::state_definition_id>(s, b)) {
				names.push_back(b->text);
				buttons.push_back(b);
			}
		}
	}
	ASSERT_EQ(names.size(), 2u);
	EXPECT_EQ(std::vector<std::string>(names.rbegin(), names.rend()),
		(std::vector<std::string>{std::string(s.to_string_view(c.state_definition.name[a])),
			std::string(s.to_string_view(c.state_definition.name[b]))}));
	auto* b_button = buttons.front(); // rows are made front first: the last row holds the second state
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, b_button), c.province_ownership.nation[w.foreign]);
	b_button->button_action(s);
	EXPECT_EQ(picked, std::vector<dcon::state_definition_id>{b});
	EXPECT_EQ(cancels, 0);
	EXPECT_EQ(ui::current_scene_id(s), ui::scene_id::in_game);
}

} // namespace

} // namespace province_test
