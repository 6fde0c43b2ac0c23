// The front end's save list: items from save headers (hostile ones refused or held in range), the
// order of bookmarks and saves, the saves folder of a built fixture world and the choice of a row.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/windows/frontend/save_list.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "network/save_stream.hpp"
#include "serialization/file_headers.hpp"
#include "tests/support/window_world.hpp"

namespace save_list_test {

namespace {

sys::save_header header_for(sys::state const& s, uint64_t timestamp) {
	sys::save_header h;
	std::memcpy(h.checksum.data, s.scenario_checksum.data(), sizeof(h.checksum.data));
	h.timestamp = timestamp;
	h.date = 5;
	h.tag = 1;
	h.government = 1;
	return h;
}
std::vector<uint8_t> file_of(sys::save_header const& h) {
	std::vector<uint8_t> out;
	uint8_t const section[4] = {1, 2, 3, 4};
	EXPECT_TRUE(sys::build_save_file(h, section, sizeof(section), out));
	return out;
}

TEST(save_list, hostile_headers_are_refused_or_held_in_range) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const good = file_of(header_for(s, 10));
	auto const item = ui::read_save_item(s, "a.bin", good.data(), good.size(), good.size());
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->timestamp, 10u);
	EXPECT_EQ(item->identity, dcon::national_identity_id(uint16_t(1)));
	EXPECT_EQ(item->date, sys::date(5));
	// Too short, another scenario, ids past their tables, a name without its end.
	EXPECT_EQ(ui::read_save_item(s, "b.bin", good.data(), 124, 124), nullptr);
	auto other = header_for(s, 10);
	other.checksum.data[0] ^= 1;
	auto const foreign = file_of(other);
	EXPECT_EQ(ui::read_save_item(s, "c.bin", foreign.data(), foreign.size(), foreign.size()), nullptr);
	auto wild = header_for(s, 10);
	wild.tag = 0xFFFF;
	wild.government = 0xFF;
	std::memset(wild.name, 'x', sizeof(wild.name));
	auto const wild_file = file_of(wild);
	auto const held = ui::read_save_item(s, "d.bin", wild_file.data(), wild_file.size(), wild_file.size());
	ASSERT_NE(held, nullptr);
	EXPECT_FALSE(held->identity);
	EXPECT_FALSE(held->government);
	EXPECT_EQ(held->name, std::string(32, 'x'));
	EXPECT_EQ(ui::read_save_item(s, "e.bin", nullptr, 0, 0), nullptr);
}

TEST(save_list, the_new_game_first_then_bookmarks_then_saves_each_newest_first) {
	auto item = [](std::string name, uint64_t t) {
		auto i = std::make_shared<ui::save_game_item>();
		i->file_name = std::move(name);
		i->timestamp = t;
		return ui::save_game_ref(i);
	};
	auto fresh = std::make_shared<ui::save_game_item>();
	fresh->is_new_game = true;
	std::vector<ui::save_game_ref> items = {fresh, item("s1.bin", 5), item("bookmark_a.bin", 1), item("Bookmark_b.bin", 9),
		item("s2.bin", 7), item("bookmark_c.bin", 3)};
	ui::sort_save_items(items);
	std::vector<std::string> names;
	for(auto const& i : items)
		names.push_back(i->file_name);
	EXPECT_EQ(names, (std::vector<std::string>{"", "bookmark_c.bin", "bookmark_a.bin", "Bookmark_b.bin", "s2.bin", "s1.bin"}));
	EXPECT_TRUE(items[0]->is_new_game);
}

TEST(save_list, the_saves_folder_lists_its_saves_of_this_scenario_and_a_choice_requests_the_load) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const folder = w.home.saves();
	std::filesystem::create_directories(folder);
	auto write = [&](std::string const& name, std::vector<uint8_t> const& bytes) {
		std::ofstream out(folder / name, std::ios::binary);
		out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
	};
	write("zz_older.bin", file_of(header_for(s, 100)));
	write("zz_newer.bin", file_of(header_for(s, 200)));
	write("zz_damaged.bin", std::vector<uint8_t>(60, 0xAB));
	auto other = header_for(s, 300);
	other.checksum.data[3] ^= 0x40;
	write("zz_other.bin", file_of(other));
	auto const items = ui::list_save_games(s);
	ASSERT_GE(items.size(), 3u);
	EXPECT_TRUE(items[0]->is_new_game);
	std::vector<std::string> ours;
	for(auto const& i : items)
		if(i->file_name.starts_with("zz_"))
			ours.push_back(i->file_name);
	EXPECT_EQ(ours, (std::vector<std::string>{"zz_newer.bin", "zz_older.bin"}));
	// The loaded save is not chosen again; another is queued once, and nothing more while it waits.
	s.loaded_save_file = "zz_newer.bin";
	ui::save_game_item const* newer = nullptr;
	ui::save_game_item const* older = nullptr;
	for(auto const& i : items) {
		if(i->file_name == "zz_newer.bin")
			newer = i.get();
		if(i->file_name == "zz_older.bin")
			older = i.get();
	}
	ASSERT_NE(newer, nullptr);
	ASSERT_NE(older, nullptr);
	auto* log = dynamic_cast<ui::message_log_window*>(ui::make_window(s, ui::window_id::message_log, *s.ui_data.root, true));
	ASSERT_NE(log, nullptr);
	log->append(s, notification::message{});
	EXPECT_FALSE(ui::choose_save(s, *newer));
	EXPECT_EQ(log->entries.size(), 1u) << "nothing requested, nothing emptied";
	EXPECT_TRUE(ui::choose_save(s, *older));
	EXPECT_TRUE(log->entries.empty()) << "the messages of the game that goes";
	EXPECT_FALSE(ui::choose_save(s, *items[0])) << "a load is already queued";
}

} // namespace

} // namespace save_list_test
