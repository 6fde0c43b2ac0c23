// The front end on the fixture world: the window from its definition, the year, the list of
// playable nations with its sorts, the pick in single player and in a network game, and the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "gui/elements/flags.hpp"
#include "commands/commands.hpp"
#include "core/map_state.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/templates/piechart.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/names.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "tests/support/window_world.hpp"

namespace frontend_test {

namespace {

// The fixture world with the front end opened in it. A test asserts on the world first and on
// `frontend` next: the pointer stays null when the world failed to load, and also when the opened
// window is not of the expected type.
struct frontend_world : test_support::window_world {
	ui::frontend_window* frontend = nullptr;
	frontend_world() {
		if(!*this)
			return;
		frontend = dynamic_cast<ui::frontend_window*>(open(ui::window_id::frontend));
	}
	// Finds a descendant by name and casts it. Null means either that no element has the name or
	// that the element found is of another type, so a non-null result checks both.
	template<typename T>
	T* child(ui::element& in, std::string_view name) {
		return dynamic_cast<T*>(in.find_child_by_name(s(), name));
	}
	// Empties both queues, so a call returns just what was posted since the previous call, and
	// checking for an empty result also clears the way for the next step. Commands of the local
	// queue come before the outgoing ones, whatever order they were posted in.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		while(s().network_data.outgoing_commands.pop(r))
			out.push_back(r);
		return out;
	}
	// The expected list, built without the code under test: valid nations with at least one
	// province, in rising id order. Id values start at 1, as 0 stands for no nation, hence index 0
	// gives id 1.
	std::vector<dcon::nation_id> owners() {
		std::vector<dcon::nation_id> out;
		auto& c = s().container;
		for(uint32_t i = 0; i < c.nation_size(); ++i) {
			dcon::nation_id const n(uint16_t(i + 1));
			if(c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
				out.push_back(n);
		}
		return out;
	}
};

TEST(frontend, opens_from_the_fixture_and_shows_the_year_and_the_players_nation) {
	frontend_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.frontend, nullptr);
	auto* year = w.child<ui::world_year_text>(*w.frontend, "year_label");
	ASSERT_NE(year, nullptr);
	year->on_update(w.s());
	auto const y = w.s().current_date.to_ymd(w.s().start_date).year;
	EXPECT_EQ(year->text, "The world in " + std::to_string(y));
	EXPECT_NE(w.child<ui::start_game_button>(*w.frontend, "play_button"), nullptr);
	EXPECT_NE(w.child<ui::playable_countries_window>(*w.frontend, "playable_countries_window"), nullptr);
	// The read-me stands where the GUI places the chat log.
	EXPECT_EQ(w.frontend->find_child_by_name(w.s(), "chatlog"), nullptr);
	EXPECT_NE(w.frontend->find_child_by_name(w.s(), "bramo_readme_text"), nullptr);
	// The query starts at the label, not at the window, so it also checks that an element inside
	// the front end can reach the player's nation.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), year), w.s().local_player_nation);
}

TEST(frontend_nations, only_owners_are_listed_and_each_key_sorts_its_way) {
	frontend_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const owners = w.owners();
	ASSERT_GE(owners.size(), 2u);
	// The value 9 matches none of the sort keys used here. Comparing whole vectors checks
	// membership and order together, as owners() walks the ids upwards.
	EXPECT_EQ(ui::playable_nations(s, ui::playable_sort(9)), owners) << "another key keeps id order";
	auto const by_name = ui::playable_nations(s, ui::playable_sort::by_name);
	ASSERT_EQ(by_name.size(), owners.size());
	EXPECT_TRUE(std::is_sorted(by_name.begin(), by_name.end(),
			[&](dcon::nation_id a, dcon::nation_id b) { return ui::compare_nation_names(s, a, b); }));
	// Ranks: smaller first; ties keep id order.
	for(size_t i = 0; i < owners.size(); ++i) {
		// Military ranks run against id order: with three owners they get 3, 2, 1, so the last
		// owner must come first. The prestige ranks are all equal, which leaves the tie rule alone
		// to decide that order.
		c.nation.military_rank[owners[i]] = uint16_t(owners.size() - i);
		c.nation.prestige_rank[owners[i]] = 1;
	}
	auto const by_military = ui::playable_nations(s, ui::playable_sort::by_military_rank);
	EXPECT_EQ(by_military.front(), owners.back());
	EXPECT_EQ(by_military.back(), owners.front());
	EXPECT_EQ(ui::playable_nations(s, ui::playable_sort::by_prestige_rank), owners);
	// A nation without provinces is not listed.
	auto const gone = owners.front();
	// The provinces are gathered before any is released, because clearing an owner changes the
	// very relation the loop walks. The same list later gives them back.
	std::vector<dcon::province_id> taken;
	for(auto o : c.province_ownership_of_nation(gone))
		taken.push_back(dcon::province_id(o));
	for(auto p : taken)
		c.province_ownership_set_nation(p, dcon::nation_id{});
	auto const after = ui::playable_nations(s, ui::playable_sort(9));
	EXPECT_EQ(std::find(after.begin(), after.end(), gone), after.end());
	for(auto p : taken)
		c.province_ownership_set_nation(p, gone);
}

TEST(frontend_nations, the_list_and_its_sort_buttons) {
	frontend_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_NE(w.frontend, nullptr);
	auto* countries = w.child<ui::playable_countries_window>(*w.frontend, "playable_countries_window");
	ASSERT_NE(countries, nullptr);
	auto* list = w.child<ui::playable_countries_listbox>(*countries, "playable_countries_list");
	auto* prestige = w.child<ui::action_button>(*countries, "lobby_sort_prestige");
	ASSERT_NE(list, nullptr);
	ASSERT_NE(prestige, nullptr);
	list->on_update(s);
	// Before any sort button is pressed the list is in name order.
	EXPECT_EQ(list->items, ui::playable_nations(s, ui::playable_sort::by_name));
	EXPECT_FALSE(list->rows.empty());
	// No update is sent after the press: the button itself must both store the key in the window
	// and refill the list.
	prestige->button_action(s);
	EXPECT_EQ(countries->sort_key, ui::playable_sort::by_prestige_rank);
	auto const once = list->items;
	EXPECT_EQ(once, ui::playable_nations(s, ui::playable_sort::by_prestige_rank));
	prestige->button_action(s);
	EXPECT_EQ(list->items, once) << "no toggling of direction";
	// Each shown row shows its nation's flag beside its name.
	int32_t flags = 0;
	for(auto* row : list->rows) {
		// Rows beyond the end of the list are hidden and hold no nation to compare.
		if(!row->is_visible())
			continue;
		auto* flag = dynamic_cast<ui::flag_button*>(row->find_child_by_name(s, "playable_countries_flag"));
		ASSERT_NE(flag, nullptr);
		// An identity and its holder relation share one id value, so the relation's id converts
		// straight to the identity whose flag is due. The next check is needed because two empty
		// ids would compare equal.
		EXPECT_EQ(flag->get_current_nation(s), dcon::national_identity_id(s.container.identity_holder_of_nation(row->content).value));
		EXPECT_TRUE(flag->get_current_nation(s));
		++flags;
	}
	// The shorter of the two decides: 3 nations on 10 rows show 3 flags, 20 nations on 10 rows
	// show 10.
	EXPECT_EQ(size_t(flags), std::min(list->items.size(), list->rows.size()));
}

TEST(frontend_pick, single_player_takes_the_nation_at_once_and_a_network_game_posts_it) {
	frontend_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const owners = w.owners();
	ASSERT_GE(owners.size(), 2u);
	auto const first = owners[0];
	auto const second = owners[1];
	ui::pick_nation(s, first);
	EXPECT_EQ(s.local_player_nation, first);
	// The nation already held is refused as a pick, while another free one is allowed.
	EXPECT_FALSE(ui::can_pick_nation(s, first));
	EXPECT_TRUE(ui::can_pick_nation(s, second));
	ui::pick_nation(s, second);
	EXPECT_EQ(s.local_player_nation, second);
	// The pick moves the player mark along with the local nation: the new one gains it and the old
	// one loses it, otherwise the old nation would go on counting as taken.
	EXPECT_TRUE(c.nation.is_player_controlled.get(second));
	EXPECT_FALSE(c.nation.is_player_controlled.get(first));
	EXPECT_TRUE(w.posted().empty());
	// In a network game: one command, nothing changed here.
	s.network_mode = sys::network_mode_type::host;
	ui::pick_nation(s, first);
	// The local nation must stay as it was until the command is carried out, and the command's
	// source is therefore the nation held before the pick.
	EXPECT_EQ(s.local_player_nation, second);
	auto const posted = w.posted();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::notify_player_picks_nation));
	EXPECT_EQ(posted[0].source, second);
	// The picked id travels in the first two payload bytes, low byte first: an id of 258 is stored
	// as 2, 1 and read back as 2 + 1 * 256.
	EXPECT_EQ(uint16_t(posted[0].data[0] | posted[0].data[1] << 8), first.value);
	// A nation another player holds cannot be picked.
	c.nation.is_player_controlled.set(first, true);
	// The mark is set by hand above, since the command posted earlier was only taken off the queue
	// and never carried out.
	EXPECT_FALSE(ui::can_pick_nation(s, first));
	ui::pick_nation(s, first);
	EXPECT_TRUE(w.posted().empty());
	s.network_mode = sys::network_mode_type::single_player;
}

