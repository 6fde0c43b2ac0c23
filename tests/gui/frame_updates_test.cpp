// The routing of notifications by the player's message settings, the info popup's hand-over between
// threads, the front-end roots and scale, and the nation lists' filters and sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/frame/popup.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "network/save_stream.hpp"
#include "serialization/checksum.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/property_mask.hpp"
#include "tests/gui/gui_world.hpp"

namespace frame_updates_test {

namespace {

using gui_test::gui_world;
namespace mh = sys::message_handling;

dcon::nation_id nation(uint32_t i) {
	return dcon::nation_id::from_index(int32_t(i));
}

struct notices : ::testing::Test {
	gui_world w;
	sys::state& s = w.s();
	void SetUp() override {
		for(int i = 0; i < 4; ++i)
			(void)s.container.create_nation();
		s.container.nation.is_interesting.set(nation(1), true);
		auto& u = s.user_settings;
		u.self_message_settings.fill(0);
		u.interesting_message_settings.fill(0);
		u.other_message_settings.fill(0);
		s.local_player_nation = nation(0);
	}
	notification::message message(uint8_t type, dcon::nation_id a, dcon::nation_id b = {}, dcon::nation_id c = {}) {
		notification::message m;
		m.type = type;
		m.source = a;
		m.target = b;
		m.third = c;
		return m;
	}
};

TEST_F(notices, each_nation_of_a_message_reads_its_own_array_and_the_bits_combine) {
	auto& u = s.user_settings;
	// Type 3 consults settings 4 (first nation) and 5 (second nation).
	u.self_message_settings[4] = mh::log;
	u.interesting_message_settings[5] = mh::sound;
	u.other_message_settings[5] = mh::popup;
	u.other_message_settings[4] = mh::pause;
	EXPECT_EQ(ui::notification_handling(s, message(3, nation(0), nation(1))), mh::log | mh::sound);
	EXPECT_EQ(ui::notification_handling(s, message(3, nation(2), nation(3))), mh::pause | mh::popup);
	// Type 26 consults only its second nation (setting 30); type 49 all three.
	u.self_message_settings[30] = mh::popup;
	EXPECT_EQ(ui::notification_handling(s, message(26, nation(2), nation(0))), mh::popup);
	u.interesting_message_settings[69] = mh::sound;
	EXPECT_EQ(ui::notification_handling(s, message(49, nation(2), nation(2), nation(1))), mh::sound);
	// A type past the table consults nothing.
	EXPECT_EQ(ui::notification_handling(s, message(200, nation(0))), 0);
}

TEST_F(notices, an_observer_is_never_the_nation_of_a_message_about_nobody) {
	auto& u = s.user_settings;
	u.self_message_settings[3] = mh::popup | mh::pause | mh::sound; // type 2: popup, pause and sound for the player
	u.other_message_settings[3] = mh::log;
	s.local_player_nation = dcon::nation_id{};
	auto const out = ui::route_notification(s, message(2, dcon::nation_id{}));
	EXPECT_TRUE(out.logged);
	EXPECT_FALSE(out.popped_up);
	EXPECT_FALSE(out.paused);
	EXPECT_EQ(s.paused_by_popup.load(), 0);
}

// This world has no message popup: a message set to pop up and pause goes to the log instead, since
// nothing could release the hold. Event messages never pop up.
TEST_F(notices, without_a_popup_a_pausing_message_is_logged_and_holds_nothing) {
	auto& u = s.user_settings;
	u.self_message_settings[0] = mh::popup | mh::pause | mh::sound;            // type 0, the revolt, with its sound
	u.self_message_settings[24] = mh::log | mh::popup | mh::pause | mh::sound; // type 20, an event message
	u.self_message_settings[11] = mh::pause;                                   // type 7: pause without the popup
	auto out = ui::route_notification(s, message(0, nation(0)));
	EXPECT_TRUE(out.logged);
	EXPECT_FALSE(out.popped_up);
	EXPECT_FALSE(out.paused);
	EXPECT_TRUE(out.sound);
	EXPECT_EQ(s.paused_by_popup.load(), 0);

	out = ui::route_notification(s, message(20, nation(0)));
	EXPECT_TRUE(out.logged);
	EXPECT_FALSE(out.popped_up);
	EXPECT_FALSE(out.paused);

	out = ui::route_notification(s, message(7, nation(0)));
	EXPECT_FALSE(out.logged);
	EXPECT_FALSE(out.paused);
	EXPECT_EQ(s.paused_by_popup.load(), 0);
}

TEST_F(notices, the_update_drains_the_rings_only_in_game_and_takes_the_refresh_flag) {
	s.user_settings.self_message_settings[0] = mh::popup | mh::pause;
	ASSERT_TRUE(s.notification_queue.push(message(0, nation(0))));
	s.ui_refresh_requested.store(1);
	ui::switch_scene(s, ui::scene_id::nation_picking);
	ui::update_ui_from_game(s);
	EXPECT_EQ(s.ui_refresh_requested.load(), 0);
	EXPECT_EQ(s.notification_queue.read_available(), 1u);
	EXPECT_EQ(s.paused_by_popup.load(), 0);

	ui::switch_scene(s, ui::scene_id::in_game);
	// The first switch into the game asks for the refresh that builds its interface: set aside here.
	EXPECT_EQ(s.ui_refresh_requested.exchange(0), 1);
	ui::update_ui_from_game(s); // no refresh asked for: nothing is drained
	EXPECT_EQ(s.notification_queue.read_available(), 1u);
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	EXPECT_EQ(s.notification_queue.read_available(), 0u);
	EXPECT_EQ(s.paused_by_popup.load(), 0) << "no popup here could release a hold";
}

// Every column of the container, the ones no save holds included.
sys::checksum_key container_digest(sys::state const& s) {
	dcon::property_mask all;
	dcon::make_save_mask(all);
	dcon::property_mask unsaved;
	dcon::make_unsaved_mask(unsaved);
	for(uint32_t bit = 0; bit < dcon::property_mask_bit_count; ++bit) {
		if(unsaved.test(bit))
			all.set(bit);
	}
	std::vector<uint8_t> bytes(size_t(dcon::serialize_size(s.container, all)));
	uint8_t* cursor = bytes.data();
	dcon::serialize(s.container, cursor, all);
	return sys::blake2b_512(bytes.data(), bytes.size());
}

// The interface reads the game under the shared hold and changes it only by commands: an update
// with scores that the day has not ranked yet leaves the ranks and lists as they were.
TEST_F(notices, the_update_changes_no_game_data) {
	auto& c = s.container;
	for(uint32_t i = 0; i < 4; ++i) {
		c.nation.owned_province_count[nation(i)] = 1;
		c.nation.industrial_score[nation(i)] = uint16_t(10 * i);
		c.nation.military_score[nation(i)] = uint16_t(40 - 10 * i);
	}
	auto const lists = [&] {
		return std::vector{ s.nations_by_industrial_score, s.nations_by_military_score, s.nations_by_prestige };
	};
	auto const checksum = network::state_checksum(s);
	auto const digest = container_digest(s);
	auto const before = lists();
	ui::switch_scene(s, ui::scene_id::in_game);
	s.ui_refresh_requested.store(1);
	ui::update_ui_from_game(s);
	EXPECT_EQ(s.ui_refresh_requested.load(), 0); // the update ran
	EXPECT_TRUE(network::state_checksum(s) == checksum);
	EXPECT_TRUE(container_digest(s) == digest);
	EXPECT_EQ(lists(), before);
	EXPECT_EQ(c.nation.industrial_rank[nation(3)], 0);
}

// A window definition named "defaultinfodialog", indexed by name.
void add_info_dialog(gui_world& w) {
	auto& s = w.s();
	ui::element_definition d{};
	d.type = uint8_t(ui::element_kind::window);
	d.flags = ui::flag_top_level;
	d.size_x = 200;
	d.size_y = 100;
	auto const key = s.add_key_win1252("defaultinfodialog");
	d.name = key.value;
	auto const id = w.add_definition(d);
	s.ui_data.defs_by_name[key] = id;
}

ui::info_popup* shown_popup(sys::state& s) {
	auto* popup = static_cast<ui::info_popup*>(ui::window_of(s, ui::window_id::info_popup));
	return popup && popup->is_visible() ? popup : nullptr;
}

// Two notices raised before a frame: the first is shown, the second after the player closed it; a
// notice raised while one is shown waits the same way.
TEST(info_popup, notices_are_shown_one_after_another_and_wait_while_the_scene_has_no_root) {
	gui_world w;
	auto& s = w.s();
	add_info_dialog(w);
	ui::switch_scene(s, ui::scene_id::nation_picking); // no nation-picking root in the fixture
	ui::set_pending_popup(s, "first", "one");
	ui::set_pending_popup(s, "Network Error", "the host left");
	ui::make_info_popup(s);
	EXPECT_EQ(ui::window_of(s, ui::window_id::info_popup), nullptr);
	EXPECT_TRUE(s.ui_data.popup_pending);

	ui::switch_scene(s, ui::scene_id::in_game);
	ui::make_info_popup(s);
	auto* popup = shown_popup(s);
	ASSERT_NE(popup, nullptr);
	EXPECT_EQ(popup->title_text, "first");
	EXPECT_EQ(popup->description_text, "one");
	EXPECT_EQ(s.ui_data.root->child_at(0), popup);
	ui::make_info_popup(s); // still open: the second waits
	EXPECT_EQ(popup->title_text, "first");
	EXPECT_TRUE(s.ui_data.popup_pending);

	popup->set_visible(s, false); // the player closes it
	ui::make_info_popup(s);
	ASSERT_EQ(shown_popup(s), popup);
	EXPECT_EQ(popup->title_text, "Network Error");
	EXPECT_EQ(popup->description_text, "the host left");
	EXPECT_FALSE(s.ui_data.popup_pending);

	ui::set_pending_popup(s, "again", "two");
	ui::make_info_popup(s);
	EXPECT_EQ(popup->title_text, "Network Error");
	popup->set_visible(s, false);
	ui::make_info_popup(s);
	ASSERT_EQ(shown_popup(s), popup);
	EXPECT_EQ(popup->title_text, "again");
	EXPECT_EQ(popup->description_text, "two");
	popup->set_visible(s, false);
	ui::make_info_popup(s);
	EXPECT_EQ(shown_popup(s), nullptr);
}

// Past eight unread notices the oldest goes, named on standard error; the rest keep their order.
TEST(info_popup, past_its_bound_the_oldest_notice_is_dropped_and_named) {
	gui_world w;
	auto& s = w.s();
	add_info_dialog(w);
	ui::switch_scene(s, ui::scene_id::in_game);
	testing::internal::CaptureStderr();
	for(int i = 1; i <= 10; ++i)
		ui::set_pending_popup(s, "notice " + std::to_string(i), "text " + std::to_string(i));
	auto const written = testing::internal::GetCapturedStderr();
	EXPECT_NE(written.find("not shown: notice 1\n"), std::string::npos) << written;
	EXPECT_NE(written.find("not shown: notice 2\n"), std::string::npos) << written;
	EXPECT_EQ(written.find("not shown: notice 3\n"), std::string::npos) << written;
	std::vector<std::string> shown;
	for(int i = 0; i < 12; ++i) {
		ui::make_info_popup(s);
		if(auto* popup = shown_popup(s)) {
			shown.push_back(popup->title_text + "/" + popup->description_text);
			popup->set_visible(s, false);
		}
	}
	std::vector<std::string> expected;
	for(int i = 3; i <= 10; ++i)
		expected.push_back("notice " + std::to_string(i) + "/text " + std::to_string(i));
	EXPECT_EQ(shown, expected);
}

TEST(info_popup, without_its_definition_a_request_is_dropped) {
	gui_world w;
	auto& s = w.s();
	ui::switch_scene(s, ui::scene_id::in_game);
	ui::set_pending_popup(s, "t", "x");
	ui::make_info_popup(s);
	EXPECT_FALSE(s.ui_data.popup_pending);
	EXPECT_EQ(ui::window_of(s, ui::window_id::info_popup), nullptr);
}

// Requests from another thread while frames show them: the texts are never torn (a shown title
// always comes with its own text). Run under the thread sanitizer this also checks the lock.
TEST(info_popup, requests_from_another_thread_arrive_whole) {
	gui_world w;
	auto& s = w.s();
	add_info_dialog(w);
	ui::switch_scene(s, ui::scene_id::in_game);
	testing::internal::CaptureStderr(); // every request, and those past the bound, are written there
	std::thread writer([&s] {
		for(int i = 0; i < 2000; ++i) {
			auto const n = std::to_string(i);
			ui::set_pending_popup(s, "title " + n, std::string(40, 'x') + n);
		}
	});
	int mismatched = 0;
	for(int i = 0; i < 2000; ++i) {
		ui::make_info_popup(s);
		if(auto* popup = static_cast<ui::info_popup*>(ui::window_of(s, ui::window_id::info_popup))) {
			auto const& t = popup->title_text;
			auto const& d = popup->description_text;
			if(t.size() > 6 && d.substr(40) != t.substr(6))
				++mismatched;
			popup->set_visible(s, false); // read: the next frame shows the next one
		}
	}
	writer.join();
	(void)testing::internal::GetCapturedStderr();
	EXPECT_EQ(mismatched, 0);
}

TEST(front_end_roots, the_definitions_are_adjusted_and_the_scale_divides_the_window) {
	gui_world w;
	auto& s = w.s();
	// "ledger" is missing from the fixture: the other windows are still made movable.
	ui::element_definition d{};
	d.type = uint8_t(ui::element_kind::window);
	d.flags = ui::flag_top_level;
	auto const key = s.add_key_win1252("province_view");
	d.name = key.value;
	auto const id = w.add_definition(d);
	s.ui_data.defs_by_name[key] = id;
	auto const before = s.ui_definitions.gui.size();
	ui::create_ui_roots(s);
	EXPECT_EQ(s.ui_definitions.gui.size(), before);
	EXPECT_NE(s.ui_definitions.gui[size_t(id.index())].data.window.window_flags & ui::window_moveable, 0);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political);
	EXPECT_FALSE(s.ui_data.nation_picker_root); // no "lobby" in the fixture

	s.window_size.x_size = 1920;
	s.window_size.y_size = 1080;
	ui::set_ui_scale(s, 2.0f);
	EXPECT_EQ(s.ui_data.root->base_data.size_x, 960);
	EXPECT_EQ(s.ui_data.root->base_data.size_y, 540);
	// A scale that is not usable counts as 1 for the sizes.
	ui::set_ui_scale(s, 0.0f);
	EXPECT_EQ(s.ui_data.root->base_data.size_x, 1920);
}

// A top-level window definition of that name, indexed by name.
ui::element_definition_id add_window(gui_world& w, std::string_view name) {
	auto& s = w.s();
	ui::element_definition d{};
	d.type = uint8_t(ui::element_kind::window);
	d.flags = ui::flag_top_level;
	d.size_x = 300;
	d.size_y = 200;
	auto const key = s.add_key_win1252(name);
	d.name = key.value;
	auto const id = w.add_definition(d);
	s.ui_data.defs_by_name[key] = id;
	return id;
}

TEST(front_end_roots, the_lobby_becomes_the_nation_picking_root_with_its_console_and_lobby_window) {
	for(auto const mode : { sys::network_mode_type::single_player, sys::network_mode_type::host }) {
		gui_world w;
		auto& s = w.s();
		s.network_mode = mode;
		add_window(w, "lobby");
		add_window(w, "console_wnd");
		add_window(w, "ingame_lobby_window");
		ui::create_ui_roots(s);
		auto* root = s.ui_data.nation_picker_root.get();
		ASSERT_NE(root, nullptr);
		EXPECT_EQ(ui::window_of(s, ui::window_id::frontend), root); // the registry's front end
		auto* console = ui::window_of(s, ui::window_id::frontend_console);
		auto* chat = ui::window_of(s, ui::window_id::frontend_chat);
		ASSERT_NE(console, nullptr);
		ASSERT_NE(chat, nullptr);
		EXPECT_EQ(root->child_at(0), chat); // added last: in front
		EXPECT_EQ(root->child_at(1), console);
		EXPECT_FALSE(console->is_visible());
		EXPECT_EQ(chat->is_visible(), mode != sys::network_mode_type::single_player);
		// Made again, the old root goes and nothing points into it.
		s.ui_data.under_mouse = console;
		ui::create_ui_roots(s);
		EXPECT_EQ(s.ui_data.under_mouse, nullptr);
		ASSERT_NE(s.ui_data.nation_picker_root.get(), nullptr);
		EXPECT_EQ(ui::window_of(s, ui::window_id::frontend), s.ui_data.nation_picker_root.get());
		ASSERT_NE(ui::window_of(s, ui::window_id::frontend_console), nullptr);
		EXPECT_EQ(ui::window_of(s, ui::window_id::frontend_console)->parent, s.ui_data.nation_picker_root.get());
	}
}

struct lists : ::testing::Test {
	gui_world w;
	sys::state& s = w.s();
	void SetUp() override {
		for(int i = 0; i < 5; ++i)
			(void)s.container.create_nation();
		s.local_player_nation = nation(0);
	}
	std::vector<dcon::nation_id> all() const {
		return { nation(1), nation(2), nation(3), nation(4) };
	}
	void relation(uint32_t a, uint32_t b, float v) {
		s.container.diplomatic_relation.value[s.container.create_diplomatic_relation(nation(a), nation(b))] = v;
	}
	static std::vector<uint32_t> indices(std::vector<dcon::nation_id> const& v) {
		std::vector<uint32_t> r;
		for(auto n : v)
			r.push_back(uint32_t(n.index()));
		return r;
	}
};

TEST_F(lists, sort_keys_order_by_their_value_keep_ties_and_put_nan_last) {
	auto& c = s.container;
	c.nation.industrial_rank[nation(1)] = 3;
	c.nation.industrial_rank[nation(2)] = 1;
	c.nation.industrial_rank[nation(3)] = 4;
	c.nation.industrial_rank[nation(4)] = 2;
	relation(0, 1, 10.0f);
	relation(0, 2, std::nanf(""));
	relation(0, 3, 10.0f);
	relation(0, 4, 50.0f);
	c.nation.in_sphere_of[nation(1)] = nation(2);
	c.nation.in_sphere_of[nation(3)] = nation(4);
	struct row {
		char const* what;
		uint8_t key;
		bool in_order;
		std::vector<uint32_t> order;
	} const rows[] = {
		{ "industrial rank", 2, true, { 2, 4, 1, 3 } },
		{ "industrial rank reversed: the lowest ranked first", 2, false, { 3, 1, 4, 2 } },
		{ "relation: descending, the tie keeps its order, NaN last", 6, true, { 4, 1, 3, 2 } },
		{ "sphere leader descending, outside any sphere last", 1, true, { 3, 1, 2, 4 } },
		{ "an unknown key keeps the order", 0x20, true, { 1, 2, 3, 4 } },
		{ "an unknown key still reverses", 0x20, false, { 4, 3, 2, 1 } },
	};
	for(auto const& r : rows) {
		auto v = all();
		ui::sort_nations_by(s, v, r.key, r.in_order);
		EXPECT_EQ(indices(v), r.order) << r.what;
	}
}

// A great power's influence sorts descending; the many nations it has no influence over keep the
// list's order (a sort that is not stable shuffles them among themselves).
TEST_F(lists, a_great_powers_influence_sorts_descending_and_keeps_the_order_of_ties) {
	auto& c = s.container;
	for(int i = 0; i < 60; ++i)
		(void)c.create_nation();
	auto const gp = nation(0);
	c.nation.is_great_power.set(gp, true);
	s.nations_by_rank = { gp };
	c.gp_relationship.influence[c.create_gp_relationship(nation(7), gp)] = 5.0f;
	c.gp_relationship.influence[c.create_gp_relationship(nation(30), gp)] = 9.0f;
	c.gp_relationship.influence[c.create_gp_relationship(nation(41), gp)] = 5.0f;
	std::vector<dcon::nation_id> v;
	for(uint32_t i = 1; i < c.nation_size(); ++i)
		v.push_back(nation(i));
	ui::sort_nations_by(s, v, 0x40, true);
	std::vector<uint32_t> expected = { 30, 7, 41 };
	for(uint32_t i = 1; i < c.nation_size(); ++i)
		if(i != 7 && i != 30 && i != 41)
			expected.push_back(i);
	EXPECT_EQ(indices(v), expected);
}

// The name sort with its names kept between sorts orders as a stable sort comparing the names made
// afresh (byte order, ties in the list's order, a nation without a name first), and stays so when a
// government change renames a nation and when a name's text changes.
TEST_F(lists, kept_names_sort_as_names_made_afresh_through_a_rename_and_a_new_text) {
	auto& c = s.container;
	if(s.locale_text_buffer.empty())
		s.locale_text_buffer.push_back(0);
	auto localise = [&](std::string const& key, std::string_view text) {
		auto const k = s.add_key_utf8(key);
		s.set_localised_text(k, s.add_locale_data_utf8(text));
		return k;
	};
	auto const monarchy = c.create_government_type();
	auto const republic = c.create_government_type();
	dcon::size_arrays(s, {dcon::array_key::government_type});
	char const* const names[] = {"Varra", "Belmark", "Varra", "\xC3\x89lan", "Arnland", "Belmark", "zeta", "Varra"};
	std::vector<dcon::nation_id> v;
	std::vector<dcon::text_key> name_keys;
	for(size_t i = 0; i < std::size(names); ++i) {
		auto const n = c.create_nation();
		auto const id = c.create_national_identity();
		name_keys.push_back(localise("NAME" + std::to_string(i), names[i]));
		c.national_identity.name[id] = name_keys.back();
		(void)c.try_create_identity_holder(n, id);
		c.nation.government_type[n] = monarchy;
		v.push_back(n);
	}
	// The first "Varra" has a name of its own as a republic.
	auto const renamed = v[0];
	c.national_identity.government_name.get(c.identity_holder_of_nation(renamed), republic) = localise("NAME0_republic", "Arn Republic");
	v.push_back(nation(1)); // no identity
	std::reverse(v.begin(), v.end()); // ties then show the list's order, not the ids'

	auto const afresh = [&](bool in_order) {
		auto list = v;
		std::stable_sort(list.begin(), list.end(), [&](auto a, auto b) { return ui::compare_nation_names(s, a, b); });
		if(!in_order)
			std::reverse(list.begin(), list.end());
		return list;
	};
	ui::nation_name_places kept;
	auto const sorted = [&](bool in_order) {
		auto list = v;
		ui::sort_nations_by(s, list, 0, in_order, kept);
		return list;
	};
	auto const first = afresh(true);
	ASSERT_EQ(first.front(), nation(1));
	EXPECT_EQ(sorted(true), first);
	EXPECT_EQ(sorted(false), afresh(false));
	{
		auto plain = v;
		ui::sort_nations_by(s, plain, 0, true);
		EXPECT_EQ(plain, first);
		// No-nation has the empty name: it ties with the nation without an identity.
		plain = v;
		plain.insert(plain.begin() + 3, dcon::nation_id{});
		auto expected = plain;
		std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) { return ui::compare_nation_names(s, a, b); });
		ui::sort_nations_by(s, plain, 0, true, kept);
		EXPECT_EQ(plain, expected);
	}

	c.nation.government_type[renamed] = republic;
	ASSERT_NE(afresh(true), first);
	EXPECT_EQ(sorted(true), afresh(true));

	s.set_localised_text(name_keys[6], s.add_locale_data_utf8("Aaron"));
	EXPECT_EQ(sorted(true), afresh(true));
	EXPECT_EQ(afresh(true)[1], v[v.size() - 1 - 6]);
	// A key given a text that is already in the buffer (it grows not at all) is seen too.
	auto const zulu = s.add_locale_data_utf8("Zulu");
	(void)sorted(true);
	s.set_localised_text(name_keys[1], zulu);
	EXPECT_EQ(sorted(true), afresh(true));
}