TEST(frontend_start, the_start_posts_once_opens_the_first_view_and_a_client_never_posts) {
	frontend_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_NE(w.frontend, nullptr);
	auto* play = w.child<ui::start_game_button>(*w.frontend, "play_button");
	ASSERT_NE(play, nullptr);
	auto const player = s.local_player_nation;
	// Without a nation there is nobody to start as, so the update must disable the button; putting
	// the nation back and updating again must enable it.
	s.local_player_nation = dcon::nation_id{};
	play->on_update(s);
	EXPECT_TRUE(play->disabled);
	s.local_player_nation = player;
	play->on_update(s);
	EXPECT_FALSE(play->disabled);
	// The start opens the player's first view: on the capital, at one zoom whatever the zoom before.
	auto const capital = s.container.nation.capital[player];
	float first_zoom = 0.0f;
	// Two passes from different zooms. The first records the zoom that the start chose, with 0
	// meaning none recorded yet, and the second must arrive at the same one.
	for(float const zoom_before : {2.0f, 12.0f}) {
		s.map_view.zoom = zoom_before;
		s.map_view.camera_position = glm::vec2(0.5f, 0.5f);
		play->button_action(s);
		// The camera can be checked only with a capital and a map that has a size, which also
		// keeps the division below from a zero height. The posted command is checked either way.
		if(capital && s.world_map.size_x != 0 && s.world_map.size_y != 0) {
			auto const mid = s.container.province.mid_point[capital];
			// Map rows and camera run in opposite vertical directions: a capital at y 250 on a map
			// 1000 high puts the camera at 1 - 0.25 = 0.75.
			EXPECT_FLOAT_EQ(s.map_view.camera_position.y, std::clamp(1.0f - mid.y / float(s.world_map.size_y), 0.0f, 1.0f));
			if(first_zoom == 0.0f)
				first_zoom = s.map_view.zoom;
			EXPECT_FLOAT_EQ(s.map_view.zoom, first_zoom) << zoom_before;
		}
		// Draining the queues in each pass is what lets the count be exactly one per press.
		auto const posted = w.posted();
		ASSERT_EQ(posted.size(), 1u);
		EXPECT_EQ(posted[0].type, uint8_t(command::command_type::notify_start_game));
		EXPECT_EQ(posted[0].source, player);
	}
	s.network_mode = sys::network_mode_type::client;
	play->button_action(s);
	EXPECT_TRUE(w.posted().empty());
	s.network_mode = sys::network_mode_type::single_player;
}