// The influence sort orders as a stable sort of the influences by greater_nan_last: larger first,
// -0, +0 and no influence at all tied, every NaN after every number, infinities and the smallest
// values in their places.
TEST_F(lists, a_great_powers_influence_sorts_as_a_stable_sort_of_the_values) {
	auto& c = s.container;
	float const inf = std::numeric_limits<float>::infinity();
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const values[] = {3.0f, -0.0f, nan, 0.0f, inf, -inf, 1e-45f, -1e-45f, 3.0f, -2.5f, -nan,
		std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 1.0f, 0.0f};
	auto const gp = nation(0);
	c.nation.is_great_power.set(gp, true);
	s.nations_by_rank = {gp};
	std::vector<dcon::nation_id> v = {nation(1), nation(2)}; // no influence
	for(float x : values) {
		auto const n = c.create_nation();
		c.gp_relationship.influence[c.create_gp_relationship(n, gp)] = x;
		v.push_back(n);
	}
	std::reverse(v.begin(), v.end());
	auto const influence = [&](dcon::nation_id n) {
		auto const r = c.find_gp_relationship(n, gp);
		return r ? c.gp_relationship.influence[r] : 0.0f;
	};
	auto expected = v;
	std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) { return ui::greater_nan_last(influence(a), influence(b)); });
	auto sorted = v;
	ui::sort_nations_by(s, sorted, 0x40, true);
	EXPECT_EQ(indices(sorted), indices(expected));
	sorted = v;
	ui::sort_nations_by(s, sorted, 0x40, false);
	std::reverse(expected.begin(), expected.end());
	EXPECT_EQ(indices(sorted), indices(expected));
}

TEST_F(lists, filters_pass_nations_by_their_relation_to_the_player) {
	auto& c = s.container;
	(void)c.create_nation_adjacency(nation(0), nation(1));
	c.nation.in_sphere_of[nation(2)] = nation(0);
	c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(nation(0), nation(3)), true);
	struct row {
		ui::nation_filter filter;
		std::vector<uint32_t> passing;
	} const rows[] = {
		{ ui::nation_filter::all, { 1, 2, 3, 4 } },
		{ ui::nation_filter::neighbours, { 1 } },
		{ ui::nation_filter::sphere, { 2 } },
		{ ui::nation_filter::allies, { 3 } },
		{ ui::nation_filter(9), { 1, 2, 3, 4 } },
	};
	for(auto const& r : rows) {
		std::vector<uint32_t> passing;
		for(auto n : all())
			if(ui::nation_passes_filter(s, r.filter, nation(0), n))
				passing.push_back(uint32_t(n.index()));
		EXPECT_EQ(passing, r.passing) << int(r.filter);
	}
}

TEST(nation_lists, nan_sorts_after_every_number) {
	float const nan = std::nanf("");
	EXPECT_TRUE(ui::greater_nan_last(1.0f, nan));
	EXPECT_FALSE(ui::greater_nan_last(nan, 1.0f));
	EXPECT_FALSE(ui::greater_nan_last(nan, nan));
	EXPECT_TRUE(ui::greater_nan_last(2.0f, 1.0f));
	EXPECT_FALSE(ui::greater_nan_last(1.0f, 1.0f));
}

} // namespace

} // namespace frame_updates_test