// The host's greying and its tooltip, and a client's progress, read only what the network pass
// published: the live slots and stream fields are left untouched here and must not matter.
TEST(frontend_start, the_host_waits_for_pending_clients_and_a_client_shows_its_download) {
	frontend_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* play = w.child<ui::start_game_button>(*w.frontend, "play_button");
	ASSERT_NE(play, nullptr);
	// Lays the tooltip out in a box of 1000 by 1000 and joins its chunks with spaces. A tooltip
	// that writes nothing gives an empty string. A name of several words may be split over chunks,
	// so the tests look for one word.
	auto tooltip = [&] {
		text::layout l;
		text::layout_parameters p;
		p.right = 1000;
		p.bottom = 1000;
		p.font_id = s.ui_data.tooltip_font;
		text::multi_column_layout writer(s, l, p, 10);
		play->fill_tooltip(s, 0, 0, writer);
		std::string t;
		test_support::glyph_text glyphs;
		for(auto const& c : l.chunks)
			t += glyphs.of(c, s, p.font_id) + ' ';
		return t;
	};
	auto const a = s.local_player_nation;
	ASSERT_TRUE(a);
	std::string a_name = text::key_to_plain_string(s, text::get_name(s, a));
	// With no space in the name, find gives npos and substr keeps the whole name.
	a_name = a_name.substr(0, a_name.find(' ')); // its first word stands in one piece of the text
	ASSERT_FALSE(a_name.empty());
	auto& slots = s.network_data.published_slots;

	s.network_mode = sys::network_mode_type::host;
	EXPECT_FALSE(ui::any_client_pending(s));
	EXPECT_EQ(tooltip(), "");
	slots[3].playing_as.store(a.value); // connected, everything received
	EXPECT_FALSE(ui::any_client_pending(s));
	slots[7].has_unsent.store(1); // bytes waiting for a slot that is not connected: not pending
	EXPECT_FALSE(ui::any_client_pending(s));
	// A slot is pending only when both hold: a nation id other than 0 in `playing_as` and the
	// unsent mark. Slots 3 and 7 have each shown one half alone.
	slots[3].has_unsent.store(1);
	EXPECT_TRUE(ui::any_client_pending(s));
	std::string const pending = tooltip();
	EXPECT_NE(pending.find(a_name), std::string::npos) << pending;
	// A click on the greyed-looking button still starts: only the drawing is greyed.
	play->on_update(s);
	EXPECT_FALSE(play->disabled);
	play->button_action(s);
	auto const posted = w.posted();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::notify_start_game));
	slots[3].has_unsent.store(0);
	slots[3].playing_as.store(0);
	slots[7].has_unsent.store(0);

	s.network_mode = sys::network_mode_type::client;
	struct row {
		uint64_t received, total;
		std::string shown;
	};
	// Received and total bytes with the text due, always two decimals: 1810 of 4000 is 0.4525,
	// shown as 45.25%.
	row const rows[] = {
		{0, 0, "0.00%"}, // the size is not published yet: no division by zero
		{0, 4000, "0.00%"},
		{1810, 4000, "45.25%"},
		{4000, 4000, "100.00%"},
	};
	for(auto const& r : rows) {
		s.network_data.published_save_received.store(r.received);
		s.network_data.published_save_total.store(r.total);
		EXPECT_EQ(ui::save_progress_text(s), r.shown) << r.received << " of " << r.total;
	}
	// The streaming tooltip, and no host text on a client even with pending slots published.
	slots[2].playing_as.store(a.value);
	slots[2].has_unsent.store(1);
	// The field is a plain byte, so the test stores to it through an atomic_ref.
	std::atomic_ref<uint8_t>(s.network_data.save_stream).store(1);
	std::string const streaming = tooltip();
	EXPECT_FALSE(streaming.empty());
	EXPECT_EQ(streaming.find(a_name), std::string::npos) << streaming;
	play->on_update(s);
	EXPECT_TRUE(play->disabled);
	std::atomic_ref<uint8_t>(s.network_data.save_stream).store(0);
	slots[2].playing_as.store(0);
	slots[2].has_unsent.store(0);
	s.network_mode = sys::network_mode_type::single_player;
	EXPECT_EQ(tooltip(), "");
}

TEST(frontend_panel, three_charts_one_spacing_apart_and_the_panel_follows_the_pick) {
	frontend_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ASSERT_NE(w.frontend, nullptr);
	auto* panel = w.child<ui::selected_nation_panel>(*w.frontend, "singleplayer");
	ASSERT_NE(panel, nullptr);
	// The chart comes first in the fixture: its width sets the spacing.
	std::vector<ui::element*> charts;
	// child_at gives null past the last child, which ends the loop. A chart is known by its type,
	// one for each of the three kinds of id.
	for(int32_t i = 0; auto* c = panel->child_at(i); ++i)
		if(dynamic_cast<ui::piechart<dcon::culture_id>*>(c) || dynamic_cast<ui::piechart<dcon::ideology_id>*>(c) ||
				dynamic_cast<ui::piechart<dcon::pop_type_id>*>(c))
			charts.push_back(c);
	ASSERT_EQ(charts.size(), 3u);
	int32_t const spacing = panel->chart_spacing;
	EXPECT_EQ(spacing, charts[0]->base_data.size_x + 4);
	std::vector<int32_t> xs;
	for(auto* c : charts)
		xs.push_back(c->base_data.position_x);
	// Child order need not be left to right, so the positions are sorted before the gaps are
	// measured.
	std::sort(xs.begin(), xs.end());
	EXPECT_EQ(xs[1] - xs[0], spacing);
	EXPECT_EQ(xs[2] - xs[1], spacing);
	// The overlays lie above the charts: in front of them among the children.
	ASSERT_NE(panel->left_overlay, nullptr);
	ASSERT_NE(panel->middle_overlay, nullptr);
	// The place among the panel's children, where a lower index lies further in front; -1 for an
	// element that is not a child.
	auto index_of = [&](ui::element* e) {
		for(int32_t i = 0; auto* c = panel->child_at(i); ++i)
			if(c == e)
				return i;
		return -1;
	};
	for(auto* c : charts)
		EXPECT_LT(index_of(panel->middle_overlay), index_of(c));
	// A pick refreshes the name at once.
	auto const owners = w.owners();
	ASSERT_GE(owners.size(), 2u);
	// Two picks in a row make the second a real change, whichever nation the player began with.
	ui::pick_nation(s, owners[0]);
	ui::pick_nation(s, owners[1]);
	panel->dispatch_update(s);
	auto* label = w.child<ui::simple_text>(*panel, "selected_nation_label");
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(label->text, text::key_to_plain_string(s, text::get_name(s, owners[1])));
}

} // namespace

} // namespace frontend_test
